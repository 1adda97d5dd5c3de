// SMD Resistor page: its controls, the keypad and the "Save" button.
#include "app/Fonts.h"
#include "app/StoredPicture.h"
#include "app/TForm3.h"
#include "app/core/PictureFile.h"
#include "app/platform/Platform.h"
#include "smd/core/SmdDecode.h"

namespace {

using KeyHandler = void (TForm3::*)(Qt::MouseButton, int, int);

struct KeypadKey {
    int Index; // SpeedButton[Index]
    const char* Caption;
    int Column; // 0..3 character keys, 4 the command column
    int Row;    // 0..5
    KeyHandler Handler;
};

constexpr int kColumnX[] = {20, 111, 202, 293, 384};
constexpr int kRowY[] = {343, 404, 465, 526, 587, 648};

constexpr KeypadKey kKeypad[] = {
    {13, "0", 0, 0, &TForm3::SpeedButton13MouseDown},
    {1, "1", 1, 0, &TForm3::SpeedButton1MouseDown},
    {2, "2", 2, 0, &TForm3::SpeedButton2MouseDown},
    {3, "3", 3, 0, &TForm3::SpeedButton3MouseDown},
    {4, "Clear", 4, 0, &TForm3::SpeedButton4MouseDown},
    {7, "4", 0, 1, &TForm3::SpeedButton7MouseDown},
    {8, "5", 1, 1, &TForm3::SpeedButton8MouseDown},
    {9, "6", 2, 1, &TForm3::SpeedButton9MouseDown},
    {10, "7", 3, 1, &TForm3::SpeedButton10MouseDown},
    {6, "Back", 4, 1, &TForm3::SpeedButton6MouseDown},
    {11, "8", 0, 2, &TForm3::SpeedButton11MouseDown},
    {12, "9", 1, 2, &TForm3::SpeedButton12MouseDown},
    {14, "R", 2, 2, &TForm3::SpeedButton14MouseDown},
    {26, "M", 3, 2, &TForm3::SpeedButton26MouseDown},
    {5, "Show", 4, 2, &TForm3::SpeedButton5MouseDown},
    {15, "A", 0, 3, &TForm3::SpeedButton15MouseDown},
    {16, "B", 1, 3, &TForm3::SpeedButton16MouseDown},
    {17, "C", 2, 3, &TForm3::SpeedButton17MouseDown},
    {18, "D", 3, 3, &TForm3::SpeedButton18MouseDown},
    {19, "E", 0, 4, &TForm3::SpeedButton19MouseDown},
    {20, "F", 1, 4, &TForm3::SpeedButton20MouseDown},
    {21, "H", 2, 4, &TForm3::SpeedButton21MouseDown},
    {22, "S", 3, 4, &TForm3::SpeedButton22MouseDown},
    {23, "X", 0, 5, &TForm3::SpeedButton23MouseDown},
    {24, "Y", 1, 5, &TForm3::SpeedButton24MouseDown},
    {25, "Z", 2, 5, &TForm3::SpeedButton25MouseDown},
};

// The letter keys, in the order they are shown and hidden.
constexpr int kFirstLetterKey = 15;
constexpr int kLastLetterKey = 25;

TEdit* ResultEdit(QWidget* parent, const QString& text, int top, const QString& name) {
    auto* edit = new TEdit(parent, text, CalibriFont(16), qRgb(0x18, 0x44, 0x8B));
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    Place(edit, 550, top, 122, 27, name);
    return edit;
}

TLabel* Caption(QWidget* parent, const QString& text, int top, int width) {
    auto* label = new TLabel(parent, text, CalibriFont(16), 550, top);
    label->AutoSize = false;
    Place(label, 550, top, width, 19);
    return label;
}

} // namespace

