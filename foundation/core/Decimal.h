#pragma once
// A resistance held as an exact decimal, Digits × 10^Exponent, so that the
// markings made from it never meet the base-two error of a double (4.7 is
// 47 × 10^-1, not 4.70000000000000017...).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

struct TDecimal {
    std::int64_t Digits = 0; // never negative
    int Exponent = 0;

    // The same value with no trailing zero in Digits; zero is {0, 0}.
    constexpr TDecimal Normalized() const {
        if (Digits == 0) return {};
        TDecimal d = *this;
        while (d.Digits % 10 == 0) {
            d.Digits /= 10;
            ++d.Exponent;
        }
        return d;
    }

    // The number of digits of Digits (1 for zero).
    constexpr int DigitCount() const {
        int count = 1;
        for (std::int64_t rest = Digits; rest >= 10; rest /= 10)
            ++count;
        return count;
    }

    constexpr TDecimal Scaled(int powerOfTen) const { return {Digits, Exponent + powerOfTen}; }

    constexpr bool operator==(const TDecimal& other) const {
        const TDecimal a = Normalized(), b = other.Normalized();
        return a.Digits == b.Digits && a.Exponent == b.Exponent;
    }

    // The double nearest to the decimal.
    double ToDouble() const {
        const std::string text = std::to_string(Digits) + 'e' + std::to_string(Exponent);
        return std::strtod(text.c_str(), nullptr);
    }

    // x to 15 significant digits, the precision at which every decimal typed
    // with up to 15 digits comes back as typed. x must be finite and >= 0.
    static TDecimal FromDouble(double x) {
        if (!(x > 0)) return {};
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.14e", x);
        std::int64_t digits = 0;
        const char* p = buffer;
        for (; *p && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9') digits = digits * 10 + (*p - '0');
        const int exponent = std::atoi(p + 1) - 14;
        return TDecimal{digits, exponent}.Normalized();
    }
};

// Why a marking cannot show a value exactly.
enum class TEncodeFailure {
    None,
    TooManyDigits, // more significant digits than the marking carries
    TooLarge,
    TooSmall,
    NotInSeries,    // the code system numbers only the values of a standard series
    NoSuchTolerance // no code of the system stands for the tolerance asked
};
