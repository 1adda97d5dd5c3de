#include "photo/core/FileReading.h"

TBandReadResult ReadBandsInFile(const TLoadedPicture& picture, std::optional<QLineF> line) {
    const double k = std::max(1, picture.Reduction);
    if (line) line = QLineF(line->p1() / k, line->p2() / k);
    TBandReadResult r = ReadBands(picture.Image, line);
    if (k == 1) return r;
    // A pixel of the reduced picture covers k x k of the file's, so a point
    // (pixel centres at +0.5) lies at k times its place.
    r.From *= k;
    r.To *= k;
    r.BodyWidth *= k;
    for (TFoundBand& band : r.Bands) {
        band.Center *= k;
        band.Width *= k;
    }
    return r;
}
