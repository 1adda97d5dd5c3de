// The reverse lookup: from a value to the colour bands and SMD codes that
// mark it, or why none does and the nearest standard value that one can.
#include "bands/core/BandEncode.h"
#include "cli/Cli.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "foundation/core/NumberText.h"
#include "smd/core/SmdDecode.h"
#include "smd/core/SmdEncode.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace BandwiseCli {

namespace {

// Words only the failures that bands and SMD codes share; any other gives an empty text, so SmdRow
// handles its own two cases before calling this. A three-digit value on four bands gives "3
// significant digits, 4 bands carry 2".
QString FailureText(TEncodeFailure failure, const TDecimal& v, const QString& marking,
                    int carriedDigits) {
    switch (failure) {
    case TEncodeFailure::TooManyDigits:
        return QStringLiteral("%1 significant digits, %2 carry %3")
            .arg(v.Normalized().DigitCount())
            .arg(marking)
            .arg(carriedDigits);
    case TEncodeFailure::TooLarge:
        return "too large for " + marking;
    case TEncodeFailure::TooSmall:
        return "too small for " + marking;
    default:
        return {};
    }
}

// One row of the reverse lookup: a marking of the value, or why there is
// none and the nearest that the marking can show.
struct TMarkingRow {
    QString Label;
    QString Text;
    // Names its own marking under "bands" or "type", because Label goes only into the text table.
    QJsonObject Json;
};

// ReadValueRequest sets Tolerance and TolerancePercent together or leaves both empty. The colour
// goes into the bands, while the percentage picks the series and the SMD encoding.
struct TValueRequest {
    TDecimal Ohms;
    std::optional<TBandColor> Tolerance; // as asked; otherwise each row's default
    std::optional<TBandColor> TempCoefficient;
    std::optional<double> TolerancePercent;
};

QString BandsText(const TBandSet& set, const TBandsShown& shown) {
    QString text = ColorNames(set).join(' ') + " (" + shown.Tolerance;
    if (set.Count == 6) text += ", " + shown.TempCoefficient;
    return text + ')';
}

// The ohms are read back from the shown text, so "ohms" and "value" agree with each other even
// where the display rounds.
QJsonObject BandsRowJson(const TBandSet& set, const TBandsShown& shown) {
    return {{"colors", JsonArray(ColorNames(set))},
            {"value", shown.Value},
            {"ohms", OhmsOfText(shown.Value)},
            {"tolerance", shown.Tolerance},
            {"tempco", shown.TempCoefficient}};
}

// Encodes the value once to learn whether it fits. If it does, the row shows those bands; if not,
// it gives the reason and, where one is found, the nearest standard value that the same number of
// bands can mark.
TMarkingRow BandRow(int count, const TValueRequest& request) {
    // These default colours must match the default percentages used for the series below: gold is
    // 5 % on four bands, brown 1 % on five and six.
    const TBandColor tolerance = request.Tolerance.value_or(count == 4 ? bcGold : bcBrown);
    const TBandColor tempCoefficient = request.TempCoefficient.value_or(bcBrown);
    // Drops the Failure of the encoding, so call it only with a value already known to encode.
    const auto encode = [&](const TDecimal& v) {
        TBandSet set{count, EncodeBands(count, v, tolerance, tempCoefficient).Colors};
        return set;
    };
    TMarkingRow row{QStringLiteral("%1 bands").arg(count), {}, {{"bands", count}}};
    const TEncodeFailure failure =
        EncodeBands(count, request.Ohms, tolerance, tempCoefficient).Failure;
    if (failure == TEncodeFailure::None) {
        const TBandSet set = encode(request.Ohms);
        const TBandsShown shown = ShowBands(set);
        row.Text = BandsText(set, shown);
        row.Json = BandsRowJson(set, shown);
        // The assignment above replaced the whole object, including the count set when the row was
        // made, so it is put in again.
        row.Json["bands"] = count;
        row.Json["exact"] = true;
        return row;
    }
    const QString reason = FailureText(failure, request.Ohms, QStringLiteral("%1 bands").arg(count),
                                       count >= 5 ? 3 : 2);
    // Three bands mean 20 % whatever was asked: with --tolerance 1 and no --bands, this row still
    // uses 20 while the others use 1.
    const double percent = count == 3 ? 20 : request.TolerancePercent.value_or(count == 4 ? 5 : 1);
    const TESeries series = SeriesOfTolerance(percent, count <= 4);
    // The test encodes each candidate with the row's own count and colours, so a standard value
    // these bands can't carry is not offered.
    const auto nearest = NearestExpressible(series, request.Ohms, [&](const TDecimal& v) {
        return EncodeBands(count, v, tolerance, tempCoefficient).Failure == TEncodeFailure::None;
    });
    row.Json["exact"] = false;
    row.Json["reason"] = reason;
    row.Text = "not exact: " + reason;
    if (nearest) {
        const TBandSet set = encode(*nearest);
        const TBandsShown shown = ShowBands(set);
        row.Text += "; nearest " + SeriesName(series) + " value: " + shown.Value + " = " +
                    BandsText(set, shown);
        QJsonObject json = BandsRowJson(set, shown);
        json["series"] = SeriesName(series);
        row.Json["nearest"] = json;
    }
    return row;
}

// Works like BandRow for one SMD code system, with 2 % assumed when no tolerance was asked. The
// tolerance matters even to the choice of series below.
TMarkingRow SmdRow(const TCodeSystem& system, const TValueRequest& request) {
    const double tolerance = request.TolerancePercent.value_or(2);
    const auto encode = [&](const TDecimal& v) { return EncodeSmdCode(system.Type, v, tolerance); };
    // Decodes the new code again, so the row shows what a reader of the code would get and not
    // what was typed. A code that does not decode means encoder and decoder disagree, which is a
    // program error and not bad input, hence logic_error.
    const auto describe = [&](const QString& code) {
        const auto found = DecodeSmdCode(system.Type, code);
        if (!found)
            throw std::logic_error("the encoder made " + code.toStdString() +
                                   ", which does not decode");
        const TSmdDecoded& decoded = *found;
        QJsonObject json{
            {"code", code}, {"value", decoded.ValueText}, {"ohms", OhmsOfText(decoded.ValueText)}};
        QString text = code;
        if (decoded.ToleranceText) {
            json["tolerance"] = *decoded.ToleranceText;
            text += " (" + *decoded.ToleranceText + ')';
        }
        return std::pair{text, json};
    };
    const QString name = QLatin1String(system.Name);
    TMarkingRow row{name, {}, {{"type", name}}};
    const TSmdEncoding encoding = encode(request.Ohms);
    if (encoding.Failure == TEncodeFailure::None) {
        auto [text, json] = describe(encoding.Code);
        row.Text = text;
        json["type"] = name;
        json["exact"] = true;
        row.Json = json;
        return row;
    }
    // The series serves both the reason and the search for the nearest value. For sctTwoFiveTen it
    // follows the tolerance: 10 % gives E12, while 5 % or the default 2 % gives E24.
    TESeries series = esE96;
    if (system.Type == sctThreeDigit) series = esE24;
    if (system.Type == sctTwoFiveTen) series = tolerance >= 10 ? esE12 : esE24;
    QString reason;
    switch (encoding.Failure) {
    case TEncodeFailure::NotInSeries:
        reason =
            FormatSmdValue(request.Ohms.ToDouble()) + " is no " + SeriesName(series) + " value";
        break;
    case TEncodeFailure::NoSuchTolerance:
        reason = "no " + name + " code stands for " + FormatNumber(tolerance) + " %";
        break;
    default:
        reason = FailureText(encoding.Failure, request.Ohms, name + " codes",
                             system.Type == sctThreeDigit ? 2 : 3);
    }
    row.Json["exact"] = false;
    row.Json["reason"] = reason;
    row.Text = "not exact: " + reason;
    // Here the tolerance is the obstacle, and the search below varies only the value, so the row
    // ends with the reason.
    if (encoding.Failure == TEncodeFailure::NoSuchTolerance) return row;
    const auto nearest = NearestExpressible(series, request.Ohms, [&](const TDecimal& v) {
        return encode(v).Failure == TEncodeFailure::None;
    });
    if (nearest) {
        auto [text, json] = describe(encode(*nearest).Code);
        row.Text += "; nearest " + SeriesName(series) + " value: " + json["value"].toString() +
                    " = " + text;
        json["series"] = SeriesName(series);
        row.Json["nearest"] = json;
    }
    return row;
}

// Every tolerance or temperature coefficient a band can mean, as a list for
// messages; found by decoding each colour.
QString ToleranceChoices() {
    // The set sorts the values for the message and drops duplicates where two colours mean the
    // same.
    std::set<double> values;
    for (TBandColor c = bcBlack; c <= bcSilver; ++c)
        if (RoleTakesColor(TBandRole::Tolerance, c)) {
            // Slot 0 is unused, as bands count from 1. The first three bands just make a valid 10
            // Ω, and only the tolerance band changes.
            const std::array<TBandColor, 5> bands{bcNone, bcBrown, bcBlack, bcBlack, c};
            values.insert(DecodeBands(4, bands.data()).Tolerance);
        }
    QStringList texts;
    for (const double v : values)
        texts << FormatNumber(v);
    return texts.join(QStringLiteral(", "));
}

QString TempCoefficientChoices() {
    std::set<int> values;
    for (TBandColor c = bcBlack; c <= bcSilver; ++c)
        if (RoleTakesColor(TBandRole::TempCoefficient, c)) {
            // The same with six bands: 100 Ω at 1 %, with the colour under test in slot 6.
            const std::array<TBandColor, 7> bands{bcNone,  bcBrown, bcBlack, bcBlack,
                                                  bcBlack, bcBrown, c};
            values.insert(DecodeBands(6, bands.data()).TempCoefficient);
        }
    QStringList texts;
    for (const int v : values)
        texts << IntegerText(v);
    return texts.join(QStringLiteral(", "));
}

// Checks the options first and reads the value last, so a wrong option is refused before the value
// is looked at. bandCounts is filled on the way, because the tolerance and tempco checks depend on
// it.
TValueRequest ReadValueRequest(const TCommandLine& line, std::vector<int>& bandCounts) {
    if (line.Arguments.size() != 1) throw TUsageError{QStringLiteral("value takes one value")};
    bandCounts = {3, 4, 5, 6};
    if (line.Has("--bands")) {
        const QString text = line.Option("--bands");
        bool ok = false;
        const int count = text.toInt(&ok);
        if (!ok || count < 3 || count > 6)
            throw TUsageError{"--bands takes 3, 4, 5 or 6, not " + Quoted(text)};
        bandCounts = {count};
    }
    TValueRequest request;
    if (line.Has("--tolerance")) {
        QString text = line.Option("--tolerance").trimmed();
        if (text.endsWith('%')) text.chop(1);
        const auto percent = ReadNumberText(text);
        if (percent) request.Tolerance = ToleranceColor(*percent);
        if (!request.Tolerance)
            throw TUsageError{"no tolerance band means " + Shown(line.Option("--tolerance")) +
                              " %; they mean " + ToleranceChoices() + " %"};
        // percent has a value here: Tolerance is set only from it, and an empty Tolerance has
        // thrown above.
        request.TolerancePercent = *percent;
        // Refused only when three bands were asked for alone. In the full list the tolerance still
        // serves the other rows.
        if (bandCounts == std::vector<int>{3} && *percent != 20)
            throw TUsageError{QStringLiteral("3 bands have no tolerance band; they mean 20 %")};
    }
    if (line.Has("--tempco")) {
        const QString text = line.Option("--tempco");
        bool ok = false;
        const int ppm = text.trimmed().toInt(&ok);
        if (ok) request.TempCoefficient = TempCoefficientColor(ppm);
        if (!request.TempCoefficient)
            throw TUsageError{"no temperature coefficient band means " + Shown(text) +
                              " ppm/k; they mean " + TempCoefficientChoices() + " ppm/k"};
        // Accepts six bands alone or the full default list, where the six-band row can use it. The
        // list is compared literally, so a change to the default counts above must be repeated
        // here.
        if (bandCounts != std::vector<int>{3, 4, 5, 6} && bandCounts != std::vector<int>{6})
            throw TUsageError{QStringLiteral("only 6 bands carry a temperature coefficient")};
    }
    // Kept as a decimal because the encoders count significant digits: 4.7k must stay two digits.
    request.Ohms = ExactOhms(ReadTypedValue(line.Arguments.front()));
    return request;
}

} // namespace

