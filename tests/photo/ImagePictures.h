#pragma once
// The tests draw their pictures with Qt; the reader reads plain pictures.
// These hand it a drawing, its pixels shared.

#include "foundation/widgets/PictureImage.h"
#include "photo/core/BandReader.h"
#include "photo/core/PictureView.h"

#include <QImage>

#include <optional>

inline BandReader::TPictureView ViewOf(const QImage& image) {
    return BandReader::TPictureView(PictureOf(image));
}

inline TBandReadResult ReadBands(const QImage& picture, std::optional<QLineF> line = std::nullopt) {
    return ReadBands(PictureOf(picture), line);
}
