#pragma once
// The pictures the photo benchmarks read: photo-like pictures, and files made
// to cost more than they hold (with the tests' JPEG encoder).

#include "tests/photo/jpeg_fixture.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <vector>

// A photo-like picture: smooth shading with some texture, so the file has a
// realistic size for its pixel count.
QImage MakePicture(int width, int height);

bool WriteBytes(const QString& path, const QByteArray& bytes);

// A photo-like picture in a progressive JPEG (colour, or grey from its red).
QByteArray ProgressivePhoto(int width, int height, int kind = bw_fixture_rgb);

struct Hostile {
    const char* what;
    QString path;
    bool goal = true; // false: a residual cost, measured but not held to the goal
};

// Small files that claim huge pictures in every coding, scans without end,
// a 4 GB sparse file; then legal photos that cost most (no goal).
std::vector<Hostile> MakeHostileFiles(const QTemporaryDir& dir);

// JPEG files that hold exactly the least coded data the reader accepts for
// the picture they claim (a byte for every 128 pixels), in the codings and
// component layouts that cost most to decode: the flat data of a small
// picture, padded after its end.
std::vector<Hostile> MakeFilesAtTheCodedLimit(const QTemporaryDir& dir);