// Builds all rows before writing, so an exception on the way leaves no partial output. A value
// without an exact marking is still an answer and returns ceDone.
int RunValue(const TCommandLine& line, std::ostream& out) {
    std::vector<int> bandCounts;
    const TValueRequest request = ReadValueRequest(line, bandCounts);
    // The double serves display only; the rows are encoded from the decimal.
    const QString valueText = FormatSmdValue(request.Ohms.ToDouble());
    std::vector<TMarkingRow> bandRows, smdRows;
    for (const int count : bandCounts)
        bandRows.push_back(BandRow(count, request));
    for (const TCodeSystem& system : kCodeSystems)
        smdRows.push_back(SmdRow(system, request));
    if (line.Json) {
        QJsonArray bands, codes;
        for (const TMarkingRow& row : bandRows)
            bands.append(row.Json);
        for (const TMarkingRow& row : smdRows)
            codes.append(row.Json);
        QJsonObject object{{"input", line.Arguments.front()},
                           {"value", valueText},
                           {"ohms", request.Ohms.ToDouble()},
                           {"bands", bands},
                           {"smd", codes}};
        WriteJson(out, object);
        return ceDone;
    }
    // The text puts the value, bands and codes in one table so that WriteRows aligns them
    // together, while the JSON keeps bands and codes in separate arrays.
    TRows rows{{QStringLiteral("Value"), valueText}};
    for (const auto* list : {&bandRows, &smdRows})
        for (const TMarkingRow& row : *list)
            rows.emplace_back(row.Label, row.Text);
    WriteRows(out, rows);
    return ceDone;
}

} // namespace BandwiseCli
