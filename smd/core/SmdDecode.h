#pragma once
// SMD resistor codes: the four code systems, their tables and the decoder.
// Pure computations, no user interface.

#include <QChar>
#include <QString>

#include <array>
#include <optional>

// The code type is the selected item of the page's "Type" group plus one.
enum TSmdCodeType : int {
    sctThreeDigit = 1, // "3-digit": 472, 4R7, 4M7
    sctFourDigit = 2,  // "4-digit": 4701, 4R70
    sctEia96 = 3,      // "EIA-96": 68X
    sctTwoFiveTen = 4, // "2,5,10%": B36
};

// What each code type changes on the page.
struct TSmdCodeTypeInfo {
    int MaxCodeLength;
    int TextX;                    // left edge of the code printed on the chip
    bool LetterKeysVisible;       // keys A..Z (R and M are always shown)
    const char* ClearedTolerance; // tolerance text of a cleared page
};

inline constexpr std::array<TSmdCodeTypeInfo, 4> SmdCodeTypes{{
    {3, 185, false, " %"},
    {4, 163, false, " %"},
    {3, 185, true, "1 %"},
    {3, 185, true, "2 %"},
}};

// The row of `type` (1..4); throws std::out_of_range for any other number.
const TSmdCodeTypeInfo& SmdCodeTypeInfo(int type);

// Multiplier letters of the EIA-96 and "2,5,10%" codes, each as a power of
// ten so that values stay exact decimals (Z = 10^-3 ... F = 10^5).
struct TMultiplierLetter {
    char Letter;
    int PowerOfTen;
};
inline constexpr std::array<TMultiplierLetter, 12> MultiplierLetters{{
    {'Z', -3},
    {'Y', -2},
    {'R', -2},
    {'X', -1},
    {'S', -1},
    {'A', 0},
    {'B', 1},
    {'H', 1},
    {'C', 2},
    {'D', 3},
    {'E', 4},
    {'F', 5},
}};

// The EIA-96 code table: number 01..96 stands for the E96 value of that rank
// (100 ... 976).
int Eia96Value(int number);

// The "2,5,10%" table: number 01..60. 01-24 are the E24 series at 2 %, 25-48
// the same at 5 %, 49-60 the E12 series at 10 %, all in the decade 100..910.
struct TTwoFiveTenValue {
    int Value;
    const char* Tolerance;
};
TTwoFiveTenValue TwoFiveTenValue(int number);

// A decoded code: the value text for the value field and, for "2,5,10%"
// only, the tolerance text.
struct TSmdDecoded {
    QString ValueText;
    std::optional<QString> ToleranceText;
};

// Decodes `code` by the rules of `type`; empty when the code breaks a rule.
std::optional<TSmdDecoded> DecodeSmdCode(int type, const QString& code, QChar separator);
std::optional<TSmdDecoded> DecodeSmdCode(int type, const QString& code);

// The text of v ohms (0 <= v < 10^12) in Ω, kΩ, MΩ or GΩ by its size.
QString FormatSmdValue(double v, QChar separator);
QString FormatSmdValue(double v);
