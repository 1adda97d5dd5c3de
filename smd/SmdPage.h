#pragma once
// The SMD Resistor page: the code type, the keypad, the code printed on the
// chip picture, its value and tolerance, and saving the picture. The code
// itself is a TSmdCodeEntry that the window keeps: the keyboard feeds it from
// every page, also before this page is first shown and built, and the keypad
// feeds it here; the page draws what the entry says has changed.

#include "foundation/platform/Controls.h"
#include "smd/core/SmdCodeEntry.h"

#include <array>

class TSmdPage : public TPanel {
  public:
    // Builds the page on `window` showing `entry`, the code typed so far,
    // and from then on draws each change of it.
    TSmdPage(QWidget* window, TFileDialog& SavePictureDialog1, TSmdCodeEntry& entry);

  private:
    friend struct TestAccess;
    enum { NumKeypadKeys = 26 };
    struct TControls {
        TImage* Image9 = nullptr; // the chip picture
        TLabel *Label17 = nullptr, *Label18 = nullptr;
        TEdit* Edit10 = nullptr;    // value
        TEdit* Edit11 = nullptr;    // tolerance
        TButton* Button6 = nullptr; // "Save"
        TRadioGroup* RadioGroup2 = nullptr;
        // SpeedButton[1..26], by their layout numbers; [0] is unused.
        std::array<TSpeedButton*, NumKeypadKeys + 1> SpeedButton{};
    };
    TSpeedButton* CreateKey(QChar key, const QString& caption, int left, int top, int width);
    void RadioGroup2Click();
    void Button6Click();
    void ShowCodeChange(TCodeChange change);
    void DrawChipBody();
    void DrawSmdCode(int length);
    void DrawChip();
    void ShowLetterKeys(bool visible);

    TFileDialog& SavePictureDialog1;
    TControls ui;
    TSmdCodeEntry& state;
};
