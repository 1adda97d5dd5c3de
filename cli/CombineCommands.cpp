// Which parts make a value: `combine` finds networks of one to four parts,
// `divider` pairs of legs for a voltage ratio.
#include "cli/Cli.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "foundation/core/NumberText.h"
#include "seriesparallel/core/Combine.h"
#include "seriesparallel/core/Divider.h"
#include "seriesparallel/core/StockFile.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>

namespace BandwiseCli {

namespace {

// The highest --top that both commands accept.
constexpr int kMaxTop = 1000;

// Turns the range failure of ToOhms into an input error that quotes the text. It does not look at
// the sign or size of the result, so callers that need a positive or bounded value must test it
// themselves.
double ReadOhms(const QString& text) {
    const TTypedResistance typed = ReadTypedValue(text);
    double ohms = 0;
    try {
        ohms = ToOhms(typed.Number, typed.Unit);
    } catch (const std::runtime_error&) {
        throw TInputError{Quoted(text) + " is beyond the range of a double"};
    }
    return ohms;
}

// A whole number in [low, high] for `option`, or a usage error.
int ReadCount(const TCommandLine& line, const char* option, int fallback, int low, int high) {
    // The fallback is returned as it is, without the range check below, so callers must pass one
    // that lies within low and high.
    if (!line.Has(option)) return fallback;
    bool ok = false;
    const int n = line.Option(option).toInt(&ok);
    if (!ok || n < low || n > high)
        throw TUsageError{QLatin1String(option) + " takes a whole number from " + IntegerText(low) +
                          " to " + IntegerText(high)};
    return n;
}

// A number such as 5, 3.3 or 12V.
double ReadNumberOption(const TCommandLine& line, const char* option, const QString& what) {
    QString text = line.Option(option).trimmed();
    // Only a voltage may carry a unit, and only one letter is cut: "12V" is read as 12, while a V
    // after a ratio or a tolerance stays in the text. The wording of `what` therefore matters
    // beyond the error message.
    if (what == QLatin1String("voltage") && text.endsWith('V', Qt::CaseInsensitive)) text.chop(1);
    const auto number = ReadNumberText(text);
    // Infinity and NaN are refused here, so the range tests in the callers can compare plain
    // finite numbers.
    if (!number || !std::isfinite(*number))
        throw TInputError{Quoted(line.Option(option)) + " is not a " + what + " (" +
                          QLatin1String(option) + ")"};
    return *number;
}

// "1 mΩ to 1000 GΩ".
QString RangeText(const TBounds& bounds) {
    return FormatTotalText(bounds.Low) + " to " + FormatTotalText(bounds.High);
}

// The resistance of `text`, which must lie within `bounds`; `name` says
// what the text is, `what` what the bounds are.
double ReadOhmsWithin(const QString& text, const TBounds& bounds, const QString& name,
                      const QString& what) {
    // Bounds are compared in ohms after the unit is applied, so the same resistance passes or
    // fails alike however it was typed.
    const double ohms = ReadOhms(text);
    if (!bounds.Holds(ohms))
        throw TInputError{name + ' ' + Quoted(text) + " is beyond " + what + " (" +
                          RangeText(bounds) + ")"};
    return ohms;
}

// "1 µV".
QString VoltsText(double volts) {
    // Written for the ends of the allowed voltages, which lie far apart: below 1 mV the number is
    // scaled to microvolts, from 1000 V to megavolts, so 1e6 gives "1 MV". Volts() below, used for
    // results, keeps to plain volts.
    if (volts < 1e-3) return FormatGeneral(volts * 1e6, 5) + QStringLiteral(" µV");
    if (volts >= 1e3) return FormatGeneral(volts * 1e-6, 5) + QStringLiteral(" MV");
    return FormatGeneral(volts, 5) + QStringLiteral(" V");
}

// The voltage of `option`, within the divider's voltages.
double ReadVolts(const TCommandLine& line, const char* option) {
    const double volts = ReadNumberOption(line, option, QStringLiteral("voltage"));
    if (!kDividerVolts.Holds(volts))
        throw TInputError{QLatin1String(option) + " must lie between " +
                          VoltsText(kDividerVolts.Low) + " and " + VoltsText(kDividerVolts.High)};
    return volts;
}

// Reads the whole stock file or throws: a file error, one bad line or an empty list each end the
// command with an input error. ReadValueSet can thus rely on at least one value before its own
// filters run.
std::vector<double> ReadStock(const QString& path) {
    TStockList stock;
    try {
        stock = ReadStockFile(path);
    } catch (const TStockFileError& e) {
        throw TInputError{QuotedName(path) + ": " + QString::fromUtf8(e.what())};
    }
    // A BadLine above 0 marks the line that could not be used. It is tested before the empty list,
    // so that the message names the line at fault instead of saying that the file holds no values.
    if (stock.BadLine > 0)
        throw TInputError{path + ':' + IntegerText(stock.BadLine) + ": " + Quoted(stock.BadText) +
                          (stock.BadIsBeyondParts
                               ? " is beyond the values of parts (" + RangeText(kPartOhms) + ")"
                               : QStringLiteral(" is not a resistance"))};
    if (stock.Values.empty()) throw TInputError{QuotedName(path) + ": holds no values"};
    return stock.Values;
}

// A series number just off one (E25, E190) suggests that one; a number
// between two series (E7) suggests none, however alike it is spelt.
QString SeriesSuggestion(const QString& name) {
    // Names of the form E plus digits are compared as numbers, the rest by spelling. Six digits at
    // most are taken; a longer number falls through to the spelling comparison.
    static const QRegularExpression numbered(QStringLiteral("^[eE]([0-9]{1,6})$"));
    const QRegularExpressionMatch match = numbered.match(name.trimmed());
    if (!match.hasMatch()) {
        // Each series is offered in lower case for the comparison, paired with its proper name for
        // the message.
        std::vector<std::pair<QString, QString>> names;
        for (const TFinderSeriesInfo& info : kFinderSeries)
            names.emplace_back(QString::fromLatin1(info.Name).toLower(), QLatin1String(info.Name));
        return Suggestion(name, names);
    }
    const double typed = match.captured(1).toDouble();
    for (const TFinderSeriesInfo& info : kFinderSeries) {
        // Name + 1 skips the letter E. E25 gives 25 / 24 = 1.04 and suggests E24; E7 gives 7 / 6 =
        // 1.17 and 7 / 12 = 0.58, both outside the limits, so it suggests nothing.
        const double ratio = typed / QByteArray(info.Name + 1).toDouble();
        if (ratio > 1 / 1.1 && ratio < 1.1)
            return QStringLiteral(" (did you mean ") + QLatin1String(info.Name) + "?)";
    }
    return {};
}

// What the finder may choose from. Name goes into the heading and the JSON "values" field, and the
// tolerance is handed on to the search request.
struct TValueSet {
    std::vector<double> Values;
    QString Name; // "E24" or the stock file
    double TolerancePercent;
};

// The values that --series or --stock, --min, --max and --exclude choose,
// and the tolerance of their parts.
TValueSet ReadValueSet(const TCommandLine& line) {
    // The steps run in a fixed order: take the values from one source, remove the excluded ones,
    // let --tolerance replace the source's default, and only then check that the count is neither
    // zero nor too large.
    if (line.Has("--series") && line.Has("--stock"))
        throw TUsageError{QStringLiteral("--series and --stock exclude each other")};
    const auto limit = [&](const char* option, double fallback) {
        if (!line.Has(option)) return fallback;
        const QString text = line.Option(option);
        // 0 and negative values are no range at all, as said below.
        if (!(ReadOhms(text) > 0)) return 0.0;
        return ReadOhmsWithin(text, kPartOhms, QLatin1String(option),
                              QStringLiteral("the values of parts"));
    };
    // Without options the range is 1 Ω to 10 MΩ. A single option is paired with the other default,
    // so --min 20M alone is refused, as 2e7 is above 1e7.
    const double min = limit("--min", 1), max = limit("--max", 1e7);
    if (!(min > 0) || max < min)
        throw TInputError{QStringLiteral("the range --min to --max holds no resistance")};
    TValueSet set;
    if (line.Has("--stock")) {
        set.Name = line.Option("--stock");
        set.Values = ReadStock(set.Name);
        // The default range is not applied to a stock file, so a 0.1 Ω part in it stays. Once
        // either option is given both ends count: --min 10 alone also drops stock above 10 MΩ.
        if (line.Has("--min") || line.Has("--max"))
            std::erase_if(set.Values, [&](double v) { return v < min || v > max; });
        // The stock list supplies values but no tolerance here, so 5 % stands in until --tolerance
        // says otherwise.
        set.TolerancePercent = 5;
    } else {
        const QString name = line.Has("--series") ? line.Option("--series") : QStringLiteral("E24");
        const auto series = FinderSeriesNamed(name);
        if (!series)
            throw TUsageError{"unknown series " + Quoted(name) + SeriesSuggestion(name) +
                              " (E3, E6, E12, E24, E48, E96 or E192)"};
        set.Values = SeriesValues(*series, min, max);
        // The name comes from the series table rather than from the command line, so the output
        // shows its usual spelling.
        set.Name = QLatin1String(SeriesInfo(*series).Name);
        set.TolerancePercent = SeriesInfo(*series).TolerancePercent;
    }
    if (line.Has("--exclude")) {
        std::vector<double> excluded;
        // Empty pieces are skipped, so a doubled or trailing comma does no harm. The values are
        // not held to the range of parts.
        for (const QString& text : line.Option("--exclude").split(',', Qt::SkipEmptyParts))
            excluded.push_back(ReadOhms(text));
        set.Values = WithoutValues(std::move(set.Values), excluded);
    }
    if (line.Has("--tolerance")) {
        const double t = ReadNumberOption(line, "--tolerance", QStringLiteral("tolerance"));
        // Zero is allowed and means exact parts. At 100 % the low end of a part would reach 0 Ω,
        // so that limit itself is excluded.
        if (t < 0 || t >= 100)
            throw TInputError{Quoted(line.Option("--tolerance")) +
                              " is no tolerance (0 to under 100 %)"};
        set.TolerancePercent = t;
    }
    // Tested after the filters, since the range and --exclude can each remove the last value.
    if (set.Values.empty()) throw TInputError{QStringLiteral("no values are left to choose from")};
    if (set.Values.size() > kMaxFinderValues)
        throw TInputError{"too many values (" + IntegerText(static_cast<int>(set.Values.size())) +
                          "); narrow --min and --max to at most " +
                          IntegerText(static_cast<int>(kMaxFinderValues))};
    return set;
}

QString Ohms(double ohms) {
    return FormatTotalText(ohms);
}

// Adds a plus sign to positive errors so that the direction shows; negative ones bring their own
// minus and zero has no sign.
QString Percent(double percent) {
    const QString text = FormatGeneral(percent, 4) + QStringLiteral(" %");
    return percent > 0 ? '+' + text : text;
}

QString Volts(double volts) {
    return FormatGeneral(volts, 5) + QStringLiteral(" V");
}

// Picks the unit by size: 0.0025 gives "2.5 mA". Anything below 1 mA is shown in microamperes,
// however small.
QString Amperes(double amperes) {
    if (amperes >= 1) return FormatGeneral(amperes, 4) + QStringLiteral(" A");
    if (amperes >= 1e-3) return FormatGeneral(amperes * 1e3, 4) + QStringLiteral(" mA");
    return FormatGeneral(amperes * 1e6, 4) + QStringLiteral(" µA");
}

QJsonArray NumberArray(const std::vector<double>& values) {
    QJsonArray array;
    for (const double v : values)
        array.append(v);
    return array;
}

// Columns padded to their widest cell, two spaces apart.
void WriteTable(std::ostream& out, const std::vector<QStringList>& rows) {
    // The first pass finds the widths and the second writes, because a later row may hold the
    // widest cell.
    std::vector<qsizetype> widths;
    for (const QStringList& row : rows)
        for (qsizetype i = 0; i < row.size(); ++i) {
            // Columns are added as they are met, so rows need not have equal numbers of cells.
            if (static_cast<size_t>(i) >= widths.size()) widths.push_back(0);
            widths[i] = std::max(widths[i], row[i].size());
        }
    for (const QStringList& row : rows) {
        QString text;
        // The last cell of a row is not padded, which keeps trailing blanks out of the output.
        for (qsizetype i = 0; i < row.size(); ++i)
            text += i + 1 < row.size() ? row[i].leftJustified(widths[i] + 2) : row[i];
        WriteText(out, text);
    }
}

} // namespace

// Checks the argument and options, builds the value set, searches, and then writes either JSON or
// a table. Input errors leave as exceptions before anything is written to `out`.
int RunCombine(const TCommandLine& line, std::ostream& out) {
    if (line.Arguments.size() != 1)
        throw TUsageError{QStringLiteral("combine takes one value, the target")};
    TFindRequest request;
    request.MaxParts = ReadCount(line, "--parts", 2, 1, 4);
    request.Top = ReadCount(line, "--top", 10, 1, kMaxTop);
    // Tested apart from the range check below so that zero and negative targets get a plainer
    // message; the text is therefore read twice.
    if (!(ReadOhms(line.Arguments.front()) > 0))
        throw TInputError{QStringLiteral("the target must be above 0 Ω")};
    request.Target =
        ReadOhmsWithin(line.Arguments.front(), kTargetOhms, QStringLiteral("the target"),
                       QStringLiteral("what the finder searches for"));
    const TValueSet set = ReadValueSet(line);
    // Taken from the set and not from the option, so that a series' own tolerance applies when
    // --tolerance is absent.
    request.TolerancePercent = set.TolerancePercent;
    const std::vector<TCombination> results = FindCombinations(TPartTable(set.Values), request);

    if (line.Json) {
        QJsonArray array;
        // Both "ohms" and "total" hold the resistance, the first as a number for scripts and the
        // second as display text.
        for (const TCombination& c : results)
            array.append(QJsonObject{{"ohms", c.Ohms},
                                     {"errorPercent", c.ErrorPercent},
                                     {"parts", NumberArray(c.Network.PartValues())},
                                     {"formula", c.Network.Formula(DecimalSeparator())},
                                     {"total", Ohms(c.Ohms)},
                                     {"worstCase", NumberArray({c.Low, c.High})},
                                     {"coversTarget", c.CoversTarget}});
        WriteJson(out, {{"target", request.Target},
                        {"values", set.Name},
                        {"tolerancePercent", set.TolerancePercent},
                        {"results", array}});
        return ceDone;
    }
    WriteText(out,
              "Target " + Ohms(request.Target) + ", " + set.Name + ", up to " +
                  IntegerText(request.MaxParts) +
                  (request.MaxParts == 1 ? QStringLiteral(" part") : QStringLiteral(" parts")) +
                  ", worst case at " + FormatGeneral(set.TolerancePercent, 4) + " %");
    std::vector<QStringList> rows;
    for (const TCombination& c : results)
        rows.push_back({c.Network.Formula(DecimalSeparator()), Ohms(c.Ohms),
                        Percent(c.ErrorPercent),
                        Ohms(c.Low) + " to " + Ohms(c.High) +
                            (c.CoversTarget ? QStringLiteral(", covers the target") : QString())});
    WriteTable(out, rows);
    return ceDone;
}

// Works like RunCombine, but first reduces --vout or --ratio to the one ratio that the search
// uses.
int RunDivider(const TCommandLine& line, std::ostream& out) {
    if (!line.Arguments.isEmpty())
        throw TUsageError{"divider takes options only, not " + Quoted(line.Arguments.front())};
    if (!line.Has("--vin")) throw TUsageError{QStringLiteral("divider needs --vin")};
    // Equal answers mean that both options were given or neither, and both cases are refused.
    if (line.Has("--vout") == line.Has("--ratio"))
        throw TUsageError{QStringLiteral("divider needs one of --vout and --ratio")};
    TDividerRequest request;
    request.PartsPerLeg = ReadCount(line, "--parts-per-leg", 1, 1, 2);
    request.Top = ReadCount(line, "--top", 10, 1, kMaxTop);
    // Needed with --ratio too, since the results also report an output voltage and a current.
    request.Vin = ReadVolts(line, "--vin");
    if (line.Has("--vout")) {
        const double vout = ReadNumberOption(line, "--vout", QStringLiteral("voltage"));
        // Both ends are excluded, which keeps the ratio strictly between 0 and 1. This check comes
        // before ReadVolts, so a negative value is told about --vin and not about the allowed
        // voltages.
        if (!(vout > 0 && vout < request.Vin))
            throw TInputError{QStringLiteral("--vout must lie between 0 V and --vin")};
        // For example, --vin 12 and --vout 3.3 give a ratio of 0.275.
        request.Ratio = ReadVolts(line, "--vout") / request.Vin;
    } else {
        request.Ratio = ReadNumberOption(line, "--ratio", QStringLiteral("number"));
        if (!(request.Ratio > 0 && request.Ratio < 1))
            throw TInputError{QStringLiteral("--ratio must lie between 0 and 1")};
    }
    if (line.Has("--total-min") || line.Has("--total-max")) {
        // A missing end is left open, as 0 or as the largest double. With neither option the
        // request keeps its own defaults.
        request.TotalMin = line.Has("--total-min") ? ReadOhms(line.Option("--total-min")) : 0;
        request.TotalMax = line.Has("--total-max") ? ReadOhms(line.Option("--total-max"))
                                                   : std::numeric_limits<double>::max();
        // The second test catches --total-max 0, where both ends are 0 and the first test passes.
        if (request.TotalMax < request.TotalMin || !(request.TotalMax > 0))
            throw TInputError{QStringLiteral("the range --total-min to --total-max is empty")};
    }
    const TValueSet set = ReadValueSet(line);
    request.TolerancePercent = set.TolerancePercent;
    const std::vector<TDivider> results = FindDividers(TPartTable(set.Values), request);
    // Only a total range leaves nothing; an empty table would read as an answer.
    if (results.empty())
        throw TInputError{QStringLiteral(
            "no divider of these parts has a total within --total-min to --total-max")};

    const QChar separator = DecimalSeparator();
    if (line.Json) {
        // Both legs share this shape, so scripts can read r1 and r2 in the same way.
        const auto leg = [&](const TNetwork& n) {
            return QJsonObject{{"ohms", n.Ohms},
                               {"parts", NumberArray(n.PartValues())},
                               {"formula", n.Formula(separator)}};
        };
        QJsonArray array;
        for (const TDivider& d : results)
            array.append(QJsonObject{{"r1", leg(d.R1)},
                                     {"r2", leg(d.R2)},
                                     {"ratio", d.Ratio},
                                     {"errorPercent", d.ErrorPercent},
                                     {"vout", d.Vout},
                                     {"current", d.Current},
                                     {"voutWorstCase", NumberArray({d.VoutLow, d.VoutHigh})}});
        WriteJson(out, {{"ratio", request.Ratio},
                        {"vin", request.Vin},
                        {"values", set.Name},
                        {"tolerancePercent", set.TolerancePercent},
                        {"results", array}});
        return ceDone;
    }
    WriteText(out, "Ratio " + FormatGeneral(request.Ratio, 6) + " of " + Volts(request.Vin) + ", " +
                       set.Name + ", worst case at " + FormatGeneral(set.TolerancePercent, 4) +
                       " %");
    // The headings are an ordinary first row, so WriteTable counts them when it sets the column
    // widths.
    std::vector<QStringList> rows{
        {"R1 (top)", "R2 (bottom)", "Ratio", "Error", "Vout", "Vout worst case", "Current"}};
    for (const TDivider& d : results)
        rows.push_back({d.R1.Formula(separator), d.R2.Formula(separator), FormatGeneral(d.Ratio, 6),
                        Percent(d.ErrorPercent), Volts(d.Vout),
                        Volts(d.VoutLow) + " to " + Volts(d.VoutHigh), Amperes(d.Current)});
    WriteTable(out, rows);
    return ceDone;
}

} // namespace BandwiseCli
