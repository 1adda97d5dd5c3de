#include "bands/BandPickers.h"

#include <algorithm>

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
        marker->move(colors[p] * 25 + 203, marker->y());
        marker->SetFontColor(colors[p] == bcBlack ? qRgb(0xD8, 0xD8, 0xD8) : qRgb(0, 0, 0));
    }
}

int CountChosen(const std::array<bool, 7>& chosen) {
    return static_cast<int>(std::count(chosen.begin() + 1, chosen.end(), true));
}
