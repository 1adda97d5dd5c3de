/*
 * Works out the marks for a reading once, as paths in the photo's pixels, then paints them
 * whenever the widget is redrawn. Showing a reading clears the last one, builds the paths, and
 * shrinks the widget to their bounds; painting shifts the paths back by the widget's position.
 */
#include "photo/ReadingOverlay.h"

#include "foundation/platform/Fonts.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Numbers closer than this along the body take turns at its two sides.
constexpr double kCrowded = 18;

// Adds `text` to `path` centred on `at`.
void AddCentredText(QPainterPath& path, const QFont& font, QPointF at, const QString& text) {
    // The baseline sits below the centre by half of ascent less descent: with 12 and 4 it is 4
    // lower, and the text box reaches 8 to each side.
    const QFontMetricsF metrics(font);
    const QPointF baseline(at.x() - metrics.horizontalAdvance(text) / 2,
                           at.y() + (metrics.ascent() - metrics.descent()) / 2);
    path.addText(baseline, font, text);
}

} // namespace

TReadingOverlay::TReadingOverlay(QWidget* photo) : QWidget(photo) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void TReadingOverlay::Clear() {
    outline_.clear();
    lines_ = numbers_ = caption_ = QPainterPath();
    hide();
}

void TReadingOverlay::Show(const TBandReadResult& read, bool fromLastBand, bool unsure) {
    Clear();
    const QLineF axis(read.From, read.To);
    // Without a body or a length the overlay stays cleared and hidden, and the division below
    // never meets zero.
    if (!read.BodyFound || axis.length() <= 0) return;
    unsure_ = unsure;
    const QPointF along = (read.To - read.From) / axis.length();
    // The numbers stand on the side of the body that faces up (or left, for
    // an upright body), where they read most naturally.
    QPointF side(-along.y(), along.x());
    // An axis running right gives side (0, 1), which points down as y grows downwards, and is
    // flipped to (0, -1). The 0.1 lets a nearly upright body count as upright.
    if (side.y() > 0.1 || (std::abs(side.y()) <= 0.1 && side.x() > 0)) side = -side;
    const double half = std::max(4.0, read.BodyWidth / 2);

    outline_ << read.From + side * half << read.To + side * half << read.To - side * half
             << read.From - side * half;
    lines_.addPolygon(outline_);
    lines_.closeSubpath();

    const QFont numberFont = CalibriFont(17, true);
    const QFontMetricsF metrics(numberFont);
    const double gap = 5 + metrics.height() / 2;
    const size_t count = read.Bands.size();
    bool farSide = false;
    for (size_t i = 0; i < count; ++i) {
        const TFoundBand& band = read.Bands[i];
        lines_.moveTo(band.Center + side * (half + 3));
        lines_.lineTo(band.Center - side * (half + 3));
        if (i > 0) {
            const double spacing = QLineF(read.Bands[i - 1].Center, band.Center).length();
            // With bands 10 apart the numbers go near, far, near; a gap of 18 or more returns to
            // the near side.
            farSide = spacing < kCrowded && !farSide;
        }
        // Of four bands counted from the last, the first in the list gets 4.
        const int number = static_cast<int>(fromLastBand ? count - i : i + 1);
        AddCentredText(numbers_, numberFont, band.Center + (farSide ? -side : side) * (half + gap),
                       QString::number(number));
    }
    if (unsure) {
        const QFont captionFont = CalibriFont(15, true);
        // The caption lies opposite the usual number side, far enough out to clear numbers that
        // were moved there.
        const double beyond = half + 2 * gap + QFontMetricsF(captionFont).height() / 2;
        AddCentredText(caption_, captionFont, (read.From + read.To) / 2 - side * beyond,
                       QStringLiteral("Unsure: right-click for other readings"));
    }
    // The margin leaves room for the pens, which draw past the bounds of the bare paths.
    const QRectF drawn = (lines_.boundingRect() | numbers_.boundingRect() |
                          (caption_.isEmpty() ? QRectF() : caption_.boundingRect()))
                             .adjusted(-4, -4, 4, 4);
    setGeometry(drawn.toAlignedRect());
    show();
    update();
}

void TReadingOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-pos());
    const QColor edge = QColor::fromRgba(kEdge), light = QColor::fromRgba(kLight);
    painter.setBrush(Qt::NoBrush);
    // The 4 wide dark pen goes first, so the 2 wide light one leaves a dark rim of 1 on each side.
    painter.setPen(QPen(edge, 4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(lines_);
    painter.setPen(QPen(light, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(lines_);
    const QColor text = QColor::fromRgba(unsure_ ? kWarning : kLight);
    for (const QPainterPath* path : {&numbers_, &caption_}) {
        painter.strokePath(*path, QPen(edge, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(*path, text);
    }
}
