#pragma once
// The SMD code being entered: its type, its characters and the texts of the
// value and tolerance fields. The keypad and every character typed in the
// window feed it, whichever page is shown; it holds no control, so it lives
// from the start while the SMD page is built only when first shown, and the
// page then shows what it holds. Keys act on the code here alone; the page
// is told what changed and only draws.

#include "smd/core/SmdDecode.h"

#include <QChar>
#include <QString>

#include <functional>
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

// What a key or a new code type changed, for the page to draw.
enum class TCodeChange {
    Appended,           // one character more: print the code again
    RemovedLast,        // one character less: paint the body, print the code
    Cleared,            // no code: paint the body, show both field texts
    Shown,              // decoded: show the value text
    ShownWithTolerance, // decoded with a tolerance: show both field texts
};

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

    // Told of each change, once the SMD page is built; before that the page
    // shows the whole entry when it is built.
    std::function<void(TCodeChange)> OnChange;

    // A typed character or keypad key: Append, Show, Clear or Back.
    void KeyPress(QChar key);
    // A new code type, which empties the code.
    void SetCodeType(int type);

    // False, changing nothing, when the code is full.
    bool AppendCodeChar(QChar ch);
    // False, changing nothing, when the code is empty.
    bool RemoveLastCodeChar();
    // Empties the code and sets the field texts that an empty code shows.
    void ClearSmdCode();
    // Decodes the code into the value text, or "Error"; a tolerance decoded
    // with the value becomes SmdTolerance, and then the result is true.
    bool ShowSmdValue();

  private:
    void Changed(TCodeChange change) const {
        if (OnChange) OnChange(change);
    }
};
