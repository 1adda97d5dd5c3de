#include "cli/Cli.h"

#include "app/core/NumberText.h"
#include "bands/core/BandEncode.h"
#include "bands/core/ESeries.h"
#include "cli/ResistanceText.h"
#include "photo/core/ColorName.h"
#include "seriesparallel/core/Total.h"
#include "smd/core/SmdDecode.h"
#include "smd/core/SmdEncode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A wrong command line (exit 2) and an input that cannot be read (exit 1).
struct TUsageError {
    QString Message;
};
struct TInputError {
    QString Message;
};

const char* const kProgram = "bandwise-cli";

const char* const kShortUsage = "Usage: bandwise-cli [--json] bands|smd|value|total|name "
                                "ARGUMENTS...\nTry 'bandwise-cli --help' for more.\n";

const char* const kHelp = R"(Usage: bandwise-cli [--json] COMMAND ARGUMENTS...
Reads resistor markings in the terminal, with the rules of the Bandwise window.

Commands:
  bands COLOUR...          the value, tolerance, temperature coefficient and
                           nearest E6 to E192 values of 3 to 6 colour bands;
                           colours by name in any letter case (black brown red
                           orange yellow green blue violet gray white gold
                           silver) or by code, 1 (black) to 12 (silver)
  smd CODE [--type TYPE]   the value of an SMD code; TYPE is 3-digit, 4-digit,
                           eia-96 or 2-5-10; without it, every code system in
                           which the code is valid
  value VALUE [--bands 3|4|5|6] [--tolerance PERCENT] [--tempco PPM]
                           the colour bands and SMD codes that mark a value;
                           defaults: 5 % (gold) for 4 bands, 1 % (brown) for 5
                           and 6 bands and for 2,5,10% codes 2 %; 100 ppm/K
                           (brown) for 6 bands
  total VALUE VALUE [--series|--parallel]
                           two resistors in series (the default) or in parallel
  name RED GREEN BLUE      the band colour a pixel of these channels (0 to 255)
                           looks like, or "-"

  'bands -' and 'smd -' read one input per line from standard input and print
  one line for each; a line that cannot be read prints "Error" and its message
  goes to standard error.

Values: 4700, 4.7k, 4k7, 4K7, 4R7, 0R47, 2M2, 1G, 470m, "4.7 kΩ"; m is milli,
k kilo, M mega, G giga; a point or your decimal separator.

Options:
  --json      one JSON object (one per line with '-'): values in ohms as
              numbers, and the texts the window shows
  --help      print this help and exit
  --version   print the version and exit

Exit status: 0 done, 1 an input could not be read, 2 a wrong command line.
)";

// ---------------------------------------------------------------- output

void WriteText(std::ostream& out, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    out.write(bytes.constData(), bytes.size());
    out.put('\n');
}

void WriteJson(std::ostream& out, const QJsonObject& object) {
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    out.write(bytes.constData(), bytes.size());
    out.put('\n');
}

using TRows = std::vector<std::pair<QString, QString>>;

// Labels padded to one column.
void WriteRows(std::ostream& out, const TRows& rows) {
    qsizetype width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    for (const auto& [label, text] : rows)
        WriteText(out, label.leftJustified(width + 2) + text);
}

// The ohms of a text a page shows ("4.7 kΩ", "4.7 mΩ").
double OhmsOfText(const QString& text) {
    const auto typed = ReadResistance(text);
    return typed ? ExactOhms(*typed).ToDouble() : std::nan("");
}

QString Quoted(const QString& text) {
    return '\'' + text + '\'';
}

// ------------------------------------------------------------ suggestions

