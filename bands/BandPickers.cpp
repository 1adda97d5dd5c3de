/*
 * Draws the backdrop of the swatch rows, creates the rows and fits them to a band count and to the
 * picks. CreatePickerRows comes first; SetupPickerRows then follows a change of band count, and
 * PlaceMarkers a change of the picks. Nothing is kept here between calls, so the caller passes in
 * the rows and the band state each time.
 */
#include "bands/BandPickers.h"

#include <QPainter>

#include <algorithm>

QImage PickerBackground() {
    QImage picture(500, 392, QImage::Format_RGB32);
    picture.fill(qRgb(0xCC, 0xCC, 0xCC));
    QPainter painter(&picture);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // The pen draws the outline one pixel beyond the given width and height, so without the - 1
    // the right and bottom edges would fall outside the picture.
    painter.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
    painter.drawLine(198, 0, 198, picture.height() - 1);
    return picture;
}

TPickerRows CreatePickerRows(QWidget* page, const QFont& font) {
    TPickerRows picker;
    for (int p = 1; p <= 6; ++p) {
        const int offset = 66 * (p - 1);
        picker.rows[size_t(p)] = new TImage(page);
        Place(picker.rows[size_t(p)], 219, 325 + offset, 250, 60, QStringLiteral("Band %1").arg(p));
        picker.captions[size_t(p)] = new TLabel(page, QString(), font, 24, 347 + offset);
    }
    for (int p = 1; p <= 6; ++p) {
        auto* marker = new TLabel(page, QString::number(p), font, 228, 347 + 66 * (p - 1));
        marker->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        marker->hide();
        picker.markers[size_t(p)] = marker;
    }
    return picker;
}

void SetupPickerRows(const TPickerRows& picker, int bandCount, const QImage& colors) {
    const std::vector<TBandRole> layout = BandLayout(bandCount);
    for (size_t p = 1; p < picker.rows.size(); ++p) {
        if (p > layout.size()) {
            picker.captions[p]->SetCaption(QString());
            picker.rows[p]->hide();
            continue;
        }
        const TBandRole role = layout[p - 1];
        picker.captions[p]->SetCaption(BandRoleCaption(role));
        picker.rows[p]->SetPicture(colors);
        // At 25 pixels a swatch, 300 has room for all twelve colours, while 250 ends after the
        // tenth, White, and cuts off Gold and Silver.
        picker.rows[p]->resize(RoleTakesEveryColor(role) ? 300 : 250, picker.rows[p]->height());
        picker.rows[p]->setAccessibleName(BandRoleCaption(role));
        picker.rows[p]->show();
    }
}

void PlaceMarkers(const TPickerRows& picker, const std::array<bool, 7>& chosen,
                  const std::array<TBandColor, 7>& colors) {
    for (size_t p = 1; p < picker.markers.size(); ++p)
        picker.markers[p]->setVisible(chosen[p]);
    for (size_t p = 1; p < picker.markers.size(); ++p) {
        if (!chosen[p]) continue;
        TLabel* marker = picker.markers[p];
        // Black is 1, so its marker lands at 228, 9 pixels into the strip that starts at 219;
        // Silver, 12, lands at 503, in the swatch that starts at 494.
        marker->move(colors[p] * 25 + 203, marker->y());
        marker->SetFontColor(colors[p] == bcBlack ? qRgb(0xD8, 0xD8, 0xD8) : qRgb(0, 0, 0));
    }
}

int CountChosen(const std::array<bool, 7>& chosen) {
    return static_cast<int>(std::count(chosen.begin() + 1, chosen.end(), true));
}
