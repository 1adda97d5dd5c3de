// SMD Resistor page: the code being entered, printed on the chip, and its
// decoding; the keyboard feeds it from every page.
#include "app/Fonts.h"
#include "app/TForm3.h"
#include "smd/core/SmdDecode.h"

#include <QPainter>

#include <string_view>

namespace {

// Filling it covers x 151..350, y 84..211, inside the chip's black body.
const QRect ChipBodyRect(QPoint(151, 84), QPoint(350, 211));
constexpr int kCodeTop = 94;

// The keyboard letters that enter the code, besides the digits.
bool IsCodeLetter(QChar capital) {
    constexpr std::u16string_view letters = u"RMABCDEFHSXYZ";
    return letters.find(capital.unicode()) != std::u16string_view::npos;
}

} // namespace

void TForm3::AppendCodeChar(QChar ch) {
    if (SmdCodeLength >= SmdCodeTypeInfo(SmdCodeType).MaxCodeLength) return;
    ++SmdCodeLength;
    SmdCode += ch;
    // Printed opaque at the same place, the earlier characters cover
    // themselves: no need to repaint the body first.
    DrawSmdCode();
}

void TForm3::RemoveLastCodeChar() {
    if (SmdCodeLength == 0) return;
    --SmdCodeLength;
    SmdCode.truncate(SmdCodeLength);
    DrawChipBody();
    DrawSmdCode();
}

void TForm3::ClearSmdCode() {
    SmdCode.clear();
    DrawChipBody();
    SmdCodeLength = 0;
    SmdTolerance = QString::fromLatin1(SmdCodeTypeInfo(SmdCodeType).ClearedTolerance);
    Edit11->setText(SmdTolerance);
    Edit10->setText(QStringLiteral("0 \u03A9"));
}

void TForm3::DrawChipBody() {
    QPainter painter(&Image9->Canvas());
    painter.fillRect(ChipBodyRect, Qt::black);
    painter.end();
    Image9->Changed();
}

void TForm3::DrawSmdCode() {
    if (SmdCode.isEmpty()) return;
    QPainter painter(&Image9->Canvas());
    // Wide letters (a code of several M) would run past the body onto the
    // terminals, where nothing would ever clear them again.
    painter.setClipRect(ChipBodyRect);
    const QFont font = CalibriFont(85);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QRect cell(SmdCodeTypeInfo(SmdCodeType).TextX, kCodeTop,
                     metrics.horizontalAdvance(SmdCode), metrics.height());
    painter.fillRect(cell, Qt::black); // opaque text: the cell takes the body's black
    painter.setPen(Qt::white);
    painter.drawText(QPoint(cell.left(), cell.top() + metrics.ascent()), SmdCode);
    painter.end();
    Image9->Changed();
}

void TForm3::ShowSmdError() {
    Edit10->setText(QStringLiteral("Error"));
}

// "Show", and Enter on the keyboard.
void TForm3::SpeedButton5MouseDown(Qt::MouseButton, int, int) {
    const auto decoded = DecodeSmdCode(SmdCodeType, SmdCode);
    if (!decoded) {
        ShowSmdError();
        return;
    }
    if (decoded->ToleranceText) {
        SmdTolerance = *decoded->ToleranceText;
        Edit11->setText(SmdTolerance);
    }
    Edit10->setText(decoded->ValueText);
}

// Sees every character typed in the window, whichever page is shown, before
// the focused control; the character then goes on to that control unchanged.
void TForm3::FormKeyPress(QChar Key) {
    const char16_t c = Key.unicode();
    if (c >= u'0' && c <= u'9') {
        AppendCodeChar(Key);
    } else if (const QChar capital = (c >= u'a' && c <= u'z') ? QChar(c - u'a' + u'A') : Key;
               IsCodeLetter(capital)) {
        AppendCodeChar(capital);
    } else if (c == 13) {
        SpeedButton5MouseDown(Qt::NoButton, 0, 0);
    } else if (c == u'.') {
        ClearSmdCode();
    } else if (c == 8) {
        RemoveLastCodeChar();
    }
}
