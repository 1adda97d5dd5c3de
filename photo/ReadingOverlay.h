#pragma once
// What the band reader found, drawn over the photo: the body's outline and a
// numbered mark at each band, light lines on a dark edge so that they show
// on any photo. A child of the photo's control that lets the mouse through,
// so the photo's pixels stay as loaded and every mouse event reaches it.

#include "photo/core/BandReading.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QWidget>

class TReadingOverlay : public QWidget {
  public:
    explicit TReadingOverlay(QWidget* photo);

    // Shows what `read` found; the bands are numbered from the last one
    // when `fromLastBand`, and `unsure` draws the numbers in the warning
    // colour with a word on what to do.
    void Show(const TBandReadResult& read, bool fromLastBand, bool unsure);
    void Clear();
    bool Showing() const { return !isHidden(); }
    // The body's outline in picture pixels.
    const QPolygonF& Outline() const { return outline_; }

    static constexpr QRgb kLight = 0xFFFFFFFF, kWarning = 0xFFFFB000, kEdge = 0xFF1A1A1A;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QPolygonF outline_;
    QPainterPath lines_, numbers_, caption_; // picture pixels
    bool unsure_ = false;
};
