/*
 * Finds the code that marks a resistance, working on decimal digits and a power of ten rather than
 * on doubles. EncodeSmdCode normalizes the value and picks the encoder for the code type. The
 * digit types share EncodeDigitCode; the table types reduce the value with ThreeDigitForm and
 * search the decoder's tables for it. A value with no exact code gives a failure, never a rounded
 * code.
 */
#include "smd/core/SmdEncode.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::int64_t PowerOfTen(int n) {
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Pads with leading zeros: 5 at width 2 becomes "05".
QString DigitText(std::int64_t value, int width) {
    return QString::number(value).rightJustified(width, '0');
}

TSmdEncoding Failed(TEncodeFailure failure) {
    return {{}, failure};
}

// "3-digit" (length 3) and "4-digit" (length 4): length - 1 significant digits.
TSmdEncoding EncodeDigitCode(const TDecimal& v, int length) {
    const int digitCount = length - 1;
    // Zero has no non-zero first digit to place, so it gets its own code, "000" or "0000".
    if (v.Digits == 0) return {QString(length, '0'), TEncodeFailure::None};
    const int n = v.DigitCount();
    // Digits and exponent digit: the largest is 99 or 999 × 10^9.
    if (v.Exponent + n > 9 + digitCount) return Failed(TEncodeFailure::TooLarge);
    if (n > digitCount) return Failed(TEncodeFailure::TooManyDigits);
    // For 1000 Ω, 1 × 10^3, in three characters this is 3 + 1 - 2 = 2; the digits are padded to
    // 10, giving "102".
    const int exponent = v.Exponent + n - digitCount; // first digit non-zero
    if (exponent >= 0) {
        const std::int64_t digits = v.Digits * PowerOfTen(digitCount - n);
        return {DigitText(digits, digitCount) + QString::number(exponent), TEncodeFailure::None};
    }
    // The letter at position p (1-based) scales the other digits by
    // 10^(p - length); leading zeros reach down to p = 1.
    const auto pointCode = [&](int valueExponent, QChar letter) -> QString {
        // For 4.7 Ω, 47 × 10^-1, in three characters scale is -1 and the letter goes in at index
        // 1: "4R7". For 0.05 Ω scale stops at -2, giving "R05".
        const int scale = std::max(valueExponent + n - digitCount, 1 - length);
        // The value has a finer digit than this letter can show.
        if (valueExponent < scale) return {};
        const std::int64_t digits = v.Digits * PowerOfTen(valueExponent - scale);
        QString code = DigitText(digits, digitCount);
        code.insert(length + scale - 1, letter);
        return code;
    };
    if (QString code = pointCode(v.Exponent, 'R'); !code.isEmpty())
        return {code, TEncodeFailure::None};
    // In milliohms the exponent is 3 higher, so 0.047 Ω becomes 47 × 10^0 and "47M". Trying R
    // first also keeps scale at 0 or below here, so the letter lands inside the code.
    if (QString code = pointCode(v.Exponent + 3, 'M'); !code.isEmpty())
        return {code, TEncodeFailure::None};
    return Failed(TEncodeFailure::TooSmall);
}

// The first multiplier letter of 10^power, if any.
std::optional<char> LetterOfPower(int power) {
    // Where two letters share a power, table order decides: 10^1 gives B, listed before H.
    for (const TMultiplierLetter& m : MultiplierLetters)
        if (m.PowerOfTen == power) return m.Letter;
    return std::nullopt;
}

struct TSeriesValue {
    std::int64_t Entry; // three digits, 100..999
    int Power;          // value = Entry × 10^Power
};

// The value as three digits and a power of ten, or the failure that rules it
// out of a three-digit table with multipliers 10^-3 .. 10^5.
std::optional<TSeriesValue> ThreeDigitForm(const TDecimal& v, TEncodeFailure& failure) {
    if (v.Digits == 0) {
        failure = TEncodeFailure::NotInSeries;
        return std::nullopt;
    }
    const int n = v.DigitCount();
    // 4700 Ω, 47 × 10^2, gives power 2 + 2 - 3 = 1 and entry 470.
    const int power = v.Exponent + n - 3;
    // Reading the limits from the table's ends requires it to stay sorted by power.
    if (power > MultiplierLetters.back().PowerOfTen) {
        failure = TEncodeFailure::TooLarge;
    } else if (power < MultiplierLetters.front().PowerOfTen) {
        failure = TEncodeFailure::TooSmall;
    } else if (n > 3) {
        failure = TEncodeFailure::TooManyDigits;
    } else {
        return TSeriesValue{v.Digits * PowerOfTen(3 - n), power};
    }
    return std::nullopt;
}

TSmdEncoding EncodeEia96(const TDecimal& v) {
    TEncodeFailure failure{};
    const auto value = ThreeDigitForm(v, failure);
    if (!value) return Failed(failure);
    int number = 1;
    while (number <= 96 && Eia96Value(number) != value->Entry)
        ++number;
    if (number > 96) return Failed(TEncodeFailure::NotInSeries);
    // The letter is present because ThreeDigitForm limits the power to -3..5 and the table covers
    // each of those. 49.9 Ω is 499 × 10^-1, number 68, so "68X".
    return {DigitText(number, 2) + QChar::fromLatin1(*LetterOfPower(value->Power)),
            TEncodeFailure::None};
}

TSmdEncoding EncodeTwoFiveTen(const TDecimal& v, double tolerancePercent) {
    // The table's tolerance texts ("2 %") read as numbers.
    const auto standsFor = [&](const TTwoFiveTenValue& entry) {
        // strtod stops at the space, so "2 %" reads as exactly 2.
        return std::strtod(entry.Tolerance, nullptr) == tolerancePercent;
    };
    constexpr int kNumbers = 60;
    bool toleranceKnown = false;
    // This separate pass tells an unknown tolerance from a value the table lacks, and reports it
    // first.
    for (int n = 1; n <= kNumbers; ++n)
        toleranceKnown = toleranceKnown || standsFor(TwoFiveTenValue(n));
    if (!toleranceKnown) return Failed(TEncodeFailure::NoSuchTolerance);
    TEncodeFailure failure{};
    const auto value = ThreeDigitForm(v, failure);
    if (!value) return Failed(failure);
    int number = 1;
    // Tolerance must match as well, since a value can occur in several bands: 470 is number 17 at
    // 2 % but 41 at 5 %.
    while (number <= kNumbers &&
           !(standsFor(TwoFiveTenValue(number)) && TwoFiveTenValue(number).Value == value->Entry))
        ++number;
    if (number > kNumbers) return Failed(TEncodeFailure::NotInSeries);
    return {QChar::fromLatin1(*LetterOfPower(value->Power)) + DigitText(number, 2),
            TEncodeFailure::None};
}

} // namespace

TSmdEncoding EncodeSmdCode(int type, const TDecimal& ohms, double tolerancePercent) {
    // The encoders count digits: 4700 × 10^0 would fail as TooManyDigits where 47 × 10^2 passes.
    const TDecimal v = ohms.Normalized();
    switch (type) {
    case sctThreeDigit:
        return EncodeDigitCode(v, 3);
    case sctFourDigit:
        return EncodeDigitCode(v, 4);
    case sctEia96:
        return EncodeEia96(v);
    case sctTwoFiveTen:
        return EncodeTwoFiveTen(v, tolerancePercent);
    default:
        return Failed(TEncodeFailure::NotInSeries);
    }
}
