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

// The EIA-96 code table: number 01..96 is Eia96Values[number - 1].
inline constexpr std::array<int, 96> Eia96Values{
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143,
    147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210,
    215, 221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
    316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453,
    464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

// The "2,5,10%" table: number 01..60 is TwoFiveTenValues[number - 1]; 01-24
// are the E24 series at 2 %, 25-48 the same at 5 %, 49-60 the E12 series at 10 %.
struct TTwoFiveTenValue {
    int Value;
    const char* Tolerance;
};
inline constexpr std::array<TTwoFiveTenValue, 60> TwoFiveTenValues{{
    {100, "2 %"},  {110, "2 %"},  {120, "2 %"},  {130, "2 %"},  {150, "2 %"},  {160, "2 %"},
    {180, "2 %"},  {200, "2 %"},  {220, "2 %"},  {240, "2 %"},  {270, "2 %"},  {300, "2 %"},
    {330, "2 %"},  {360, "2 %"},  {390, "2 %"},  {430, "2 %"},  {470, "2 %"},  {510, "2 %"},
    {560, "2 %"},  {620, "2 %"},  {680, "2 %"},  {750, "2 %"},  {820, "2 %"},  {910, "2 %"},
    {100, "5 %"},  {110, "5 %"},  {120, "5 %"},  {130, "5 %"},  {150, "5 %"},  {160, "5 %"},
    {180, "5 %"},  {200, "5 %"},  {220, "5 %"},  {240, "5 %"},  {270, "5 %"},  {300, "5 %"},
    {330, "5 %"},  {360, "5 %"},  {390, "5 %"},  {430, "5 %"},  {470, "5 %"},  {510, "5 %"},
    {560, "5 %"},  {620, "5 %"},  {680, "5 %"},  {750, "5 %"},  {820, "5 %"},  {910, "5 %"},
    {100, "10 %"}, {120, "10 %"}, {150, "10 %"}, {180, "10 %"}, {220, "10 %"}, {270, "10 %"},
    {330, "10 %"}, {390, "10 %"}, {470, "10 %"}, {560, "10 %"}, {680, "10 %"}, {820, "10 %"},
}};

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