void TForm3::CreateSmdPage() {
    Image9 = new TImage(Panel2);
    Image9->AutoSize = true;
    // The page draws on its own copy; the stored artwork stays as it is.
    Image9->SetPicture(StoredPicture(QStringLiteral("chip")));
    Place(Image9, 20, 16, 500, 300, QStringLiteral("Chip"));

    Label17 = Caption(Panel2, QStringLiteral("Value"), 16, 36);
    Edit10 = ResultEdit(Panel2, QStringLiteral("0 \u03A9"), 41, QStringLiteral("Value"));
    Label18 = Caption(Panel2, QStringLiteral("Tolerance"), 78, 63);
    Edit11 = ResultEdit(Panel2, QStringLiteral("20 %"), 103, QStringLiteral("Tolerance"));

    Button6 = new TButton(Panel2, QStringLiteral("Save"), CalibriFont(16));
    Button6->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    Place(Button6, 550, 241, 121, 48, QStringLiteral("Save"));
    Button6->OnClick = [this] { Button6Click(); };

    RadioGroup2 = new TRadioGroup(Panel2, QStringLiteral("Type"),
                                  {QStringLiteral("3-digit"), QStringLiteral("4-digit"),
                                   QStringLiteral("EIA-96"), QStringLiteral("2,5,10%")},
                                  CalibriFont(16));
    Place(RadioGroup2, 575, 321, 106, 172, QStringLiteral("Type"));
    RadioGroup2->SetItemIndex(0); // before OnClick: the form starts on "3-digit"
    RadioGroup2->OnClick = [this] { RadioGroup2Click(); };

    const QFont keyFont = CalibriFont(27);
    for (const KeypadKey& key : kKeypad) {
        const QString caption = QString::fromLatin1(key.Caption);
        auto* button = new TSpeedButton(Panel2, caption, keyFont);
        const bool command = key.Column == 4;
        Place(button, kColumnX[key.Column], kRowY[key.Row], command ? 139 : 85, 55, caption);
        button->OnMouseDown = [this, handler = key.Handler](Qt::MouseButton b, int x, int y) {
            (this->*handler)(b, x, y);
        };
        SpeedButton[static_cast<size_t>(key.Index)] = button;
    }
    HideLetterKeys();
}

// ---- keypad ----------------------------------------------------------------

// clang-format off
void TForm3::SpeedButton13MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('0'); }
void TForm3::SpeedButton1MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('1'); }
void TForm3::SpeedButton2MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('2'); }
void TForm3::SpeedButton3MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('3'); }
void TForm3::SpeedButton7MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('4'); }
void TForm3::SpeedButton8MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('5'); }
void TForm3::SpeedButton9MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('6'); }
void TForm3::SpeedButton10MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('7'); }
void TForm3::SpeedButton11MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('8'); }
void TForm3::SpeedButton12MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('9'); }
void TForm3::SpeedButton14MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('R'); }
void TForm3::SpeedButton26MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('M'); }
void TForm3::SpeedButton15MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('A'); }
void TForm3::SpeedButton16MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('B'); }
void TForm3::SpeedButton17MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('C'); }
void TForm3::SpeedButton18MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('D'); }
void TForm3::SpeedButton19MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('E'); }
void TForm3::SpeedButton20MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('F'); }
void TForm3::SpeedButton21MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('H'); }
void TForm3::SpeedButton22MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('S'); }
void TForm3::SpeedButton23MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('X'); }
void TForm3::SpeedButton24MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('Y'); }
void TForm3::SpeedButton25MouseDown(Qt::MouseButton, int, int) { AppendCodeChar('Z'); }
void TForm3::SpeedButton4MouseDown(Qt::MouseButton, int, int) { ClearSmdCode(); }
void TForm3::SpeedButton6MouseDown(Qt::MouseButton, int, int) { RemoveLastCodeChar(); }
// clang-format on

void TForm3::ShowLetterKeys() {
    for (int i = kFirstLetterKey; i <= kLastLetterKey; ++i)
        SpeedButton[static_cast<size_t>(i)]->show();
}

void TForm3::HideLetterKeys() {
    for (int i = kFirstLetterKey; i <= kLastLetterKey; ++i)
        SpeedButton[static_cast<size_t>(i)]->hide();
}

void TForm3::RadioGroup2Click() {
    SmdCodeType = RadioGroup2->ItemIndex() + 1;
    ClearSmdCode();
    if (SmdCodeTypeInfo(SmdCodeType).LetterKeysVisible)
        ShowLetterKeys();
    else
        HideLetterKeys();
}

void TForm3::Button6Click() {
    if (SmdCodeLength != SmdCodeTypeInfo(SmdCodeType).MaxCodeLength) {
        Platform::DefaultBeep(); // an incomplete code is not saved
        return;
    }
    if (!SavePictureDialog1.Execute(this)) return;
    SavePictureFile(Image9->Picture(), SavePictureDialog1.FileName);
}
