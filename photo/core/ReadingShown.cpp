/*
 * Puts a reading into words for the menu and the photo view, and answers two questions about it:
 * whether it is unsure, and whether it runs against the order of the found bands. Both texts are
 * built from the same fields, which TextsOf gets by decoding the band colours, so they cannot
 * disagree on value or percentage.
 */
#include "photo/core/ReadingShown.h"

#include "bands/core/BandEncode.h"
#include "bands/core/BandModel.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The pieces both texts are joined from. TempCoefficient stays empty unless there are six bands,
// and an empty one is left out along with its space.
struct TReadingTexts {
    QString Colors, Value, Tolerance, TempCoefficient, Confidence;
};

// The texts the band entry shows for the same bands.
TReadingTexts TextsOf(const TBandReading& reading) {
    const int count = static_cast<int>(reading.Colors.size());
    std::array<TBandColor, 7> positions{};
    QStringList names;
    for (int i = 0; i < count && i < 6; ++i) {
        // Bands are numbered from 1 for DecodeBands, so slot 0 keeps its default.
        positions[static_cast<size_t>(i + 1)] = reading.Colors[static_cast<size_t>(i)];
        names << BandColorName(reading.Colors[static_cast<size_t>(i)]);
    }
    TBandResult result = DecodeBands(count, positions.data());
    // Has to come before the texts are formatted, as they are made from the result it adjusts.
    NormalizeValue(result.Value, result.ValueUnit);
    return {names.join(' '), FormatValueText(result), FormatToleranceText(result),
            count == 6 ? FormatTempCoefficientText(result) : QString(),
            QString::number(std::lround(reading.Confidence * 100)) + QStringLiteral(" %")};
}

} // namespace

QString ReadingMenuText(const TBandReading& reading) {
    const TReadingTexts t = TextsOf(reading);
    QString fields = t.Value + ' ' + t.Tolerance;
    if (!t.TempCoefficient.isEmpty()) fields += ' ' + t.TempCoefficient;
    return t.Colors + QStringLiteral(" \u2014 ") + fields + QStringLiteral(" (") + t.Confidence +
           ')';
}

QString ReadingDescription(const TBandReading& reading) {
    const TReadingTexts t = TextsOf(reading);
    QString fields = t.Value + ' ' + t.Tolerance;
    if (!t.TempCoefficient.isEmpty()) fields += ' ' + t.TempCoefficient;
    return QStringLiteral("Read: ") + t.Colors + QStringLiteral(", ") + fields +
           QStringLiteral(", ") + t.Confidence;
}

// Judged on the whole percent the menu shows, so that a reading shown at the
// threshold is never called unsure.
bool ReadingUnsure(const TBandReadResult& read) {
    // Only the first reading counts, and no readings means not unsure. A confidence of 0.596
    // rounds to 60 and passes, 0.594 rounds to 59 and is unsure.
    return !read.Readings.empty() &&
           std::lround(read.Readings.front().Confidence * 100) < std::lround(kUnsureBelow * 100);
}

bool ReadsFromLastBand(const std::vector<TFoundBand>& bands,
                       const std::vector<TBandColor>& colors) {
    if (bands.size() != colors.size()) return false;
    const auto same = [&](bool backwards) {
        for (size_t i = 0; i < bands.size(); ++i)
            if (bands[backwards ? bands.size() - 1 - i : i].Color != colors[i]) return false;
        return true;
    };
    // Colours that read the same both ways, such as red brown red, count as read forwards.
    return same(true) && !same(false);
}
