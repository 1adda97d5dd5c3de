#pragma once
// The one rule for writing numbers as text and the one rule for reading them.
// Every form takes the decimal separator explicitly; the plain forms use the
// separator of the user's regional settings.

#include <QChar>
#include <QString>
#include <optional>

// The user's decimal separator (a point or a comma, for example).
QChar DecimalSeparator();
// Tests may force it; a null character returns to the user's setting.
void SetDecimalSeparatorForTesting(QChar separator);

// |x| is taken to 18 significant digits, then rounded half-up to `digits`
// significant digits; fixed notation for exponents -3..digits, otherwise
// scientific ("1.2346E5", "1.234E-5").
QString FormatGeneral(double x, int digits, QChar separator);
QString FormatGeneral(double x, int digits);
QString FormatNumber(double x, QChar separator); // 15 significant digits
QString FormatNumber(double x);

// Spaces around, an optional sign, digits with at most one separator, an
// optional decimal exponent. Hexadecimal, "inf", "nan", tabs and any other
// separator fail. Empty when the text fails or leaves the range of a double.
std::optional<double> ParseNumber(const QString& text, QChar separator);
std::optional<double> ParseNumber(const QString& text);
// Whether ParseNumber fails only because the number, written right, lies
// beyond the range of a double (1.8e308, 1e999).
bool NumberBeyondDouble(const QString& text, QChar separator);

// ParseNumber, with a failure thrown as "'text' is not a valid floating point value".
double ParseNumberOrThrow(const QString& text);

// A 32-bit integer in plain decimal.
QString IntegerText(int value);
