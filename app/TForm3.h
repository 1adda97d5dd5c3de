#pragma once
// Bandwise main window.
//
// Architecture: one window class, TForm3, owns every control and every event
// handler. Each page's controls and plain state variables are grouped in a
// struct of their own (below), which TForm3 inherits, so handlers read them
// by their plain names (Image4, BandCount, SmdCode...). Each page's handlers
// and routines are defined in that page's folder: bands/ (Color Code),
// photo/ (Picture Analyzer), smd/ (SMD Resistor), seriesparallel/ and app/
// (start-up, navigation, Help / About). Handlers only move values between
// the controls and the pure functions of the core library (number text, band
// model, E-series, SMD codes, totals, colour names, picture files), which
// include no widget and are tested without a window.

#include "app/platform/Controls.h"
#include "bands/core/BandModel.h"

#include <QWidget>

#include <array>

class TApplication;

// Window-level controls: navigation bar, hidden source pictures, dialogs.
struct TShellControls {
    TImage* resistor = nullptr;
    TImage* colors = nullptr;
    TImage* mici = nullptr;
    TImage* mari = nullptr;
    TImage* Image22 = nullptr;
    TButton* SpeedButton27 = nullptr; // "Color Code"
    TButton* SpeedButton28 = nullptr; // "Picture Analyzer"
    TButton* SpeedButton29 = nullptr; // "SMD Resistor"
    TButton* SpeedButton30 = nullptr; // "Series / Parallel"
    TButton* SpeedButton31 = nullptr; // "Help / About"
    TPanel* Panel1 = nullptr;         // Color Code
    TPanel* Panel2 = nullptr;         // SMD Resistor
    TPanel* Panel3 = nullptr;         // Picture Analyzer
    TPanel* Panel4 = nullptr;         // Series / Parallel
    TPanel* Panel5 = nullptr;         // Help / About
    TFileDialog SavePictureDialog1;
    TFileDialog OpenPictureDialog1;

    QString VersionText;
    QString DataFolder;
};

// Color Code page (Panel1). Band arrays are indexed by position 1..6; index 0
// is unused.
struct TColorCodeControls {
    TImage* Image4 = nullptr; // the resistor drawing
    TImage* Image8 = nullptr; // background of the picker rows
    TImage *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr, *Image5 = nullptr,
           *Image6 = nullptr, *Image7 = nullptr;
    TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label7 = nullptr,
           *Label8 = nullptr, *Label9 = nullptr; // row captions
    TLabel *Label21 = nullptr, *Label36 = nullptr, *Label37 = nullptr, *Label38 = nullptr,
           *Label39 = nullptr, *Label40 = nullptr; // row markers
    TRadioGroup* RadioGroup1 = nullptr;
    TLabel *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr;
    TEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
    TLabel* Label10 = nullptr;
    TLabel *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr, *Label14 = nullptr,
           *Label15 = nullptr, *Label16 = nullptr;
    TEdit *Edit4 = nullptr, *Edit5 = nullptr, *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr,
          *Edit9 = nullptr;
    TButton* Button2 = nullptr; // "Save"

    int BandCount = 3;
    std::array<bool, 7> BandChosen{};
    std::array<TBandColor, 7> BandColor{};
    int ChosenCount = 0;
    TBandResult ColorCodeResult = DefaultBandResult();
};

// SMD Resistor page (Panel2).
struct TSmdControls {
    TImage* Image9 = nullptr; // the chip picture
    TLabel *Label17 = nullptr, *Label18 = nullptr;
    TEdit *Edit10 = nullptr, *Edit11 = nullptr;
    TButton* Button6 = nullptr; // "Save"
    TRadioGroup* RadioGroup2 = nullptr;
    std::array<TSpeedButton*, 27> SpeedButton{}; // SpeedButton[1..26]

    int SmdCodeType = 1;
    QString SmdCode;
    int SmdCodeLength = 0;
    QString SmdTolerance;
};

// Picture Analyzer page (Panel3). Band arrays are indexed by position 1..6.
struct TPhotoControls {
    TScrollBox* ScrollBox1 = nullptr;
    TImage* Image11 = nullptr;  // the photo shown
    TImage* Image10 = nullptr;  // hidden: the sample photo, later the file as read
    TImage* Image19 = nullptr;  // background of the picker rows
    TButton* Button7 = nullptr; // "Load"
    TLabel *Label23 = nullptr, *Label25 = nullptr, *Label26 = nullptr, *Label27 = nullptr;
    TLabel *Label28 = nullptr, *Label29 = nullptr, *Label30 = nullptr, *Label58 = nullptr;
    TImage *Image13 = nullptr, *Image14 = nullptr, *Image15 = nullptr, *Image16 = nullptr,
           *Image17 = nullptr, *Image18 = nullptr;
    TLabel *Label22 = nullptr, *Label31 = nullptr, *Label32 = nullptr, *Label33 = nullptr,
           *Label34 = nullptr, *Label35 = nullptr; // row captions
    TLabel *Label41 = nullptr, *Label42 = nullptr, *Label43 = nullptr, *Label44 = nullptr,
           *Label45 = nullptr, *Label46 = nullptr; // row markers
    TRadioGroup* RadioGroup3 = nullptr;
    TLabel *Label19 = nullptr, *Label20 = nullptr, *Label24 = nullptr;
    TEdit *Edit12 = nullptr, *Edit13 = nullptr, *Edit14 = nullptr;

