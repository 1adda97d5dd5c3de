#include "smd/core/SmdDecode.h"

#include "bands/core/ESeries.h"
#include "foundation/core/NumberText.h"
#include "foundation/core/Units.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace {

// Powers of ten up to 10^12, all exact in a double.
constexpr std::array<double, 13> kPowersOfTen{1e0, 1e1, 1e2, 1e3,  1e4,  1e5, 1e6,
                                              1e7, 1e8, 1e9, 1e10, 1e11, 1e12};

// mantissa x 10^exponent as the double nearest to that decimal. Dividing by an
// exact power of ten rounds once, where multiplying by 0.1 would round twice
// (47 x 0.1 is not the double nearest to 4.7); the 15-digit number text of
// the nearest double is the decimal itself.
double DecimalValue(std::int64_t mantissa, int exponent) {
    const double m = static_cast<double>(mantissa);
    return exponent >= 0 ? m * kPowersOfTen.at(static_cast<size_t>(exponent))
                         : m / kPowersOfTen.at(static_cast<size_t>(-exponent));
}

bool IsDigit(QChar c) {
    return c >= QChar('0') && c <= QChar('9');
}
bool IsCapital(QChar c) {
    return c >= QChar('A') && c <= QChar('Z');
}
int DigitValue(QChar c) {
    return c.unicode() - '0';
}

std::optional<int> MultiplierPower(QChar letter) {
    const auto found = std::find_if(MultiplierLetters.begin(), MultiplierLetters.end(),
                                    [&](const TMultiplierLetter& m) { return letter == m.Letter; });
    if (found == MultiplierLetters.end()) return std::nullopt;
    return found->PowerOfTen;
}

// "3-digit" and "4-digit": digits and an exponent digit, or digits with one R
// (ohms) or M (milliohms) standing for the decimal point.
std::optional<TSmdDecoded> DecodeDigitCode(const QString& code, int length, QChar separator) {
    if (code.size() != length) return std::nullopt;
    const auto rCount = code.count(QChar('R'));
    const auto mCount = code.count(QChar('M'));
    if (rCount > 1 || mCount > 1 || (rCount > 0 && mCount > 0)) return std::nullopt;
    const qsizetype point = rCount > 0 ? code.indexOf('R') : code.indexOf('M');
    std::int64_t digits = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (i == point) continue;
        if (!IsDigit(code[i])) return std::nullopt;
        digits = digits * 10 + DigitValue(code[i]);
    }
    if (point >= 0) {
        // The letter at position p (1-based) of an n-character code scales
        // the other digits by 10^(p - n).
        const double v = DecimalValue(digits, static_cast<int>(point + 1 - length));
        const size_t unit = rCount > 0 ? ouOhm : ouMilliohm;
        return TSmdDecoded{FormatNumber(v, separator) + ' ' + UnitSymbol(unit), {}};
    }
    // The last digit was read as a significant one; it is the exponent.
    const int exponent = DigitValue(code.back());
    const double v = DecimalValue(digits / 10, exponent);
    return TSmdDecoded{FormatSmdValue(v, separator), {}};
}

// EIA-96 and "2,5,10%": a table number of two digits and a multiplier
// letter, the letter after the digits (at 2) or before them (at 0).
struct TTableCode {
    int Number; // 1..count
    int PowerOfTen;
};
std::optional<TTableCode> ReadTableCode(const QString& code, qsizetype letterAt, int count) {
    if (code.size() != 3) return std::nullopt;
    const qsizetype digitsAt = letterAt == 0 ? 1 : 0;
    const QChar letter = code[letterAt];
    if (!IsDigit(code[digitsAt]) || !IsDigit(code[digitsAt + 1]) || !IsCapital(letter))
        return std::nullopt;
    if (letter == QChar('M')) return std::nullopt;
    const int number = 10 * DigitValue(code[digitsAt]) + DigitValue(code[digitsAt + 1]);
    if (number == 0 || number > count) return std::nullopt;
    const auto power = MultiplierPower(letter);
    if (!power) return std::nullopt;
    return TTableCode{number, *power};
}

std::optional<TSmdDecoded> DecodeEia96(const QString& code, QChar separator) {
    const auto read = ReadTableCode(code, 2, 96);
    if (!read) return std::nullopt;
    const double v = DecimalValue(Eia96Value(read->Number), read->PowerOfTen);
    return TSmdDecoded{FormatSmdValue(v, separator), {}};
}

std::optional<TSmdDecoded> DecodeTwoFiveTen(const QString& code, QChar separator) {
    const auto read = ReadTableCode(code, 0, 60);
    if (!read) return std::nullopt;
    const TTwoFiveTenValue entry = TwoFiveTenValue(read->Number);
    const double v = DecimalValue(entry.Value, read->PowerOfTen);
    return TSmdDecoded{FormatSmdValue(v, separator), QString::fromLatin1(entry.Tolerance)};
}

} // namespace

int Eia96Value(int number) {
    return SeriesTable(esE96)[static_cast<size_t>(number - 1)];
}

TTwoFiveTenValue TwoFiveTenValue(int number) {
    // E24 at 2 %, the same at 5 %, then E12 at 10 %, all in the decade 100..910.
    static constexpr const char* kTolerances[] = {"2 %", "5 %", "10 %"};
    const int band = (number - 1) / 24;
    const std::span<const int> series = SeriesTable(band < 2 ? esE24 : esE12);
    return {series[static_cast<size_t>((number - 1) % 24)] * 10, kTolerances[band]};
}

const TSmdCodeTypeInfo& SmdCodeTypeInfo(int type) {
    if (type < 1 || type > static_cast<int>(SmdCodeTypes.size()))
        throw std::out_of_range("SMD code type out of range");
    return SmdCodeTypes[static_cast<size_t>(type - 1)];
}

std::optional<TSmdDecoded> DecodeSmdCode(int type, const QString& code, QChar separator) {
    switch (type) {
    case sctThreeDigit:
        return DecodeDigitCode(code, 3, separator);
    case sctFourDigit:
        return DecodeDigitCode(code, 4, separator);
    case sctEia96:
        return DecodeEia96(code, separator);
    case sctTwoFiveTen:
        return DecodeTwoFiveTen(code, separator);
    default:
        return std::nullopt;
    }
}

std::optional<TSmdDecoded> DecodeSmdCode(int type, const QString& code) {
    return DecodeSmdCode(type, code, DecimalSeparator());
}

QString FormatSmdValue(double v, QChar separator) {
    // Every value of 1000 ohms or more is a whole number here, so each
    // division by a power of ten rounds once, to the nearest decimal.
    const size_t unit = UnitFor(v, ouOhm);
    return FormatNumber(InUnit(v, unit), separator) + ' ' + UnitSymbol(unit);
}

QString FormatSmdValue(double v) {
    return FormatSmdValue(v, DecimalSeparator());
}