// Edits (insert, delete, replace, swap two neighbours) from a to b.
int EditDistance(const QString& a, const QString& b) {
    const qsizetype m = a.size(), n = b.size();
    std::vector<std::vector<int>> d(static_cast<size_t>(m + 1), std::vector<int>(n + 1));
    for (qsizetype i = 0; i <= m; ++i)
        d[i][0] = static_cast<int>(i);
    for (qsizetype j = 0; j <= n; ++j)
        d[0][j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= m; ++i) {
        for (qsizetype j = 1; j <= n; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[m][n];
}

// " (did you mean X?)" for the nearest word within two edits, or nothing.
// Each candidate is a spelling and the word it suggests.
QString Suggestion(const QString& typed, const std::vector<std::pair<QString, QString>>& words) {
    const QString word = typed.toLower();
    int best = 3;
    QString suggested;
    for (const auto& [spelling, meaning] : words) {
        const int distance = EditDistance(word, spelling);
        if (distance < best && distance < spelling.size()) {
            best = distance;
            suggested = meaning;
        }
    }
    return suggested.isEmpty() ? QString() : " (did you mean " + suggested + "?)";
}

// ------------------------------------------------------------ command line

struct TCommandSyntax {
    const char* Name;
    std::vector<const char*> ValueOptions; // --type 3-digit or --type=3-digit
    std::vector<const char*> Flags;
};

const std::array<TCommandSyntax, 5> kCommands{{
    {"bands", {}, {}},
    {"smd", {"--type"}, {}},
    {"value", {"--bands", "--tolerance", "--tempco"}, {}},
    {"total", {}, {"--series", "--parallel"}},
    {"name", {}, {}},
}};

struct TCommandLine {
    const TCommandSyntax* Command = nullptr;
    QStringList Arguments;
    std::map<QString, QString> Options; // "" for a flag
    bool Json = false;

    bool Has(const char* option) const { return Options.count(QLatin1String(option)) > 0; }
    QString Option(const char* option) const {
        const auto found = Options.find(QLatin1String(option));
        return found == Options.end() ? QString() : found->second;
    }
};

bool Contains(const std::vector<const char*>& names, const QString& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const char* n) { return name == QLatin1String(n); });
}

TCommandLine ReadCommandLine(QStringList args) {
    TCommandLine line;
    line.Json = args.removeAll(QStringLiteral("--json")) > 0;
    if (args.isEmpty()) throw TUsageError{QStringLiteral("no command given")};
    const QString name = args.takeFirst();
    for (const TCommandSyntax& syntax : kCommands)
        if (name == QLatin1String(syntax.Name)) line.Command = &syntax;
    if (!line.Command) {
        if (name.startsWith('-')) throw TUsageError{"unknown option " + Quoted(name)};
        std::vector<std::pair<QString, QString>> names;
        for (const TCommandSyntax& syntax : kCommands)
            names.emplace_back(QLatin1String(syntax.Name), QLatin1String(syntax.Name));
        throw TUsageError{"unknown command " + Quoted(name) + Suggestion(name, names)};
    }
    const QString command = QLatin1String(line.Command->Name);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!arg.startsWith(QLatin1String("--"))) {
            line.Arguments << arg;
            continue;
        }
        const qsizetype equals = arg.indexOf('=');
        const QString option = equals < 0 ? arg : arg.left(equals);
        if (Contains(line.Command->Flags, option)) {
            if (equals >= 0) throw TUsageError{Quoted(option) + " takes no value"};
            line.Options[option] = QString();
        } else if (Contains(line.Command->ValueOptions, option)) {
            if (equals >= 0) {
                line.Options[option] = arg.mid(equals + 1);
            } else {
                if (i + 1 >= args.size()) throw TUsageError{Quoted(option) + " needs a value"};
                line.Options[option] = args[++i];
            }
        } else {
            throw TUsageError{"unknown option " + Quoted(option) + " for " + command};
        }
    }
    return line;
}

// Reads standard input one line at a time; `one` writes the result of a line
// or throws TInputError, which is written as "Error" (or an error object) in
// its place and reported on `err`. Blank lines are skipped.
int RunLines(std::istream& in, std::ostream& out, std::ostream& err, bool json,
             const std::function<void(const QString&)>& one) {
    int failed = 0;
    long number = 0;
    std::string bytes;
    while (std::getline(in, bytes)) {
        ++number;
        const QString input = QString::fromUtf8(bytes).trimmed();
        if (input.isEmpty()) continue;
        try {
            one(input);
        } catch (const TInputError& e) {
            ++failed;
            // One write per message: standard error is unbuffered.
            err << std::string(kProgram) + ": line " + std::to_string(number) + ": " +
                       e.Message.toStdString() + '\n';
            if (json)
                WriteJson(out, {{"input", input}, {"error", e.Message}});
            else
                WriteText(out, input + QStringLiteral("\tError"));
        }
    }
    return failed > 0 ? ceFailed : ceDone;
}

bool ReadsStandardInput(const TCommandLine& line) {
    return line.Arguments == QStringList{QStringLiteral("-")};
}

TTypedResistance ReadTypedValue(const QString& text) {
    const auto typed = ReadResistance(text);
    if (!typed)
        throw TInputError{Quoted(text) +
                          " is not a resistance (write it as 4700, 4.7k, 4k7 or \"4.7 kΩ\")"};
    return *typed;
}

