#pragma once
// The SMD code being entered: its type, its characters and the tolerance shown
// with it. The keypad and every character typed in the window feed it,
// whichever page is shown; it holds no control, so it can live without its page.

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
    QString SmdTolerance;

    const TSmdCodeTypeInfo& TypeInfo() const { return SmdCodeTypeInfo(SmdCodeType); }
    bool Full() const { return SmdCodeLength == TypeInfo().MaxCodeLength; }

    // False, changing nothing, when the code is full.
    bool Append(QChar ch);
    // False, changing nothing, when the code is empty.
    bool RemoveLast();
    // Empties the code and sets the tolerance that an empty code shows.
    void Clear();
    // Decodes the code; a tolerance decoded with the value becomes SmdTolerance.
    std::optional<TSmdDecoded> Decode();
};
