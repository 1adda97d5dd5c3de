#pragma once
// The Picture Analyzer page: a photo loaded from a file, dropped on the page
// or pasted, the colour under the mouse with its name, what the band reader
// read off the photo drawn over it with its other readings a right-click
// away, and a band entry of its own.

#include "bands/BandEntry.h"
#include "foundation/platform/Controls.h"
#include "photo/core/BandReading.h"

#include <QLineF>
#include <QPoint>

#include <cstdint>
#include <optional>

class QShortcut;
class TReadingMenu;
class TReadingOverlay;

class TPhotoPage : public TPanel {
  public:
    // Builds the page on `window` showing the sample photo; its rows show the
    // strip `colors` holds.
    TPhotoPage(QWidget* window, const TImage* colors, TFileDialog& OpenPictureDialog1);

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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
        TReadingOverlay* Overlay = nullptr; // over the photo: what was read
        TReadingMenu* Readings = nullptr;   // the last read's readings
        QShortcut* Paste = nullptr;
    };
    struct TState {
        std::uint32_t PixelColor = 0;
        int PixelRed = -1, PixelGreen = -1, PixelBlue = -1;
        QPoint PressedAt{-1, -1}; // where a drag along the photo started
        TBandReadResult LastRead; // of the photo shown; no readings before one
        int ChosenReading = -1;   // the one in the band entry
    };
    TControls CreateControls();
    void Button7Click();
    // Loads a picture file as "Load" does once the file is chosen.
    void LoadPhoto(const QString& path);
    void ShowPhoto(const QImage& picture, int bitsPerPixel);
    void WarnAboutShownPhoto();
    void PastePhoto();
    void ImageMouseMove(const TImage* image, int X, int Y);
    void ShowPixelColor();
    void Image11MouseUp(int X, int Y);
    // Reads the bands off the photo (along `line` when given) into the
    // band entry, or says that none were found.
    void ReadBandsFromPhoto(std::optional<QLineF> line);
    void ShowReading();
    void ForgetReading();
    void BringBodyIntoView();
    void PopUpReadings(QWidget* from, QPoint at);
    void ChooseReading(int index);

    TFileDialog& OpenPictureDialog1;
    TControls ui;
    TState state;
    TBandEntry Bands;
};