// ------------------------------------------------------------------ bands

constexpr std::array<const char*, kSeriesCount> kSeriesNames{"E6",  "E12", "E24",
                                                             "E48", "E96", "E192"};

QString SeriesName(TESeries series) {
    return QLatin1String(kSeriesNames[static_cast<size_t>(series)]);
}

TBandColor ReadBandColor(const QString& word) {
    bool isCode = false;
    const int code = word.toInt(&isCode);
    if (isCode) {
        if (code >= bcBlack && code <= bcSilver) return code;
        throw TInputError{"unknown colour code " + Quoted(word) + " (the codes are 1 to 12)"};
    }
    if (const auto color = BandColorFromName(word)) return *color;
    std::vector<std::pair<QString, QString>> names{
        {QStringLiteral("grey"), QStringLiteral("grey")},
        {QStringLiteral("purple"), QStringLiteral("violet")},
        {QStringLiteral("golden"), QStringLiteral("gold")}};
    for (TBandColor c = bcBlack; c <= bcSilver; ++c)
        names.emplace_back(BandColorName(c).toLower(), BandColorName(c).toLower());
    throw TInputError{"unknown colour " + Quoted(word) + Suggestion(word, names)};
}

struct TBandSet {
    int Count = 0;
    std::array<TBandColor, 7> Colors{}; // positions 1..Count, as DecodeBands takes them
};

TBandSet ReadBandSet(const QStringList& words) {
    TBandSet set;
    set.Count = static_cast<int>(words.size());
    const std::vector<TBandRole> layout = BandLayout(set.Count);
    for (int p = 1; p <= set.Count; ++p) {
        const TBandColor color = ReadBandColor(words[p - 1]);
        const TBandRole role = layout[static_cast<size_t>(p - 1)];
        if (!RoleTakesColor(role, color))
            throw TInputError{QStringLiteral("band %1 (%2) cannot be %3; it takes black to white")
                                  .arg(p)
                                  .arg(BandRoleCaption(role), BandColorName(color).toLower())};
        set.Colors[static_cast<size_t>(p)] = color;
    }
    return set;
}

// The fields of the Color Code page for a complete band set.
struct TBandsShown {
    QString Value, Tolerance, TempCoefficient;
    double TolerancePercent;
    int Ppm;
    std::array<QString, kSeriesCount> Series;
};

