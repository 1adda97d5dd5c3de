#include "Generator.h"

// A left-to-right shade from #102A47 to #555B7A, the same in every row.
QImage DrawNavigationBar() {
    QImage image(304, 729, QImage::Format_RGB32);
    const int from[3] = {0x10, 0x2A, 0x47}, to[3] = {0x55, 0x5B, 0x7A};
    for (int x = 0; x < image.width(); ++x) {
        int c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = from[k] + (to[k] - from[k]) * x / (image.width() - 1);
        const QRgb rgb = qRgb(c[0], c[1], c[2]);
        for (int y = 0; y < image.height(); ++y)
            image.setPixel(x, y, rgb);
    }
    return image;
}
