// The commands that read a marking or a total as the pages do: bands, smd,
// total and name.
#include "bands/core/BandEncode.h"
#include "cli/Cli.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "photo/core/ColorName.h"
#include "seriesparallel/core/Total.h"
#include "smd/core/SmdDecode.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

namespace BandwiseCli {

// ------------------------------------------------------------------ bands

namespace {

// Indexed by TESeries and, in BandsJson and RunBands, by position in TBandsShown::Series, so the
// three have to keep the same order.
constexpr std::array<const char*, kSeriesCount> kSeriesNames{"E6",  "E12", "E24",
                                                             "E48", "E96", "E192"};

// Far longer than any colour's name or code: a longer word is refused
// without being quoted back or compared with the names.
constexpr qsizetype kLongestColourWord = 32;

// Reads one word as a code or a name. The order of the checks matters: length first, then number,
// then name, and only a word that fails them all is compared with the known spellings.
TBandColor ReadBandColor(const QString& word) {
    if (word.size() > kLongestColourWord)
        throw TInputError{QStringLiteral("a word of %1 characters is no colour").arg(word.size())};
    bool isCode = false;
    // A whole number is settled here: 1 to 12 is already the colour's own value, and 0 or 13 gets
    // the message about codes. A number too big for an int fails the conversion and goes on as an
    // unknown name.
    const int code = word.toInt(&isCode);
    if (isCode) {
        if (code >= bcBlack && code <= bcSilver) return code;
        throw TInputError{"unknown colour code " + Quoted(word) + " (the codes are 1 to 12)"};
    }
    if (const auto color = BandColorFromName(word)) return *color;
    // Other spellings come before the regular names, each with the word to suggest: "purpel" is
    // one swap from "purple" and brings up "violet". Standing first also decides ties, so "gry",
    // one edit from both "grey" and "gray", suggests "grey".
    std::vector<std::pair<QString, QString>> names{
        {QStringLiteral("grey"), QStringLiteral("grey")},
        {QStringLiteral("purple"), QStringLiteral("violet")},
        {QStringLiteral("golden"), QStringLiteral("gold")}};
    for (TBandColor c = bcBlack; c <= bcSilver; ++c)
        names.emplace_back(BandColorName(c).toLower(), BandColorName(c).toLower());
    throw TInputError{"unknown colour " + Quoted(word) + Suggestion(word, names)};
}

// Expects 3 to 6 words, which both callers in RunBands check first; Colors has seven places, so
// more than six words would write past its end. Place 0 stays unused: band p comes from words[p -
// 1] and layout[p - 1] but goes to Colors[p].
TBandSet ReadBandSet(const QStringList& words) {
    TBandSet set;
    set.Count = static_cast<int>(words.size());
    const std::vector<TBandRole> layout = BandLayout(set.Count);
    for (int p = 1; p <= set.Count; ++p) {
        const TBandColor color = ReadBandColor(words[p - 1]);
        const TBandRole role = layout[static_cast<size_t>(p - 1)];
        // A known colour can still be wrong for its place, so the role from BandLayout is checked
        // band by band and the message names the first band that fails.
        if (!RoleTakesColor(role, color))
            throw TInputError{QStringLiteral("band %1 (%2) cannot be %3; it takes black to white")
                                  .arg(p)
                                  .arg(BandRoleCaption(role), BandColorName(color).toLower())};
        set.Colors[static_cast<size_t>(p)] = color;
    }
    return set;
}

} // namespace

QString SeriesName(TESeries series) {
    return QLatin1String(kSeriesNames[static_cast<size_t>(series)]);
}

TBandsShown ShowBands(const TBandSet& set) {
    // Not const, because NormalizeValue adjusts the value and its unit in place; that has to
    // happen before FormatValueText reads them. The series texts are worked out from the colours,
    // not from this result.
    TBandResult result = DecodeBands(set.Count, set.Colors.data());
    const auto series = StandardValueTexts(set.Count, set.Colors.data());
    NormalizeValue(result.Value, result.ValueUnit);
    return {FormatValueText(result), FormatToleranceText(result), FormatTempCoefficientText(result),
            result.Tolerance,        result.TempCoefficient,      series};
}

QStringList ColorNames(const TBandSet& set) {
    QStringList names;
    for (int p = 1; p <= set.Count; ++p)
        names << BandColorName(set.Colors[static_cast<size_t>(p)]);
    return names;
}

namespace {

// The ohms are read back from the texts shown, so number and text in the object agree, rounding
// included. Tolerance and temperature coefficient carry their decoded numbers instead.
QJsonObject BandsJson(const TBandSet& set, const TBandsShown& shown) {
    QJsonObject series;
    for (size_t s = 0; s < kSeriesCount; ++s)
        series[QLatin1String(kSeriesNames[s])] =
            QJsonObject{{"value", shown.Series[s]}, {"ohms", OhmsOfText(shown.Series[s])}};
    return {{"colors", JsonArray(ColorNames(set))},
            {"value", shown.Value},
            {"ohms", OhmsOfText(shown.Value)},
            {"tolerance", shown.Tolerance},
            {"tolerancePercent", shown.TolerancePercent},
            {"tempco", shown.TempCoefficient},
            {"tempcoPpm", shown.Ppm},
            {"series", series}};
}

} // namespace

int RunBands(const TCommandLine& line, std::istream& in, std::ostream& out, std::ostream& err) {
    if (ReadsStandardInput(line)) {
        // Commas and white space separate alike, in runs too: "brown, black,red" gives three
        // words. Empty parts at either end of the line are skipped.
        const QRegularExpression separators(QStringLiteral("[\\s,]+"));
        return RunLines(in, out, err, line.Json, [&](const QString& input) {
            const QStringList words = input.split(separators, Qt::SkipEmptyParts);
            // A wrong count here is a fault of one input line, hence TInputError; the same count
            // on the command line below is a TUsageError.
            if (words.size() < 3 || words.size() > 6)
                throw TInputError{(words.size() == 1
                                       ? QStringLiteral("1 colour")
                                       : QStringLiteral("%1 colours").arg(words.size())) +
                                  QStringLiteral("; a resistor has 3 to 6 bands")};
            const TBandSet set = ReadBandSet(words);
            const TBandsShown shown = ShowBands(set);
            if (line.Json) {
                QJsonObject object = BandsJson(set, shown);
                // Added for standard input only, so that a reader can match each object to its
                // line.
                object["input"] = input;
                WriteJson(out, object);
                return;
            }
            // One line of tab-separated columns: the input, value, tolerance and temperature
            // coefficient, then the series in the order of kSeriesNames.
            QStringList fields{input, shown.Value, shown.Tolerance, shown.TempCoefficient};
            for (const QString& s : shown.Series)
                fields << s;
            WriteText(out, fields.join('\t'));
        });
    }
    if (line.Arguments.size() < 3 || line.Arguments.size() > 6)
        throw TUsageError{
            QStringLiteral("bands takes 3 to 6 colours, not %1").arg(line.Arguments.size())};
    const TBandSet set = ReadBandSet(line.Arguments);
    const TBandsShown shown = ShowBands(set);
    if (line.Json) {
        WriteJson(out, BandsJson(set, shown));
        return ceDone;
    }
    TRows rows{{QStringLiteral("Value"), shown.Value},
               {QStringLiteral("Tolerance"), shown.Tolerance},
               {QStringLiteral("Temperature coefficient"), shown.TempCoefficient}};
    for (size_t s = 0; s < kSeriesCount; ++s)
        rows.emplace_back(QLatin1String(kSeriesNames[s]), shown.Series[s]);
    WriteRows(out, rows);
    return ceDone;
}

// -------------------------------------------------------------------- smd

const std::array<TCodeSystem, 4> kCodeSystems{{
    {sctThreeDigit, "3-digit", {"3-digit", "3"}},
    {sctFourDigit, "4-digit", {"4-digit", "4"}},
    {sctEia96, "EIA-96", {"eia-96", "eia96"}},
    {sctTwoFiveTen, "2,5,10%", {"2-5-10", "2,5,10%", "2,5,10"}},
}};

namespace {

// Returns a reference into kCodeSystems, not a copy, because DecodeCode recognises the chosen
// system by its address.
const TCodeSystem& ReadCodeSystem(const QString& text) {
    for (const TCodeSystem& system : kCodeSystems)
        for (const char* spelling : system.Spelling)
            if (text.compare(QLatin1String(spelling), Qt::CaseInsensitive) == 0) return system;
    throw TUsageError{"unknown code type " + Quoted(text) +
                      " (3-digit, 4-digit, eia-96 or 2-5-10)"};
}

struct TSmdShown {
    const TCodeSystem* System;
    TSmdDecoded Decoded;
};

// The code in one system, or in every system in which it is valid.
std::vector<TSmdShown> DecodeCode(const QString& typed, const TCodeSystem* only) {
    // Decoding sees upper case, so "01c" is looked up as "01C", while messages quote the code as
    // typed.
    const QString code = typed.toUpper();
    std::vector<TSmdShown> shown;
    for (const TCodeSystem& system : kCodeSystems) {
        // A null `only` tries each system in turn; results then follow the order of kCodeSystems.
        if (only && only != &system) continue;
        if (auto decoded = DecodeSmdCode(system.Type, code))
            shown.push_back({&system, std::move(*decoded)});
    }
    // Throwing here means that callers get at least one result and need not handle an empty list.
    if (shown.empty()) {
        if (only)
            throw TInputError{Quoted(typed) + " is not a valid " + QLatin1String(only->Name) +
                              " code"};
        throw TInputError{Quoted(typed) +
                          " is not a valid code in any system (3-digit, 4-digit, EIA-96, 2,5,10%)"};
    }
    return shown;
}

// "results" is an array even when --type leaves one system, so its shape does not depend on the
// options. "tolerance" is left out when the decoded code has none.
QJsonObject SmdJson(const QString& code, const std::vector<TSmdShown>& shown) {
    QJsonArray results;
    for (const TSmdShown& s : shown) {
        QJsonObject result{{"type", QLatin1String(s.System->Name)},
                           {"value", s.Decoded.ValueText},
                           {"ohms", OhmsOfText(s.Decoded.ValueText)}};
        if (s.Decoded.ToleranceText) result["tolerance"] = *s.Decoded.ToleranceText;
        results.append(result);
    }
    return {{"code", code}, {"results", results}};
}

} // namespace

int RunSmd(const TCommandLine& line, std::istream& in, std::ostream& out, std::ostream& err) {
    // Read before any input, so a wrong type ends the run once as a usage error instead of failing
    // on each line. The pointer stays valid because the table is static.
    const TCodeSystem* only = line.Has("--type") ? &ReadCodeSystem(line.Option("--type")) : nullptr;
    if (ReadsStandardInput(line)) {
        return RunLines(in, out, err, line.Json, [&](const QString& code) {
            const std::vector<TSmdShown> shown = DecodeCode(code, only);
            if (line.Json) {
                WriteJson(out, SmdJson(code, shown));
                return;
            }
            // The code comes first, then one tab-separated field per system, with the tolerance
            // after a comma when there is one.
            QString text = code;
            for (const TSmdShown& s : shown) {
                text += '\t' + QLatin1String(s.System->Name) + ": " + s.Decoded.ValueText;
                if (s.Decoded.ToleranceText) text += ", " + *s.Decoded.ToleranceText;
            }
            WriteText(out, text);
        });
    }
    if (line.Arguments.size() != 1)
        throw TUsageError{QStringLiteral("smd takes one code, or - for standard input")};
    const QString code = line.Arguments.front();
    const std::vector<TSmdShown> shown = DecodeCode(code, only);
    if (line.Json) {
        WriteJson(out, SmdJson(code, shown));
        return ceDone;
    }
    TRows rows;
    for (const TSmdShown& s : shown) {
        QString text = s.Decoded.ValueText;
        if (s.Decoded.ToleranceText) text += "  " + *s.Decoded.ToleranceText;
        rows.emplace_back(QLatin1String(s.System->Name), text);
    }
    WriteRows(out, rows);
    return ceDone;
}

// ------------------------------------------------------------------ total

int RunTotal(const TCommandLine& line, std::ostream& out) {
    if (line.Arguments.size() != 2) throw TUsageError{QStringLiteral("total takes two values")};
    if (line.Has("--series") && line.Has("--parallel"))
        throw TUsageError{QStringLiteral("--series and --parallel exclude each other")};
    // Series is the default, so --series changes nothing by itself and matters only for the
    // conflict check above.
    const bool series = !line.Has("--parallel");
    std::array<double, 2> ohms{};
    for (size_t i = 0; i < 2; ++i) {
        const QString& text = line.Arguments[static_cast<qsizetype>(i)];
        const TTypedResistance typed = ReadTypedValue(text);
        ohms[i] = ToOhms(typed.Number, typed.Unit);
    }
    double total = 0;
    // Two values that each fit a double may not fit together: 1e308 and 1e308 in series make
    // 2e308, above the limit of about 1.8e308. A runtime_error from the calculation becomes an
    // input error.
    try {
        total = CalculateTotal(ohms[0], ohms[1], series);
    } catch (const std::runtime_error&) {
        throw TInputError{QStringLiteral("the total is beyond the range of a double")};
    }
    const QString text = FormatTotalText(total);
    // Here "ohms" is the total as calculated and "total" its formatted text, unlike bands and smd,
    // whose ohms come from the text.
    if (line.Json) {
        WriteJson(out, {{"circuit", series ? "series" : "parallel"},
                        {"r1", ohms[0]},
                        {"r2", ohms[1]},
                        {"ohms", total},
                        {"total", text}});
    } else {
        WriteText(out, text);
    }
    return ceDone;
}

// ------------------------------------------------------------------- name

int RunName(const TCommandLine& line, std::ostream& out) {
    if (line.Arguments.size() != 3)
        throw TUsageError{QStringLiteral("name takes three channels: red, green and blue")};
    std::array<int, 3> channels{};
    for (size_t i = 0; i < 3; ++i) {
        const QString& text = line.Arguments[static_cast<qsizetype>(i)];
        bool ok = false;
        channels[i] = text.toInt(&ok);
        // The conversion refuses "", "12x" and "1.5"; the range check then refuses numbers such as
        // -1 and 256, so NamePixelColor gets channels from 0 to 255.
        if (!ok || channels[i] < 0 || channels[i] > 255)
            throw TInputError{Quoted(text) + " is not a colour channel (0 to 255)"};
    }
    const QString name = NamePixelColor(channels[0], channels[1], channels[2]);
    if (line.Json)
        WriteJson(
            out,
            {{"red", channels[0]}, {"green", channels[1]}, {"blue", channels[2]}, {"name", name}});
    else
        WriteText(out, name);
    return ceDone;
}

} // namespace BandwiseCli
