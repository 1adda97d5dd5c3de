#pragma once
// The Picture Analyzer page: a photo loaded from a file, the colour under the
// mouse with its name, and a band entry of its own.

#include "bands/BandEntry.h"
#include "foundation/platform/Controls.h"

#include <cstdint>

class TPhotoPage : public TPanel {
  public:
    // Builds the page on `window` showing the sample photo; its rows show the
    // strip `colors` holds.
    TPhotoPage(QWidget* window, const TImage* colors, TFileDialog& OpenPictureDialog1);

  private:
    friend struct TestAccess;
    struct TControls {
        TScrollBox* ScrollBox1 = nullptr;
        TImage* Image11 = nullptr;  // the photo shown
        TImage* Image10 = nullptr;  // hidden: the sample photo, later the file as read
        TButton* Button7 = nullptr; // "Load"
        TLabel *Label23 = nullptr, *Label25 = nullptr, *Label26 = nullptr, *Label27 = nullptr;
        TLabel *Label28 = nullptr, *Label29 = nullptr, *Label30 = nullptr; // red, green, blue
        TLabel* Label58 = nullptr;                                         // the colour's name
    };
    struct TState {
        std::uint32_t PixelColor = 0;
        int PixelRed = -1, PixelGreen = -1, PixelBlue = -1;
    };
    TControls CreateControls();
    void Button7Click();
    void ImageMouseMove(const TImage* image, int X, int Y);
    void ShowPixelColor();

    TFileDialog& OpenPictureDialog1;
    TControls ui;
    TState state;
    TBandEntry Bands;
};
