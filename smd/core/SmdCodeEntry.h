#pragma once
// The SMD code being entered: its type, its characters and the texts of the
// value and tolerance fields. The keypad and every character typed in the
// window feed it, whichever page is shown; it holds no control, so it lives
// from the start while the SMD page is built only when first shown, and the
// page then shows what it holds.

#include "smd/core/SmdDecode.h"

#include <QChar>
#include <QString>

#include <optional>

// What a typed character does to the code.
enum class TCodeKey { None, Append, Show, Clear, Back };
struct TCodeKeyAction {
    TCodeKey Action;
    QChar Char; // for Append: the character, in capitals
};
// Digits and the letters R, M, A-F, H, S, X-Z in either case append; Enter
// shows the value, "." clears and Backspace removes the last character.
TCodeKeyAction CodeKeyAction(QChar key);

struct TSmdCodeEntry {
    int SmdCodeType = sctThreeDigit;
    QString SmdCode;
    int SmdCodeLength = 0;
    QString SmdTolerance; // the tolerance field's text
    QString SmdValue;     // the value field's text
    // The code's length when the chip's body was last painted black; every
    // character added since printed the whole code again over it. The chip
    // picture is that painting replayed.
    int SmdCodeLengthOnBody = 0;

    const TSmdCodeTypeInfo& TypeInfo() const { return SmdCodeTypeInfo(SmdCodeType); }
    bool Full() const { return SmdCodeLength == TypeInfo().MaxCodeLength; }

    // A typed character, as the SMD page takes it while it has not been
    // built: the same steps without the drawing.
    void KeyPress(QChar key);
    // False, changing nothing, when the code is full.
    bool Append(QChar ch);
    // False, changing nothing, when the code is empty.
    bool RemoveLast();
    // Empties the code and sets the field texts that an empty code shows.
    void Clear();
    // Decodes the code into the value text, or "Error"; a tolerance decoded
    // with the value becomes SmdTolerance, and then the result is true.
    bool ShowValue();
};
