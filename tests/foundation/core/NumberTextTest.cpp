/*
 * Pins down the conversion between numbers and text in both directions. Tables of rows fix the
 * formatting and parsing rules with a point as separator, and shorter tests repeat a few cases
 * with a comma. Parsed values are compared with EXPECT_EQ, without tolerance, so a result one bit
 * off fails. The separator is passed in by the caller except for ParseNumberOrThrow, which relies
 * on a shared setting that its test sets and hands back.
 */
#include "foundation/core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct FormatRow {
    double value;
    // Significant digits, not decimals: 100.0 / 3 at 5 gives 33.333.
    int digits;
    const char* point;
};

// Rounding comes before the choice of notation: 99999.5 at 5 digits becomes 100000, one digit too
// many, and so reads 1E5, while 999.996 becomes 1000 and stays plain. 123.125 is an exact tie in
// binary and goes up to 123.13. Negative zero loses its sign.
TEST(FormatGeneral, FollowsTheRuleWithPoint) {
    const FormatRow rows[] = {
        {150, 5, "150"},
        {100.0 / 3, 5, "33.333"},
        {3.0 / 4, 5, "0.75"},
        {12345.6, 5, "12346"},
        {99999.5, 5, "1E5"},
        {123456, 5, "1.2346E5"},
        {0.0001, 5, "0.0001"},
        {0.00001234, 5, "1.234E-5"},
        {999.996, 5, "1000"},
        {123.125, 5, "123.13"},
        {-5000, 5, "-5000"},
        {0, 5, "0"},
        {-0.0, 15, "0"},
        {4.7, 15, "4.7"},
        {0.47, 15, "0.47"},
        {0.01, 15, "0.01"},
        {99.9, 15, "99.9"},
        {999, 15, "999"},
        {99900, 15, "99900"},
        {1000, 15, "1000"},
        {47 * 0.1, 15, "4.7"},
        {3 * 0.1, 15, "0.3"},
        {1e-8 * 1000, 5, "1E-5"},
        {1e14 / 1e9, 5, "1E5"},
        {0.00099999, 5, "0.00099999"},
        {1.5e300, 5, "1.5E300"},
        {2.5e-300, 5, "2.5E-300"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FormatGeneral(row.value, row.digits, '.'), QString::fromLatin1(row.point))
            << row.value << " with " << row.digits << " digits";
}

TEST(FormatGeneral, UsesTheGivenSeparator) {
    EXPECT_EQ(FormatGeneral(100.0 / 3, 5, ','), "33,333");
    EXPECT_EQ(FormatNumber(4.7, ','), "4,7");
    EXPECT_EQ(FormatNumber(0.001, ','), "0,001");
}

// The digits are first taken to 18 places and only then rounded half-up:
// 0.7976116891091245 is 0.79761168910912449...4 in binary, whose 18-digit form
// ends in ...12450 and so rounds up, where printf("%.15g") rounds down.
TEST(FormatGeneral, RoundsTheEighteenDigitStringNotTheBinaryValue) {
    EXPECT_EQ(FormatGeneral(0.7976116891091245, 15, '.'), "0.797611689109125");
    EXPECT_EQ(FormatGeneral(5579042.320482485, 15, '.'), "5579042.32048249");
    EXPECT_EQ(FormatGeneral(4.357075176845985, 15, '.'), "4.35707517684599");
    EXPECT_EQ(FormatGeneral(0.15, 1, '.'), "0.1"); // 0.149999999999999994 at 18 digits
}

struct ParseRow {
    const char* text;
    bool ok;
    // Compared only when ok is true.
    double value;
};

// Spaces around the number are accepted, tabs are not. An exponent mark without digits is dropped,
// so "1E" is 1. Too large a value is refused, but one too small for a double becomes 0.
TEST(ParseNumber, FollowsTheRuleWithPoint) {
    const ParseRow rows[] = {
        {"", false, 0},
        {".", true, 0},
        {"5.", true, 5},
        {".5", true, 0.5},
        {"007", true, 7},
        {"1.2.3", false, 0},
        {" 9", true, 9},
        {"9 ", true, 9},
        {"-5", true, -5},
        {"+5", true, 5},
        {"1E3", true, 1000},
        {"1e-3", true, 0.001},
        {"4,7", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {" ", false, 0},
        {"E3", false, 0},
        {".E3", true, 0},
        {"0x10", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"\t9", false, 0},
        {"9\t", false, 0},
        {"1E", true, 1},
        {"1E+", true, 1},
        {"1E400", false, 0},
        {"1E-400", true, 0},
        {"1E5000", false, 0},
        {"4.7", true, 4.7},
        {"0.1", true, 0.1},
        {"1.7976931348623157E308", true, 1.7976931348623157e308},
        {"1.8E308", false, 0},
        {"12 3", false, 0},
        {"1 E3", false, 0},
    };
    for (const auto& row : rows) {
        const auto value = ParseNumber(QString::fromLatin1(row.text), '.');
        // ASSERT rather than EXPECT, so that an empty optional is never dereferenced below.
        ASSERT_EQ(value.has_value(), row.ok) << '"' << row.text << '"';
        if (row.ok) {
            EXPECT_EQ(*value, row.value) << '"' << row.text << '"';
        }
    }
}

TEST(ParseNumber, ConvertsExactlyLikeADecimalLiteral) {
    // Correct rounding of long digit strings, where naive accumulation errs.
    EXPECT_EQ(*ParseNumber("0.30000000000000004", '.'), 0.30000000000000004);
    EXPECT_EQ(*ParseNumber("123456789012345678901234567890", '.'),
              123456789012345678901234567890.0);
    // Just under the smallest normal double, where the result has to be rounded as a subnormal.
    EXPECT_EQ(*ParseNumber("2.2250738585072011e-308", '.'), 2.2250738585072011e-308);
}

TEST(ParseNumber, UsesTheGivenSeparator) {
    EXPECT_EQ(*ParseNumber("4,7", ','), 4.7);
    EXPECT_FALSE(ParseNumber("4.7", ','));
    EXPECT_EQ(*ParseNumber(",5", ','), 0.5);
}

TEST(ParseNumber, FailureMessageNamesTheText) {
    // ParseNumberOrThrow takes no separator, so one is fixed here to keep the result independent
    // of the machine's locale.
    SetDecimalSeparatorForTesting('.');
    try {
        ParseNumberOrThrow("ab");
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "'ab' is not a valid floating point value");
    }
    EXPECT_EQ(ParseNumberOrThrow(" 9"), 9);
    SetDecimalSeparatorForTesting(QChar());
}

TEST(IntegerText, IsPlainDecimal) {
    EXPECT_EQ(IntegerText(0), "0");
    EXPECT_EQ(IntegerText(-250), "-250");
    // The magnitude of this value does not fit in an int, so negating it first would overflow.
    EXPECT_EQ(IntegerText(std::numeric_limits<int>::min()), "-2147483648");
}

} // namespace
