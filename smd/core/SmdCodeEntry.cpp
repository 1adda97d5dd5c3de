/*
 * Turns each typed character into an edit of the SMD code and reports what that edit changed.
 * KeyPress classifies the character with CodeKeyAction, runs the matching edit and calls Changed
 * last, so a listener reads finished state. SmdCodeLength mirrors the size of SmdCode, so an edit
 * has to update both.
 */
#include "smd/core/SmdCodeEntry.h"

#include <string_view>

TCodeKeyAction CodeKeyAction(QChar key) {
    constexpr std::u16string_view letters = u"RMABCDEFHSXYZ";
    const char16_t c = key.unicode();
    if (c >= u'0' && c <= u'9') return {TCodeKey::Append, key};
    const QChar capital = (c >= u'a' && c <= u'z') ? QChar(c - u'a' + u'A') : key;
    if (letters.find(capital.unicode()) != std::u16string_view::npos)
        return {TCodeKey::Append, capital};
    if (c == 13) return {TCodeKey::Show, {}};
    if (c == u'.') return {TCodeKey::Clear, {}};
    if (c == 8) return {TCodeKey::Back, {}};
    return {TCodeKey::None, {}};
}

void TSmdCodeEntry::KeyPress(QChar key) {
    const TCodeKeyAction action = CodeKeyAction(key);
    switch (action.Action) {
    case TCodeKey::Append:
        if (AppendCodeChar(action.Char)) Changed(TCodeChange::Appended);
        break;
    case TCodeKey::Show:
        // A failed decode is reported as Shown too, which is how "Error" reaches the value field.
        Changed(ShowSmdValue() ? TCodeChange::ShownWithTolerance : TCodeChange::Shown);
        break;
    case TCodeKey::Clear:
        ClearSmdCode();
        Changed(TCodeChange::Cleared);
        break;
    case TCodeKey::Back:
        if (RemoveLastCodeChar()) Changed(TCodeChange::RemovedLast);
        break;
    case TCodeKey::None:
        break;
    }
}

void TSmdCodeEntry::SetCodeType(int type) {
    SmdCodeType = type;
    // The new type must be stored first, because clearing takes the tolerance text from its row.
    ClearSmdCode();
    Changed(TCodeChange::Cleared);
}

bool TSmdCodeEntry::AppendCodeChar(QChar ch) {
    if (SmdCodeLength >= TypeInfo().MaxCodeLength) return false;
    ++SmdCodeLength;
    SmdCode += ch;
    return true;
}

bool TSmdCodeEntry::RemoveLastCodeChar() {
    if (SmdCodeLength == 0) return false;
    --SmdCodeLength;
    SmdCode.truncate(SmdCodeLength);
    // The page repaints the body after a removal, so the count restarts here; appending leaves it
    // behind.
    SmdCodeLengthOnBody = SmdCodeLength;
    return true;
}

void TSmdCodeEntry::ClearSmdCode() {
    SmdCode.clear();
    SmdCodeLength = 0;
    SmdCodeLengthOnBody = 0;
    SmdTolerance = QString::fromLatin1(TypeInfo().ClearedTolerance);
    SmdValue = QStringLiteral("0 Ω");
}

bool TSmdCodeEntry::ShowSmdValue() {
    const std::optional<TSmdDecoded> decoded = DecodeSmdCode(SmdCodeType, SmdCode);
    if (!decoded) {
        SmdValue = QStringLiteral("Error");
        return false;
    }
    // Without a decoded tolerance, or after an error, the earlier tolerance text stays.
    if (decoded->ToleranceText) SmdTolerance = *decoded->ToleranceText;
    SmdValue = decoded->ValueText;
    return decoded->ToleranceText.has_value();
}
