// Decoding of the four SMD code systems into value and tolerance texts.
#include "smd/core/SmdDecode.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace {

// A row whose value is null must be rejected by the decoder. A row that has a value but leaves the
// tolerance null demands that the result carry no tolerance at all, not an empty one.
struct Case {
    int type;
    const char* code;
    const char* value; // with a point; nullptr: the code is rejected
    const char* tolerance = nullptr;
};

// M works as a decimal point that also selects milliohms, so "4M7" is 4.7 mΩ and not megohms. Near
// misses sit beside the valid codes: two letters, a wrong length, letter and digits swapped, and
// numbers just outside the range such as 00, 97 and A61.
const Case kCases[] = {
    {1, "472", "4.7 kΩ"},       {1, "100", "10 Ω"},
    {1, "105", "1 MΩ"},         {1, "999", "99 GΩ"},
    {1, "000", "0 Ω"},          {1, "102", "1 kΩ"},
    {1, "991", "990 Ω"},        {1, "4R7", "4.7 Ω"},
    {1, "R47", "0.47 Ω"},       {1, "47R", "47 Ω"},
    {1, "4M7", "4.7 mΩ"},       {1, "RR1", nullptr},
    {1, "R4M", nullptr},        {1, "4A7", nullptr},
    {1, "47", nullptr},         {1, "", nullptr},
    {1, "4701", nullptr},       {2, "1002", "10 kΩ"},
    {2, "4701", "4.7 kΩ"},      {2, "9999", "999 GΩ"},
    {2, "9990", "999 Ω"},       {2, "1001", "1 kΩ"},
    {2, "1004", "1 MΩ"},        {2, "1007", "1 GΩ"},
    {2, "999M", "999 mΩ"},      {2, "R001", "0.001 Ω"},
    {2, "4R70", "4.7 Ω"},       {2, "M470", "0.47 mΩ"},
    {2, "4R7M", nullptr},       {2, "472", nullptr},
    {2, "", nullptr},           {3, "01A", "100 Ω"},
    {3, "01C", "10 kΩ"},        {3, "68X", "49.9 Ω"},
    {3, "96F", "97.6 MΩ"},      {3, "01Z", "0.1 Ω"},
    {3, "10Z", "0.124 Ω"},      {3, "01R", "1 Ω"},
    {3, "01Y", "1 Ω"},          {3, "01H", "1 kΩ"},
    {3, "01B", "1 kΩ"},         {3, "00A", nullptr},
    {3, "97A", nullptr},        {3, "01M", nullptr},
    {3, "A01", nullptr},        {3, "", nullptr},
    {4, "A01", "100 Ω", "2 %"}, {4, "B36", "3 kΩ", "5 %"},
    {4, "S25", "10 Ω", "5 %"},  {4, "C60", "82 kΩ", "10 %"},
    {4, "F24", "91 MΩ", "2 %"}, {4, "Z60", "0.82 Ω", "10 %"},
    {4, "A61", nullptr},        {4, "A00", nullptr},
    {4, "M01", nullptr},        {4, "01A", nullptr},
    {4, "", nullptr},
};

TEST(SmdDecode, DecodesTheTableUnderPointAndComma) {
    for (const QChar separator : {QChar('.'), QChar(',')}) {
        for (const Case& c : kCases) {
            const auto decoded = DecodeSmdCode(c.type, QString::fromLatin1(c.code), separator);
            SCOPED_TRACE(testing::Message() << "type " << c.type << " code " << c.code
                                            << " separator " << separator.toLatin1());
            if (!c.value) {
                EXPECT_FALSE(decoded.has_value());
                continue;
            }
            // The assertion has to stop the test here, because the lines below dereference the
            // optional.
            ASSERT_TRUE(decoded.has_value());
            QString expected = QString::fromUtf8(c.value);
            // The table is written with points only. The units contain none, so the replacement
            // touches just the decimal separator.
            expected.replace('.', separator);
            EXPECT_EQ(decoded->ValueText, expected);
            if (c.tolerance)
                EXPECT_EQ(decoded->ToleranceText, QString::fromLatin1(c.tolerance));
            else
                EXPECT_FALSE(decoded->ToleranceText.has_value());
        }
    }
}

