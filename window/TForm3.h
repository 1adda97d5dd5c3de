#pragma once
// Bandwise main window: title, fixed client area, the navigation bar and the
// five pages that lie on top of one another beside it, one shown at a time.
// Each page is a class in its feature folder that owns its controls, its state
// and its handlers: TColorCodePage (bands/), TSmdPage (smd/), TPhotoPage
// (photo/), TSeriesParallelPage (seriesparallel/), TAboutPage (about/). The
// window creates them, switches between them, and previews every key. Only the
// Color Code page is built at start, so that the window shows sooner; each
// other page is built the first time it is shown or reached, and the SMD
// page's code entry, which every key reaches, lives in the window until then.
//
// Two trips through the program:
// - A press on the last missing swatch of the Color Code page. The row's
//   OnMouseDown runs TBandEntry::RowMouseDown (bands/BandEntry), which records
//   the colour (ColorAtX), places the marker and counts the picks; the set
//   being complete, DecodeBands (bands/core/BandModel) decodes it,
//   NormalizeValue steps the value into the next unit, and FormatValueText
//   writes it with FormatNumber (foundation/core/NumberText) into the value field.
//   On the way the entry's hooks let the page paint the band on its resistor
//   and fill its E-series fields; the value text does not pass through them.
// - A key "4" typed on any page. TApplication::notify previews it and calls
//   FormKeyPress, which hands it to the SMD page's TSmdCodeEntry (smd/core);
//   the entry appends it and tells the page (TSmdPage, smd/), once built, that
//   it did, and the page prints the code on its chip. Enter then runs
//   DecodeSmdCode (smd/core/SmdDecode), which reads the code, picks the unit
//   (foundation/core/Units) and writes the number with FormatNumber; the page
//   puts that text into its value field.
//
// A failure that escapes a handler goes to Platform::ReportError, the general
// error report, by way of Platform::RunHandler or TApplication::notify.

#include "smd/core/SmdCodeEntry.h"

#include <QWidget>

#include <memory>

class TApplication;
class TButton;
class TFileDialog;
class TImage;
class TColorCodePage;
class TSmdPage;
class TPhotoPage;
class TSeriesParallelPage;
class TAboutPage;

class TForm3 : public QWidget {
  public:
    // Builds the window and its first page. `app` may be null in tests and
    // benchmarks that need no key preview.
    explicit TForm3(TApplication* app = nullptr);
    ~TForm3() override;

  private:
    friend struct TestAccess;
    void CreateShell();
    void FormCreate();
    bool PrepareDataFolder();
    void FormKeyPress(QChar Key);
    void SpeedButton27Click();
    void SpeedButton28Click();
    void SpeedButton29Click();
    void SpeedButton30Click();
    void SpeedButton31Click();
    void ShowOnly(QWidget* page);
    // The pages hidden at start, each built the first time it is reached.
    TSmdPage& Panel2();
    TPhotoPage& Panel3();
    TSeriesParallelPage& Panel4();
    TAboutPage& Panel5();
    template <class Page> Page& Placed(Page*& slot, Page* page);

    struct TControls {
        TColorCodePage* Panel1 = nullptr;
        // The pages below are null until built.
        TSmdPage* Panel2 = nullptr;
        TPhotoPage* Panel3 = nullptr;
        TSeriesParallelPage* Panel4 = nullptr;
        TAboutPage* Panel5 = nullptr;
        TImage* Image22 = nullptr;        // the navigation bar
        TButton* SpeedButton27 = nullptr; // "Color Code"
        TButton* SpeedButton28 = nullptr; // "Picture Analyzer"
        TButton* SpeedButton29 = nullptr; // "SMD Resistor"
        TButton* SpeedButton30 = nullptr; // "Series / Parallel"
        TButton* SpeedButton31 = nullptr; // "Help / About"
        // Stored pictures, hidden: the band pages show and copy from them.
        TImage *resistor = nullptr, *colors = nullptr, *mici = nullptr, *mari = nullptr;
        // Shared by the pages that save and load pictures.
        std::unique_ptr<TFileDialog> SavePictureDialog1, OpenPictureDialog1;
    };
    struct TState {
        QString VersionText;
        QString DataFolder;         // ends in a separator, or empty
        TSmdCodeEntry SmdCodeEntry; // the SMD page's, which keys reach before it is built
    };
    TControls ui;
    TState state;
};