    std::uint32_t PixelColor = 0;
    int PixelRed = -1, PixelGreen = -1, PixelBlue = -1;
    int PhotoBandCount = 3;
    std::array<bool, 7> PhotoBandChosen{};
    std::array<TBandColor, 7> PhotoBandColor{};
    int PhotoChosenCount = 0;
    TBandResult PhotoResult = DefaultBandResult();
};

// Series / Parallel page (Panel4).
struct TSeriesParallelControls {
    TImage *Image12 = nullptr, *Image20 = nullptr;
    TLabel *Label47 = nullptr, *Label48 = nullptr, *Label49 = nullptr, *Label50 = nullptr,
           *Label51 = nullptr;
    TEdit *Edit15 = nullptr, *Edit16 = nullptr, *Edit17 = nullptr;
    TRadioGroup *RadioGroup4 = nullptr, *RadioGroup5 = nullptr, *RadioGroup6 = nullptr;
    TButton* Button8 = nullptr; // "Calculate"

    bool SeriesMode = true;
    int R1Unit = 1;
    int R2Unit = 1;
};

// Help / About page (Panel5).
struct TAboutControls {
    TImage* Image21 = nullptr;
    TLabel *Label52 = nullptr, *Label53 = nullptr, *Label54 = nullptr, *Label57 = nullptr;
    TMemo* Memo1 = nullptr;
    TButton *Button10 = nullptr, *Button1 = nullptr;
};

class TForm3 : public QWidget,
               public TShellControls,
               public TColorCodeControls,
               public TSmdControls,
               public TPhotoControls,
               public TSeriesParallelControls,
               public TAboutControls {
  public:
    // Creates every control and runs FormCreate. `app` may be null in tests
    // that need no keyboard preview.
    explicit TForm3(TApplication* app = nullptr);

    // ---- start-up and navigation (app/) ----
    void FormCreate();
    bool PrepareDataFolder();
    void SpeedButton27Click();
    void SpeedButton28Click();
    void SpeedButton29Click();
    void SpeedButton30Click();
    void SpeedButton31Click();

    // ---- Help / About (app/) ----
    void Button10Click();
    void Button1Click();

    // ---- Color Code (bands/) ----
    void Image1MouseDown(Qt::MouseButton Button, int X, int Y);
    void Image2MouseDown(Qt::MouseButton Button, int X, int Y);
    void Image3MouseDown(Qt::MouseButton Button, int X, int Y);
    void Image5MouseDown(Qt::MouseButton Button, int X, int Y);
    void Image6MouseDown(Qt::MouseButton Button, int X, int Y);
    void Image7MouseDown(Qt::MouseButton Button, int X, int Y);
    void RadioGroup1Click();
    void Button2Click();
    void SetupBandPickers();
    void ResetColorCode();
    void UpdateColorCodeResult();
    void ShowColorCodeResult();
    void ShowStandardValues();
    void ShowValueFields();

    // ---- SMD Resistor (smd/) ----
    void FormKeyPress(QChar Key);
    // The keypad; SpeedButton5MouseDown is "Show", 4 "Clear", 6 "Back".
    void SpeedButton1MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton2MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton3MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton4MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton5MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton6MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton7MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton8MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton9MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton10MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton11MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton12MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton13MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton14MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton15MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton16MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton17MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton18MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton19MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton20MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton21MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton22MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton23MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton24MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton25MouseDown(Qt::MouseButton Button, int X, int Y);
    void SpeedButton26MouseDown(Qt::MouseButton Button, int X, int Y);
    void RadioGroup2Click();
    void Button6Click();
    void AppendCodeChar(QChar ch);
    void RemoveLastCodeChar();
    void ClearSmdCode();
    void DrawChipBody();
    void DrawSmdCode();
    void ShowLetterKeys();
    void HideLetterKeys();
    void ShowSmdError();

    // ---- Picture Analyzer (photo/) ----
    void Button7Click();
    void Image11MouseMove(int X, int Y);
    void Image11MouseDown(Qt::MouseButton Button, int X, int Y);
    void Image13MouseMove(int X, int Y);
    void Image14MouseMove(int X, int Y);
    void Image15MouseMove(int X, int Y);
    void Image16MouseMove(int X, int Y);
    void Image17MouseMove(int X, int Y);
    void Image18MouseMove(int X, int Y);
    void Image13MouseDown(Qt::MouseButton Button, int X, int Y);
    void Image14MouseDown(Qt::MouseButton Button, int X, int Y);
    void Image15MouseDown(Qt::MouseButton Button, int X, int Y);
    void Image16MouseDown(Qt::MouseButton Button, int X, int Y);
    void Image17MouseDown(Qt::MouseButton Button, int X, int Y);
    void Image18MouseDown(Qt::MouseButton Button, int X, int Y);
    void ShowPixelColor();
    void RadioGroup3Click();
    void SetupPhotoPickers();
    void ResetPhotoBands();
    void UpdatePhotoResult();
    void ShowPhotoResult();
    void ShowPhotoValueFields();

    // ---- Series / Parallel (seriesparallel/) ----
    void Button8Click();
    void Edit15KeyPress(QChar& Key);
    void RadioGroup4Click();
    void RadioGroup5Click();
    void RadioGroup6Click();

  private:
    // Each page builds its own controls at their fixed geometry and connects
    // their events; defined in the page's folder.
    void CreateShell();
    void CreateColorCodePage();
    void CreateSmdPage();
    void CreatePhotoPage();
    void CreateSeriesParallelPage();
    void CreateAboutPage();
    void ShowOnly(TPanel* page);
};