// The pairs 999/1000 and 999999/1e6 pin the unit change to exactly 1000 of the smaller unit.
// 123456789 needs all nine digits in the text, so formatting with the usual six significant digits
// would fail.
TEST(SmdDecode, FormatsValuesByTheirSize) {
    const std::pair<double, const char*> cases[] = {{0, "0 Ω"},      {999, "999 Ω"},
                                                    {1000, "1 kΩ"},  {999999, "999.999 kΩ"},
                                                    {1e6, "1 MΩ"},   {123456789, "123.456789 MΩ"},
                                                    {1e9, "1 GΩ"},   {999e9, "999 GΩ"},
                                                    {0.47, "0.47 Ω"}};
    for (const auto& [v, text] : cases)
        EXPECT_EQ(FormatSmdValue(v, '.'), QString::fromUtf8(text)) << v;
    EXPECT_EQ(FormatSmdValue(4700, ','), "4,7 kΩ");
}

TEST(SmdDecode, TablesHoldThePublishedSeries) {
    // E96: the 96 values of a decade, each 10^(1/96) times the one before,
    // rounded to three digits.
    for (int i = 0; i < 96; ++i)
        EXPECT_EQ(Eia96Value(i + 1), std::lround(100 * std::pow(10.0, i / 96.0))) << i + 1;
    // 25..48 repeat 01..24; the E12 values are every second E24 value.
    for (int i = 1; i <= 24; ++i)
        EXPECT_EQ(TwoFiveTenValue(i + 24).Value, TwoFiveTenValue(i).Value) << i;
    // Codes 49 to 60 step through the first 24 by two: 49 equals 01, 50 equals 03, and 60 equals
    // 23.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(TwoFiveTenValue(i + 49).Value, TwoFiveTenValue(2 * i + 1).Value) << i + 49;
}

// ---- every code of the right length, against exact decimal arithmetic -----

// m x 10^e written out as a decimal, trailing zeros dropped.
std::string Decimal(std::int64_t m, int e) {
    // Without this return, zero with a positive exponent would come out as a run of zeros, such as
    // "000" for e = 2.
    if (m == 0) return "0";
    std::string digits = std::to_string(m);
    if (e >= 0) return digits + std::string(static_cast<size_t>(e), '0');
    const size_t fraction = static_cast<size_t>(-e);
    // Pads so that at least one digit stays before the point: 47 with e = -3 becomes "0047", then
    // "0.047".
    if (digits.size() <= fraction) digits.insert(0, fraction + 1 - digits.size(), '0');
    digits.insert(digits.size() - fraction, ".");
    // The point just inserted ends this loop at the latest, so zeros of the whole part survive:
    // "10.0" becomes "10." and then "10".
    while (digits.back() == '0')
        digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
    return digits;
}

// Works in integers throughout, so no rounding can enter the expected text. For m = 976 and e = 5,
// v is 97600000, the loop stops at k = 2, and Decimal(v, -6) gives "97.6" for MΩ. The largest
// input, 999 x 10^9, fits easily in 64 bits.
std::string ScaledText(std::int64_t m, int e) {
    if (e < 0) return Decimal(m, e) + " Ω"; // every fraction here is below 1000
    std::int64_t v = m;
    for (int i = 0; i < e; ++i)
        v *= 10;
    const char* units[] = {" Ω", " kΩ", " MΩ", " GΩ"};
    int k = 0;
    std::int64_t scale = 1;
    while (k < 3 && v >= scale * 1000) {
        scale *= 1000;
        ++k;
    }
    return Decimal(v, -3 * k) + units[k];
}

// The powers apply to a three-digit number, so A with 100 means 100 Ω. Y and R, X and S, and B and
// H are pairs of equal meaning. M is absent, which makes it invalid as a multiplier.
const std::map<QChar, int> kMultiplierPower = {{'Z', -3}, {'Y', -2}, {'R', -2}, {'X', -1},
                                               {'S', -1}, {'A', 0},  {'B', 1},  {'H', 1},
                                               {'C', 2},  {'D', 3},  {'E', 4},  {'F', 5}};
const int kE24[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                    33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};

struct Expectation {
    bool valid = false;
    std::string value;
    std::string tolerance;
};

