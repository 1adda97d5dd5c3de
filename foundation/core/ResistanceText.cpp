#include "foundation/core/ResistanceText.h"

#include "foundation/core/NumberText.h"
#include "foundation/core/Units.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct TUnitLetter {
    char16_t Letter;
    TResistanceUnit Unit; // index into OhmUnits
};
constexpr std::array<TUnitLetter, 8> kUnitLetters{{
    {u'm', ouMilliohm},
    {u'R', ouOhm},
    {u'r', ouOhm},
    {u'k', ouKiloohm},
    {u'K', ouKiloohm},
    {u'M', ouMegaohm},
    {u'G', ouGigaohm},
    {u'g', ouGigaohm},
}};

std::optional<TResistanceUnit> UnitOfLetter(QChar c) {
    for (const TUnitLetter& u : kUnitLetters)
        if (c == QChar(u.Letter)) return u.Unit;
    return std::nullopt;
}

bool AllDigits(QStringView text) {
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > '9') return false;
    return true;
}

bool HasDigit(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

// ParseNumber reads "." as 0 and "1e" or "1e+" as 1, as the window's edits
// always have; typed in a terminal they are slips. A number here needs a
// digit before its exponent, and one after the exponent's letter.
bool HasItsDigits(QStringView text) {
    const qsizetype e = text.indexOf(u'e', 0, Qt::CaseInsensitive);
    if (e < 0) return HasDigit(text);
    return HasDigit(text.left(e)) && HasDigit(text.mid(e + 1));
}

} // namespace

namespace {

// ReadNumberText; `beyond` tells a number written right but beyond a
// double's range.
std::optional<double> ReadNumber(const QString& text, bool& beyond) {
    if (!HasItsDigits(text)) return std::nullopt;
    if (const auto value = ParseNumber(text)) return value;
    beyond = NumberBeyondDouble(text, DecimalSeparator());
    if (DecimalSeparator() != QChar('.')) {
        if (const auto value = ParseNumber(text, '.')) return value;
        beyond = beyond || NumberBeyondDouble(text, '.');
    }
    return std::nullopt;
}

std::optional<TTypedResistance> Read(const QString& text, bool& beyond) {
    QString s = text.trimmed();
    for (const QString& word : {UnitSymbol(ouOhm), QStringLiteral("ohms"), QStringLiteral("ohm")}) {
        if (s.endsWith(word, Qt::CaseInsensitive)) {
            s.chop(word.size());
            s = s.trimmed();
            break;
        }
    }
    if (s.isEmpty()) return std::nullopt;

    TResistanceUnit unit = ouOhm;
    std::optional<double> number;
    if (const auto last = UnitOfLetter(s.back())) {
        unit = *last;
        s.chop(1);
        number = ReadNumber(s, beyond);
    } else {
        qsizetype letterAt = -1;
        for (qsizetype i = 0; i < s.size() && letterAt < 0; ++i)
            if (const auto u = UnitOfLetter(s[i])) {
                letterAt = i;
                unit = *u;
            }
        if (letterAt < 0) {
            number = ReadNumber(s, beyond);
        } else {
            // The letter stands for the decimal point: digits on both sides.
            const QStringView before = QStringView(s).left(letterAt);
            const QStringView after = QStringView(s).mid(letterAt + 1);
            if (!AllDigits(before) || !AllDigits(after)) return std::nullopt;
            const QString decimal = before.toString() + '.' + after.toString();
            number = ParseNumber(decimal, '.');
            beyond = !number && NumberBeyondDouble(decimal, '.');
        }
    }
    if (!number || std::signbit(*number)) return std::nullopt;
    return TTypedResistance{*number, unit};
}

} // namespace

std::optional<double> ReadNumberText(const QString& text) {
    bool beyond = false;
    return ReadNumber(text, beyond);
}

std::optional<TTypedResistance> ReadResistance(const QString& text) {
    bool beyond = false;
    return Read(text, beyond);
}

bool ResistanceBeyondDouble(const QString& text) {
    bool beyond = false;
    return !Read(text, beyond) && beyond;
}

TDecimal ExactOhms(const TTypedResistance& typed) {
    // Each unit is a thousand of the one before it, and ohms are unit 1.
    const int power = 3 * (typed.Unit - static_cast<int>(ouOhm));
    return TDecimal::FromDouble(typed.Number).Scaled(power);
}
