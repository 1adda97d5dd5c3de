#pragma once
// Picture files made in the test: BMP in any of its layouts and JPEG of every
// colour kind, from a small pattern whose colours are known.

#include "jpeg_fixture.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// Four flat quadrants: red top-left, green top-right, blue bottom-left,
// white bottom-right.
QRgb QuadrantColor(int x, int y, int width, int height);
QImage QuadrantPicture(int width, int height);

struct BmpLayout {
    int width = 8, height = 8, bits = 24;
    std::uint32_t compression = 0; // 0 plain, 3 bit fields
    bool topDown = false;
    std::vector<QRgb> palette;                        // for 1..8 bits
    std::vector<std::uint32_t> masks;                 // red, green, blue for bit fields
    std::function<std::uint32_t(int x, int y)> value; // index, or the raw pixel value
};
QByteArray BmpFile(const BmpLayout& layout);
// A plain BMP of the given size and bit count showing the quadrant colours.
QByteArray QuadrantBmp(int width, int height, int bits);

// How a JPEG fixture is coded (bw_fixture_options, with defaults).
struct JpegCoding {
    int progressive = 0; // 1 libjpeg's progression, 2 one scan per AC coefficient
    int optimize = 0;    // Huffman tables made for the picture
    int arithmetic = 0;
    int restartRows = 0;
    int hSamp = 0, vSamp = 0; // the first component's sampling, 0 for the default
};

// kind: bw_fixture_*.
QByteArray JpegFile(const QImage& picture, int kind, int progressive = 0);
QByteArray JpegFile(const QImage& picture, int kind, const JpegCoding& coding);
// A picture of one colour, encoded a row at a time (so it may be very large).
QByteArray FlatJpeg(int width, int height, QRgb colour, int kind, const JpegCoding& coding = {});

QString WriteFile(const QString& path, const QByteArray& bytes);
