/*
 * Turns typed resistance text into a number with a unit index, and that pair into decimal ohms.
 * ReadResistance strips an ohm word, then looks for a unit letter at the end (4.7k) or inside, as
 * the decimal point (4k7); without a letter the unit is Ω. Text it can't read gives an empty
 * result. ExactOhms applies the unit afterwards.
 */
#include "cli/ResistanceText.h"

#include "app/core/NumberText.h"

#include <array>
#include <cmath>

namespace {

struct TUnitLetter {
    char16_t Letter;
    TResistanceUnit Unit; // index into the page's units: mΩ, Ω, kΩ, MΩ, GΩ
};
constexpr std::array<TUnitLetter, 8> kUnitLetters{{
    {u'm', 0},
    {u'R', 1},
    {u'r', 1},
    {u'k', 2},
    {u'K', 2},
    {u'M', 3},
    {u'G', 4},
    {u'g', 4},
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

} // namespace

std::optional<double> ReadNumberText(const QString& text) {
    if (const auto value = ParseNumber(text)) return value;
    if (DecimalSeparator() != QChar('.')) return ParseNumber(text, '.');
    return std::nullopt;
}

std::optional<TTypedResistance> ReadResistance(const QString& text) {
    QString s = text.trimmed();
    for (const QString& word :
         {QStringLiteral("Ω"), QStringLiteral("ohms"), QStringLiteral("ohm")}) {
        if (s.endsWith(word, Qt::CaseInsensitive)) {
            s.chop(word.size());
            s = s.trimmed();
            break;
        }
    }
    // back() below needs at least one character, so "ohm" alone ends here.
    if (s.isEmpty()) return std::nullopt;

    TResistanceUnit unit = 1;
    std::optional<double> number;
    if (const auto last = UnitOfLetter(s.back())) {
        unit = *last;
        s.chop(1);
        number = ReadNumberText(s);
    } else {
        qsizetype letterAt = -1;
        for (qsizetype i = 0; i < s.size() && letterAt < 0; ++i)
            if (const auto u = UnitOfLetter(s[i])) {
                letterAt = i;
                unit = *u;
            }
        if (letterAt < 0) {
            number = ReadNumberText(s);
        } else {
            // The letter stands for the decimal point: digits on both sides.
            const QStringView before = QStringView(s).left(letterAt);
            const QStringView after = QStringView(s).mid(letterAt + 1);
            // An empty side passes AllDigits, so "R47" goes on to ParseNumber as ".47".
            if (!AllDigits(before) || !AllDigits(after)) return std::nullopt;
            number = ParseNumber(before.toString() + '.' + after.toString(), '.');
        }
    }
    // signbit also refuses -0, which a comparison with zero would let through; plain 0 is
    // accepted.
    if (!number || std::signbit(*number)) return std::nullopt;
    return TTypedResistance{*number, unit};
}

TDecimal ExactOhms(const TTypedResistance& typed) {
    // Shifts by a power of ten instead of multiplying doubles, so no binary rounding adds digits.
    // lround absorbs the small error of log10: a factor of 1000 gives 3.
    const int power = static_cast<int>(std::lround(std::log10(UnitFactor(typed.Unit))));
    return TDecimal::FromDouble(typed.Number).Scaled(power);
}