// Computes the answer by a second route, without calling the decoder. It doesn't check the length
// of codes of types 1 and 2, so the caller must pass codes of the right length; an empty one would
// match the first pattern and then have no last digit to read.
Expectation Expected(int type, const QString& code) {
    static const QRegularExpression digitsWithPoint(QStringLiteral("^[0-9]*([RM])?[0-9]*$"));
    static const QRegularExpression eia(QStringLiteral("^([0-9]{2})([A-Z])$"));
    static const QRegularExpression twoFiveTen(QStringLiteral("^([A-Z])([0-9]{2})$"));
    Expectation e;
    if (type <= 2) {
        const auto match = digitsWithPoint.match(code);
        if (!match.hasMatch()) return e;
        e.valid = true;
        const QString letter = match.captured(1);
        if (letter.isEmpty()) {
            // The last digit is the power of ten and the rest is the number: "4701" is 470 x 10^1,
            // shown as 4.7 kΩ.
            e.value = ScaledText(code.left(code.size() - 1).toLongLong(), code.back().digitValue());
        } else {
            const qsizetype at = match.capturedStart(1);
            QString digits = code;
            digits.remove(at, 1);
            // The exponent is minus the count of digits after the letter: "4R7" gives 47 x 10^-1,
            // "R47" gives 47 x 10^-2, and "47R" gives 47 x 10^0.
            e.value = Decimal(digits.toLongLong(), static_cast<int>(at + 1 - code.size())) +
                      (letter == "R" ? " Ω" : " mΩ");
        }
        return e;
    }
    const auto match = (type == 3 ? eia : twoFiveTen).match(code);
    if (!match.hasMatch()) return e;
    const QChar letter = match.captured(type == 3 ? 2 : 1).at(0);
    const int k = match.captured(type == 3 ? 1 : 2).toInt();
    if (!kMultiplierPower.contains(letter)) return e;
    const int power = kMultiplierPower.at(letter);
    if (type == 3) {
        if (k < 1 || k > 96) return e;
        e.value = ScaledText(std::lround(100 * std::pow(10.0, (k - 1) / 96.0)), power);
    } else {
        if (k < 1 || k > 60) return e;
        // Codes 1 to 48 run through the list twice, and 49 to 60 take every second entry. Code 36
        // gives index 11, which is 30; code 60 gives index 22, which is 82.
        const int base = k <= 48 ? kE24[(k - 1) % 24] : kE24[2 * (k - 49)];
        // Times ten turns the two-digit base into the three-digit number that the powers expect:
        // B36 is 300 x 10^1, or 3 kΩ.
        e.value = ScaledText(base * 10, power);
        e.tolerance = k <= 24 ? "2 %" : k <= 48 ? "5 %" : "10 %";
    }
    e.valid = true;
    return e;
}

// Visits every string of the given length over 23 characters, 12167 for length 3. The same buffer
// is passed each time and overwritten afterwards, so a visitor that keeps a code must copy it.
void ForEachCode(int length, const std::function<void(const QString&)>& visit) {
    static const QString alphabet = QStringLiteral("0123456789RMABCDEFHSXYZ");
    QString code(length, '0');
    std::function<void(int)> fill = [&](int at) {
        if (at == length) return visit(code);
        for (QChar c : alphabet) {
            code[at] = c;
            fill(at + 1);
        }
    };
    fill(0);
}

TEST(SmdDecode, EveryCodeMatchesExactDecimalArithmetic) {
    for (int type = 1; type <= 4; ++type) {
        int accepted = 0;
        ForEachCode(type == 2 ? 4 : 3, [&](const QString& code) {
            const Expectation expected = Expected(type, code);
            const auto decoded = DecodeSmdCode(type, code, '.');
            // A failed ASSERT leaves only this lambda, so the walk goes on to the next code.
            ASSERT_EQ(decoded.has_value(), expected.valid) << type << " " << code.toStdString();
            if (!decoded) return;
            ++accepted;
            ASSERT_EQ(decoded->ValueText.toStdString(), expected.value)
                << type << " " << code.toStdString();
            // An absent tolerance and an empty one look the same here; the table test above tells
            // them apart.
            ASSERT_EQ(decoded->ToleranceText.value_or(QString()).toStdString(), expected.tolerance)
                << type << " " << code.toStdString();
        });
        // All digits, one R or M among digits, or a number in range with one
        // of the twelve multiplier letters.
        const int expectedCount[] = {0, 1000 + 2 * 3 * 100, 10000 + 2 * 4 * 1000, 96 * 12, 60 * 12};
        // Guards against the decoder and Expected agreeing on rejecting too much. Entry 0 is a
        // filler because types start at 1.
        EXPECT_EQ(accepted, expectedCount[type]) << "type " << type;
    }
}

// "472" is valid as type 1, so only the unknown type can cause the rejection. The lookup throws,
// whereas decoding reports the same condition as an empty result.
TEST(SmdDecode, RejectsUnknownCodeTypes) {
    EXPECT_THROW(SmdCodeTypeInfo(0), std::out_of_range);
    EXPECT_THROW(SmdCodeTypeInfo(5), std::out_of_range);
    EXPECT_FALSE(DecodeSmdCode(5, QStringLiteral("472"), '.').has_value());
}

} // namespace
