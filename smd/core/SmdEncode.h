#pragma once
// From a value to the SMD code that marks it in each code system: the
// inverse of DecodeSmdCode, built on the decoder's own tables.

#include "foundation/core/Decimal.h"
#include "smd/core/SmdDecode.h"

#include <QString>

struct TSmdEncoding {
    QString Code; // empty when Failure is not None
    TEncodeFailure Failure = TEncodeFailure::None;
};

// The code of `type` that decodes to `ohms`:
// - "3-digit" and "4-digit": digits and an exponent digit from 10 Ω (100 Ω)
//   up; below that R as the decimal point (4R7, R47, 47R0), and M for what
//   only milliohms can show (47M, 4M7, M47);
// - "EIA-96": the number of the E96 value and the first multiplier letter of
//   its power (Y, X and B rather than R, S and H);
// - "2,5,10%": the letter, then the number of the E24 or E12 value among the
//   numbers that stand for `tolerancePercent` (2, 5 or 10).
TSmdEncoding EncodeSmdCode(int type, const TDecimal& ohms, double tolerancePercent = 2);
