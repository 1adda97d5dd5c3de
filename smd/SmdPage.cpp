#include "smd/SmdPage.h"

#include "foundation/core/PictureFile.h"
#include "foundation/platform/Fonts.h"
#include "foundation/platform/Platform.h"
#include "foundation/widgets/PictureImage.h"
#include "foundation/widgets/ResultField.h"
#include "foundation/widgets/StoredPicture.h"

#include <QPainter>

#include <algorithm>

namespace {

// Each key acts as its character typed on the keyboard would: the command
// keys are Enter ("Show"), "." ("Clear") and Backspace ("Back").
struct TKeypadKey {
    int Number; // SpeedButton<Number>
    char16_t Key;
    const char* Caption;
    int Column; // 0..3 character keys, 4 the command column
    int Row;    // 0..5
};

constexpr int kColumnX[] = {20, 111, 202, 293, 384};
constexpr int kRowY[] = {343, 404, 465, 526, 587, 648};

constexpr TKeypadKey kKeypad[] = {
    {13, u'0', "0", 0, 0},    {1, u'1', "1", 1, 0},     {2, u'2', "2", 2, 0},
    {3, u'3', "3", 3, 0},     {4, u'.', "Clear", 4, 0}, {7, u'4', "4", 0, 1},
    {8, u'5', "5", 1, 1},     {9, u'6', "6", 2, 1},     {10, u'7', "7", 3, 1},
    {6, u'\b', "Back", 4, 1}, {11, u'8', "8", 0, 2},    {12, u'9', "9", 1, 2},
    {14, u'R', "R", 2, 2},    {26, u'M', "M", 3, 2},    {5, u'\r', "Show", 4, 2},
    {15, u'A', "A", 0, 3},    {16, u'B', "B", 1, 3},    {17, u'C', "C", 2, 3},
    {18, u'D', "D", 3, 3},    {19, u'E', "E", 0, 4},    {20, u'F', "F", 1, 4},
    {21, u'H', "H", 2, 4},    {22, u'S', "S", 3, 4},    {23, u'X', "X", 0, 5},
    {24, u'Y', "Y", 1, 5},    {25, u'Z', "Z", 2, 5},
};

// The letter keys, shown only for the codes that use letters.
constexpr int kFirstLetterKey = 15;
constexpr int kLastLetterKey = 25;

// Filling it covers x 151..350, y 84..211, inside the chip's black body.
const QRect ChipBodyRect(QPoint(151, 84), QPoint(350, 211));
constexpr int kCodeTop = 94;

TLabel* Caption(QWidget* parent, const QString& text, int top, int width) {
    auto* label = new TLabel(parent, text, CalibriFont(16), 550, top);
    label->AutoSize = false;
    Place(label, 550, top, width, 19);
    return label;
}

} // namespace

TSmdPage::TSmdPage(QWidget* window, TFileDialog& SavePictureDialog1, TSmdCodeEntry& entry)
    : TPanel(window, qRgb(0xD2, 0xD2, 0xD2)), SavePictureDialog1(SavePictureDialog1), state(entry) {
    setAccessibleName(QStringLiteral("SMD Resistor"));
    ui.Image9 = new TImage(this);
    ui.Image9->AutoSize = true;
    // The page draws on its own copy; the stored artwork stays as it is.
    ui.Image9->SetPicture(StoredPicture(QStringLiteral("chip")));
    Place(ui.Image9, 20, 16, 500, 300, QStringLiteral("Chip"));

    ui.Label17 = Caption(this, QStringLiteral("Value"), 16, 36);
    ui.Edit10 =
        ResultField(this, QStringLiteral("Value"), QStringLiteral("0 Ω"), QRect(550, 41, 122, 27));
    ui.Label18 = Caption(this, QStringLiteral("Tolerance"), 78, 63);
    ui.Edit11 = ResultField(this, QStringLiteral("Tolerance"), QStringLiteral("20 %"),
                            QRect(550, 103, 122, 27));
    for (TEdit* field : {ui.Edit10, ui.Edit11})
        field->setFocusPolicy(Qt::ClickFocus); // not a tab stop

    ui.Button6 = new TButton(this, QStringLiteral("Save"), CalibriFont(16));
    ui.Button6->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    Place(ui.Button6, 550, 241, 121, 48, QStringLiteral("Save"));
    ui.Button6->OnClick = [this] { Button6Click(); };

    ui.RadioGroup2 = new TRadioGroup(this, QStringLiteral("Type"),
                                     {QStringLiteral("3-digit"), QStringLiteral("4-digit"),
                                      QStringLiteral("EIA-96"), QStringLiteral("2,5,10%")},
                                     CalibriFont(16));
    Place(ui.RadioGroup2, 575, 321, 106, 172, QStringLiteral("Type"));
    // Before OnClick: showing the entry's type changes nothing.
    ui.RadioGroup2->SetItemIndex(state.SmdCodeType - 1);
    ui.RadioGroup2->OnClick = [this] { RadioGroup2Click(); };

    for (const TKeypadKey& key : kKeypad) {
        const bool command = key.Column == 4;
        ui.SpeedButton[static_cast<std::size_t>(key.Number)] =
            CreateKey(QChar(key.Key), QString::fromLatin1(key.Caption), kColumnX[key.Column],
                      kRowY[key.Row], command ? 139 : 85);
        ui.SpeedButton[static_cast<std::size_t>(key.Number)]->setObjectName(
            QStringLiteral("SpeedButton%1").arg(key.Number));
    }
    ShowLetterKeys(state.TypeInfo().LetterKeysVisible);

    DrawChip();
    ui.Edit11->setText(state.SmdTolerance);
    ui.Edit10->setText(state.SmdValue);
    state.OnChange = [this](TCodeChange change) { ShowCodeChange(change); };
}

