#pragma once
// The Color Code page: a band entry whose bands are also painted on a
// resistor, the nearest value of each E-series, and saving the drawing.

#include "bands/BandEntry.h"
#include "bands/core/ESeries.h"
#include "foundation/platform/Controls.h"

#include <array>

// The pictures stored with the window that the page shows and copies from.
struct TBandPictures {
    const TImage* resistor; // the bare resistor
    const TImage* colors;   // the swatch strip of the rows
    const TImage* mici;     // shaded band slices for the middle of the body
    const TImage* mari;     // and for the end caps
};

class TColorCodePage : public TPanel {
  public:
    // Builds the page on `window` in its start state: three bands, none picked.
    TColorCodePage(QWidget* window, const TBandPictures& pictures, TFileDialog& SavePictureDialog1);

  private:
    friend struct TestAccess;
    struct TControls {
        TImage* Image4 = nullptr;                           // the resistor drawing
        TButton* Button2 = nullptr;                         // "Save"
        TLabel* Label10 = nullptr;                          // "E Series"
        std::array<TLabel*, kSeriesCount> SeriesCaptions{}; // Label11..Label16
        std::array<TEdit*, kSeriesCount> SeriesFields{};    // Edit4..Edit9, E6 first
    };
    TControls CreateControls();
    void Button2Click();
    void WipeDrawing();
    void DrawPickedBands();
    void ShowStandardValues();

    const TBandPictures pictures_;
    TFileDialog& SavePictureDialog1;
    TControls ui;
    TBandEntry Bands;
};
