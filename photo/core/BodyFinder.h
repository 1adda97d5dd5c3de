#pragma once
// Finding a resistor's body on a picture: the part that stands off the
// background, thick and long and clear of the picture's edges, with its axis
// and width.

#include "photo/core/BodyBackground.h"

#include <QPointF>

#include <optional>

namespace BandReader {

// A body's axis and width in picture pixels, as found or as taken from a
// line drawn along it or from the frame.
struct TBody {
    QPointF From, To;
    double HalfWidth = 0;
    // How far past each end the body may still go: a found axis can stop
    // inside the body, short of a band at its end.
    double Slack = 0;
    // Whether the width is the part's as found standing off the background
    // (not guessed from a line or from the frame).
    bool Measured = false;
    // How clearly the part found stands out as a body: its core's pixels on
    // the small picture, weighed up to twice for a long part and down to
    // half for a round one (glare). 0 where the body was not found.
    double Score = 0;
};

// The picture itself as the body, along its longer side: a tight crop.
TBody WholeFrame(const TPictureView& picture);

// The body as the part of the small picture that stands `threshold` off the
// background; none when no such part stands clear of the picture's edges.
// Where that part may be one of a row of bands (a body close to the
// background's colour stands out by its bands alone), `across` gets the body
// running across the row.
std::optional<TBody> FindBody(const TSmallPicture& s, const TBackground& bg, double threshold,
                              std::optional<TBody>* across = nullptr);

// The bodies a picture may show, each none where nothing stands out clear of
// the edges in that way: against its commonest colour (the whole frame when
// nothing does); where part of the picture may be glare, looking past it;
// where the picture has a second common colour, against both. And whether
// the picture's commonest colour differs clearly from the one along its
// edges: then the body may fill most of the frame and be the commonest
// colour itself (or lie on a panel that does).
struct TFoundBodies {
    std::optional<TBody> Body, PastGlare, TwoTone, AcrossBands;
    // Where nothing stood out at the usual scale, a small part found in a
    // finer copy (Body is then the whole frame).
    std::optional<TBody> Small;
    bool CommonInside = false;
};
TFoundBodies FindBodies(const TPictureView& picture);

} // namespace BandReader
