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

// kind: bw_fixture_*; progressive as bw_fixture_jpeg takes it.
QByteArray JpegFile(const QImage& picture, int kind, int progressive = 0);

QString WriteFile(const QString& path, const QByteArray& bytes);
