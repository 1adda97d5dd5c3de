/*
 * Turns doubles into text and text into doubles by working on strings of decimal digits, with the
 * separator handled apart from them. Writing takes digits and an exponent from the C library,
 * rounds them as text and then lays them out. Reading reverses this: it gathers digits and an
 * exponent from the text and has std::from_chars convert them. Overloads without a separator ask
 * DecimalSeparator on each call, so a forced separator affects both directions at once.
 */
#include "foundation/core/NumberText.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {
QChar forcedSeparator;
}

QChar DecimalSeparator() {
    if (!forcedSeparator.isNull()) return forcedSeparator;
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar('.') : point.at(0);
}

void SetDecimalSeparatorForTesting(QChar separator) {
    forcedSeparator = separator;
}

QString FormatGeneral(double x, int digits, QChar separator) {
    // Negative zero also ends here, so it is written without a sign.
    if (x == 0 || std::isnan(x)) return QStringLiteral("0");
    if (std::isinf(x)) return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    // 18 significant digits, correctly rounded by the C library.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(x));
    std::string mantissa;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') mantissa += *p;
    // The exponent counts digits before the separator: 4.7 prints as 4.7e+00 and gets 1, while
    // 0.047 gets -1.
    int exponent = std::atoi(p + 1) + 1; // |x| = 0.d1d2... x 10^exponent

    // Round half-up to `digits` places on the decimal digit string.
    const size_t keep = static_cast<size_t>(std::max(1, digits));
    // Asking for 18 digits or more leaves the string uncut.
    if (mantissa.size() > keep) {
        const bool up = mantissa[keep] >= '5';
        mantissa.resize(keep);
        if (up) {
            int i = static_cast<int>(keep) - 1;
            while (i >= 0 && mantissa[static_cast<size_t>(i)] == '9')
                mantissa[static_cast<size_t>(i--)] = '0';
            if (i < 0) {
                // Every kept digit was 9 and is now 0. Rounding 9.996 to 3 digits turns 999 into
                // 000, then 100 with the exponent raised from 1 to 2, giving 10.
                mantissa.insert(mantissa.begin(), '1');
                mantissa.pop_back();
                ++exponent;
            } else {
                ++mantissa[static_cast<size_t>(i)];
            }
        }
    }
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    const int n = static_cast<int>(mantissa.size());

    QString text;
    if (x < 0) text += '-';
    if (exponent >= -3 && exponent <= digits) {
        if (exponent <= 0) {
            text += '0';
            text += separator;
            // The exponent is zero or negative here and gives the zeros after the separator:
            // 0.000123 has exponent -3, so three zeros precede 123.
            text += QString(-exponent, '0');
            text += QString::fromLatin1(mantissa.data(), n);
        } else {
            text += QString::fromLatin1(mantissa.data(), std::min(n, exponent));
            // Trailing zeros were trimmed above, so 1200 arrives as 12 with exponent 4 and gets
            // its two zeros back.
            if (n < exponent) text += QString(exponent - n, '0');
            if (n > exponent) {
                text += separator;
                text += QString::fromLatin1(mantissa.data() + exponent, n - exponent);
            }
        }
    } else {
        text += QChar::fromLatin1(mantissa[0]);
        if (n > 1) {
            text += separator;
            text += QString::fromLatin1(mantissa.data() + 1, n - 1);
        }
        text += 'E';
        // One less, because this form puts the first digit before the separator.
        text += QString::number(exponent - 1);
    }
    return text;
}

QString FormatGeneral(double x, int digits) {
    return FormatGeneral(x, digits, DecimalSeparator());
}
QString FormatNumber(double x, QChar separator) {
    return FormatGeneral(x, 15, separator);
}
QString FormatNumber(double x) {
    return FormatNumber(x, DecimalSeparator());
}

namespace {

// ParseNumber; `beyond` tells a number written right whose value lies beyond
// a double's range.
std::optional<double> Parse(const QString& text, QChar separator, bool& beyond) {
    const qsizetype length = text.size();
    qsizetype i = 0;
    // False past the end of the text, so the digit loops need no length check. Only ASCII digits
    // pass, which makes the casts to char lossless.
    auto isDigit = [&](qsizetype k) { return k < length && text[k] >= '0' && text[k] <= '9'; };

    while (i < length && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    std::string digits;
    int fractionDigits = 0;
    bool found = false;
    while (isDigit(i)) {
        digits += static_cast<char>(text[i++].unicode());
        found = true;
    }
    if (i < length && text[i] == separator) {
        ++i;
        found = true;
        while (isDigit(i)) {
            digits += static_cast<char>(text[i++].unicode());
            ++fractionDigits;
        }
    }
    if (!found) return std::nullopt;

    long exponent = 0;
    if (i < length && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < length && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        while (isDigit(i) && exponent < 500)
            exponent = exponent * 10 + (text[i++].unicode() - '0');
        if (negativeExponent) exponent = -exponent;
    }
    while (i < length && text[i] == ' ')
        ++i;
    // Anything unread fails here: the x of 0x10, a tab or a second separator.
    if (i != length) return std::nullopt;

    const size_t firstNonZero = digits.find_first_not_of('0');
    // An all-zero number returns early whatever its exponent, and keeps its sign.
    if (firstNonZero == std::string::npos) return negative ? -0.0 : 0.0;
    digits.erase(0, firstNonZero);
    // The separator becomes part of the exponent: 4.70 is passed on as 470e-2, which
    // std::from_chars reads the same in every locale.
    const std::string number = digits + 'e' + std::to_string(exponent - fractionDigits);
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too small to hold is zero (underflow is no failure); too large fails.
        const long magnitude = exponent - fractionDigits + static_cast<long>(digits.size());
        // The error alone does not tell too large from too small. The magnitude does: 1e999 gives
        // 1000 and fails, 1e-999 gives -998 and becomes zero.
        beyond = magnitude > 0;
        if (beyond) return std::nullopt;
        value = 0;
    } else if (error != std::errc() || end != number.data() + number.size() || std::isinf(value)) {
        beyond = error == std::errc() && std::isinf(value);
        return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace

std::optional<double> ParseNumber(const QString& text, QChar separator) {
    bool beyond = false;
    return Parse(text, separator, beyond);
}

bool NumberBeyondDouble(const QString& text, QChar separator) {
    // Stays false for malformed text, since Parse returns before setting it.
    bool beyond = false;
    Parse(text, separator, beyond);
    return beyond;
}

std::optional<double> ParseNumber(const QString& text) {
    return ParseNumber(text, DecimalSeparator());
}

double ParseNumberOrThrow(const QString& text) {
    const auto value = ParseNumber(text);
    if (!value)
        throw std::runtime_error(
            ("'" + text + "' is not a valid floating point value").toStdString());
    return *value;
}

QString IntegerText(int value) {
    return QString::number(value);
}