TSpeedButton* TSmdPage::CreateKey(QChar key, const QString& caption, int left, int top, int width) {
    auto* button = new TSpeedButton(this, caption, CalibriFont(27));
    Place(button, left, top, width, 55, caption);
    button->OnMouseDown = [this, key](Qt::MouseButton, int, int) { state.KeyPress(key); };
    return button;
}

void TSmdPage::RadioGroup2Click() {
    state.SetCodeType(ui.RadioGroup2->ItemIndex() + 1);
    ShowLetterKeys(state.TypeInfo().LetterKeysVisible);
}

void TSmdPage::ShowLetterKeys(bool visible) {
    for (int i = kFirstLetterKey; i <= kLastLetterKey; ++i)
        ui.SpeedButton[static_cast<std::size_t>(i)]->setVisible(visible);
}

void TSmdPage::Button6Click() {
    if (!state.Full()) {
        Platform::DefaultBeep(); // an incomplete code is not saved
        return;
    }
    if (!SavePictureDialog1.Execute(this)) return;
    SavePictureFile(PictureOf(ui.Image9->Picture()), SavePictureDialog1.FileName);
}

void TSmdPage::ShowCodeChange(TCodeChange change) {
    switch (change) {
    case TCodeChange::Appended:
        // Printed opaque at the same place, the earlier characters cover
        // themselves: no need to repaint the body first.
        DrawSmdCode(state.SmdCodeLength);
        break;
    case TCodeChange::RemovedLast:
        DrawChipBody();
        DrawSmdCode(state.SmdCodeLength);
        break;
    case TCodeChange::Cleared:
        DrawChipBody();
        ui.Edit11->setText(state.SmdTolerance);
        ui.Edit10->setText(state.SmdValue);
        break;
    case TCodeChange::ShownWithTolerance:
        ui.Edit11->setText(state.SmdTolerance);
        ui.Edit10->setText(state.SmdValue);
        break;
    case TCodeChange::Shown:
        ui.Edit10->setText(state.SmdValue);
        break;
    }
}

// The chip as the entry's code was printed on it, character by character
// since the body was last painted: the same pixels as when this page saw
// every key.
void TSmdPage::DrawChip() {
    DrawChipBody();
    for (int length = std::max(state.SmdCodeLengthOnBody, 1); length <= state.SmdCodeLength;
         ++length)
        DrawSmdCode(length);
}

void TSmdPage::DrawChipBody() {
    QPainter painter(&ui.Image9->Canvas());
    painter.fillRect(ChipBodyRect, Qt::black);
    painter.end();
    ui.Image9->Changed();
}

// Prints the code's first `length` characters.
void TSmdPage::DrawSmdCode(int length) {
    if (length == 0) return;
    const QString code = state.SmdCode.left(length);
    QPainter painter(&ui.Image9->Canvas());
    // Wide letters (a code of several M) would run past the body onto the
    // terminals, where nothing would ever clear them again.
    painter.setClipRect(ChipBodyRect);
    const QFont font = CalibriFont(85);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QRect cell(state.TypeInfo().TextX, kCodeTop, metrics.horizontalAdvance(code),
                     metrics.height());
    painter.fillRect(cell, Qt::black); // opaque text: the cell takes the body's black
    painter.setPen(Qt::white);
    painter.drawText(QPoint(cell.left(), cell.top() + metrics.ascent()), code);
    painter.end();
    ui.Image9->Changed();
}