TBandsShown ShowBands(const TBandSet& set) {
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

QJsonArray JsonArray(const QStringList& list) {
    QJsonArray array;
    for (const QString& s : list)
        array.append(s);
    return array;
}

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

int RunBands(const TCommandLine& line, std::istream& in, std::ostream& out, std::ostream& err) {
    if (ReadsStandardInput(line)) {
        const QRegularExpression separators(QStringLiteral("[\\s,]+"));
        return RunLines(in, out, err, line.Json, [&](const QString& input) {
            const QStringList words = input.split(separators, Qt::SkipEmptyParts);
            if (words.size() < 3 || words.size() > 6)
                throw TInputError{
                    QStringLiteral("%1 colours; a resistor has 3 to 6 bands").arg(words.size())};
            const TBandSet set = ReadBandSet(words);
            const TBandsShown shown = ShowBands(set);
            if (line.Json) {
                QJsonObject object = BandsJson(set, shown);
                object["input"] = input;
                WriteJson(out, object);
                return;
            }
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

struct TCodeSystem {
    int Type;
    const char* Name;                  // as the SMD page's type list shows it
    std::vector<const char*> Spelling; // for --type, in any letter case
};

const std::array<TCodeSystem, 4> kCodeSystems{{
    {sctThreeDigit, "3-digit", {"3-digit", "3"}},
    {sctFourDigit, "4-digit", {"4-digit", "4"}},
    {sctEia96, "EIA-96", {"eia-96", "eia96"}},
    {sctTwoFiveTen, "2,5,10%", {"2-5-10", "2,5,10%", "2,5,10"}},
}};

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
    const QString code = typed.toUpper();
    std::vector<TSmdShown> shown;
    for (const TCodeSystem& system : kCodeSystems) {
        if (only && only != &system) continue;
        if (auto decoded = DecodeSmdCode(system.Type, code))
            shown.push_back({&system, std::move(*decoded)});
    }
    if (shown.empty()) {
        if (only)
            throw TInputError{Quoted(typed) + " is not a valid " + QLatin1String(only->Name) +
                              " code"};
        throw TInputError{Quoted(typed) +
                          " is not a valid code in any system (3-digit, 4-digit, EIA-96, 2,5,10%)"};
    }
    return shown;
}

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

int RunSmd(const TCommandLine& line, std::istream& in, std::ostream& out, std::ostream& err) {
    const TCodeSystem* only = line.Has("--type") ? &ReadCodeSystem(line.Option("--type")) : nullptr;
    if (ReadsStandardInput(line)) {
        return RunLines(in, out, err, line.Json, [&](const QString& code) {
            const std::vector<TSmdShown> shown = DecodeCode(code, only);
            if (line.Json) {
                WriteJson(out, SmdJson(code, shown));
                return;
            }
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

// ------------------------------------------------------------------ value

// digits × 10^exponent; exact for the integers of one decade, and a tie
// between two of them (475.5 between 464 and 487) stays a tie.
long double Scaled(long double digits, int exponent) {
    long double power = 1;
    for (int i = std::abs(exponent); i > 0; --i)
        power *= 10;
    return exponent >= 0 ? digits * power : digits / power;
}

// The value of `series`, in any decade, nearest to `v` among those that
// `expressible` accepts; of two at equal distance the smaller.
std::optional<TDecimal>
NearestExpressible(TESeries series, const TDecimal& v,
                   const std::function<bool(const TDecimal&)>& expressible) {
    const std::span<const int> table = SeriesTable(series);
    const int entryDigits = TDecimal{table.front(), 0}.DigitCount();
    const TDecimal n = v.Normalized();
    // The decade of v, or far below every marking for zero.
    const int home = n.Digits == 0 ? -12 : n.Exponent + n.DigitCount() - entryDigits;
    // Distances are measured in units of 10^home.
    const long double target = Scaled(static_cast<long double>(n.Digits), n.Exponent - home);
    std::optional<TDecimal> best;
    long double bestValue = 0, bestDistance = 0;
    int foundAt = -1;
    // Decades outward from v's own; the one past the first hit may still
    // hold a nearer value (97 is nearer 100 than 91).
    for (int ring = 0; ring <= 40 && (foundAt < 0 || ring <= foundAt + 1); ++ring) {
        for (const int power : {home - ring, home + ring}) {
            for (const int entry : table) {
                const long double value = Scaled(entry, power - home);
                const long double distance = std::fabs(value - target);
                if (best &&
                    (distance > bestDistance || (distance == bestDistance && value >= bestValue)))
                    continue;
                const TDecimal candidate{entry, power};
                if (!expressible(candidate)) continue;
                best = candidate;
                bestValue = value;
                bestDistance = distance;
            }
            if (ring == 0) break;
        }
        if (best && foundAt < 0) foundAt = ring;
    }
    return best;
}

// The series of a tolerance: 20 % E6 ... 1 % E96, finer E192; two-digit
// markings go no further than E24.
TESeries SeriesOfTolerance(double percent, bool twoDigits) {
    TESeries series = percent >= 20   ? esE6
                      : percent >= 10 ? esE12
                      : percent >= 5  ? esE24
                      : percent >= 2  ? esE48
                      : percent >= 1  ? esE96
                                      : esE192;
    return twoDigits ? std::min(series, esE24) : series;
}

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
    QJsonObject Json;
};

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

QJsonObject BandsRowJson(const TBandSet& set, const TBandsShown& shown) {
    return {{"colors", JsonArray(ColorNames(set))},
            {"value", shown.Value},
            {"ohms", OhmsOfText(shown.Value)},
            {"tolerance", shown.Tolerance},
            {"tempco", shown.TempCoefficient}};
}

TMarkingRow BandRow(int count, const TValueRequest& request) {
    const TBandColor tolerance = request.Tolerance.value_or(count == 4 ? bcGold : bcBrown);
    const TBandColor tempCoefficient = request.TempCoefficient.value_or(bcBrown);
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
        row.Json["bands"] = count;
        row.Json["exact"] = true;
        return row;
    }
    const QString reason = FailureText(failure, request.Ohms, QStringLiteral("%1 bands").arg(count),
                                       count >= 5 ? 3 : 2);
    const double percent = count == 3 ? 20 : request.TolerancePercent.value_or(count == 4 ? 5 : 1);
    const TESeries series = SeriesOfTolerance(percent, count <= 4);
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

TMarkingRow SmdRow(const TCodeSystem& system, const TValueRequest& request) {
    const double tolerance = request.TolerancePercent.value_or(2);
    const auto encode = [&](const TDecimal& v) { return EncodeSmdCode(system.Type, v, tolerance); };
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
    std::set<double> values;
    for (TBandColor c = bcBlack; c <= bcSilver; ++c)
        if (RoleTakesColor(TBandRole::Tolerance, c)) {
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
            const std::array<TBandColor, 7> bands{bcNone,  bcBrown, bcBlack, bcBlack,
                                                  bcBlack, bcBrown, c};
            values.insert(DecodeBands(6, bands.data()).TempCoefficient);
        }
    QStringList texts;
    for (const int v : values)
        texts << IntegerText(v);
    return texts.join(QStringLiteral(", "));
}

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
            throw TUsageError{"no tolerance band means " + line.Option("--tolerance") +
                              " %; they mean " + ToleranceChoices() + " %"};
        request.TolerancePercent = *percent;
        if (bandCounts == std::vector<int>{3} && *percent != 20)
            throw TUsageError{QStringLiteral("3 bands have no tolerance band; they mean 20 %")};
    }
    if (line.Has("--tempco")) {
        const QString text = line.Option("--tempco");
        bool ok = false;
        const int ppm = text.trimmed().toInt(&ok);
        if (ok) request.TempCoefficient = TempCoefficientColor(ppm);
        if (!request.TempCoefficient)
            throw TUsageError{"no temperature coefficient band means " + text +
                              " ppm/K; they mean " + TempCoefficientChoices() + " ppm/K"};
        if (bandCounts != std::vector<int>{3, 4, 5, 6} && bandCounts != std::vector<int>{6})
            throw TUsageError{QStringLiteral("only 6 bands carry a temperature coefficient")};
    }
    request.Ohms = ExactOhms(ReadTypedValue(line.Arguments.front()));
    return request;
}

int RunValue(const TCommandLine& line, std::ostream& out) {
    std::vector<int> bandCounts;
    const TValueRequest request = ReadValueRequest(line, bandCounts);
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
    TRows rows{{QStringLiteral("Value"), valueText}};
    for (const auto* list : {&bandRows, &smdRows})
        for (const TMarkingRow& row : *list)
            rows.emplace_back(row.Label, row.Text);
    WriteRows(out, rows);
    return ceDone;
}

// ------------------------------------------------------------------ total

int RunTotal(const TCommandLine& line, std::ostream& out) {
    if (line.Arguments.size() != 2) throw TUsageError{QStringLiteral("total takes two values")};
    if (line.Has("--series") && line.Has("--parallel"))
        throw TUsageError{QStringLiteral("--series and --parallel exclude each other")};
    const bool series = !line.Has("--parallel");
    std::array<double, 2> ohms{};
    for (size_t i = 0; i < 2; ++i) {
        const QString& text = line.Arguments[static_cast<qsizetype>(i)];
        const TTypedResistance typed = ReadTypedValue(text);
        try {
            ohms[i] = ToOhms(typed.Number, typed.Unit);
        } catch (const std::runtime_error&) {
            throw TInputError{Quoted(text) + " is beyond the range of a double"};
        }
    }
    double total = 0;
    try {
        total = CalculateTotal(ohms[0], ohms[1], series);
    } catch (const std::runtime_error&) {
        throw TInputError{QStringLiteral("the total is beyond the range of a double")};
    }
    const QString text = FormatTotalText(total);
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

} // namespace

int RunCli(const QStringList& args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out << kHelp;
        return ceDone;
    }
    if (args.contains(QStringLiteral("--version"))) {
        out << kProgram << ' ' << BANDWISE_VERSION << '\n';
        return ceDone;
    }
    try {
        const TCommandLine line = ReadCommandLine(args);
        const QLatin1String command(line.Command->Name);
        if (command == QLatin1String("bands")) return RunBands(line, in, out, err);
        if (command == QLatin1String("smd")) return RunSmd(line, in, out, err);
        if (command == QLatin1String("value")) return RunValue(line, out);
        if (command == QLatin1String("total")) return RunTotal(line, out);
        return RunName(line, out);
    } catch (const TUsageError& e) {
        err << kProgram << ": " << e.Message.toStdString() << '\n' << kShortUsage;
        return ceUsage;
    } catch (const TInputError& e) {
        err << kProgram << ": " << e.Message.toStdString() << '\n';
        return ceFailed;
    } catch (const std::exception& e) {
        err << kProgram << ": " << e.what() << '\n';
        return ceFailed;
    }
}
