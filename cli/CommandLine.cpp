/*
 * Turns the program's words into a TCommandLine and provides the message helpers that the commands
 * share. ReadCommandLine takes out --json, finds the command in kCommands and sorts the remaining
 * words into arguments, flags and options with values, as that table entry allows. It checks
 * option names and the presence of values, not what a value means; a resistance is checked later
 * by ReadTypedValue. Both report failure by throwing, with the typed text passed through Quoted.
 * Escaped does the work behind Shown, Quoted, QuotedName and Printable, and Suggestion uses
 * EditDistance to propose a near spelling.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace BandwiseCli {

const char* const kShortUsage =
    "Usage: bandwise-cli [--json] bands|smd|value|total|combine|"
    "divider|name|photo ARGUMENTS...\nTry 'bandwise-cli --help' for more.\n";

// Text only: what is accepted is decided by kCommands and the command code, so a new option or
// default has to be changed in both places.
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
                           and 6 bands and for 2,5,10% codes 2 %; 100 ppm/k
                           (brown) for 6 bands
  total VALUE VALUE [--series|--parallel]
                           two resistors in series (the default) or in parallel
  combine VALUE [--series E24] [--parts N] [--min VALUE] [--max VALUE]
          [--stock FILE] [--exclude VALUE,...] [--tolerance PERCENT] [--top K]
                           the best networks of 1 to N parts (default 2, at
                           most 4) in series and parallel that make a value,
                           from a series E3 ... E192 between --min and --max
                           (default 1 ohm to 10 megohms) or from a stock file
                           (one value per line, # comments); each with its
                           error and its range when the parts sit at the edge
                           of their tolerance (the series' own, or 5 % for
                           stock); the top K (default 10), best first
  divider --vin V (--vout V | --ratio R) [--total-min VALUE] [--total-max VALUE]
          [--series E24] [--parts-per-leg 1|2] [--top K]
                           the best voltage dividers: R1 (top) and R2
                           (bottom) of one or two parts each, with the ratio,
                           its error, Vout and its worst case, and the current;
                           --min, --max, --stock, --exclude and --tolerance
                           as for combine
  name RED GREEN BLUE      the band colour a pixel of these channels (0 to 255)
                           looks like, or "-"
  photo FILE [--line X1,Y1,X2,Y2] [--annotate OUT]
                           the colour bands read off a photo of a resistor
                           (JPEG or BMP), at most five readings, best first,
                           with their confidence; --line reads along a line
                           from one end of the body to the other instead of
                           finding the body; --annotate writes the photo with
                           the body and the bands found drawn on it (JPEG when
                           OUT ends in .jpg, BMP otherwise) to a new file or
                           over a file, never over the photo itself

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

namespace {

// Edits (insert, delete, replace, swap two neighbours) from a to b.
int EditDistance(const QString& a, const QString& b) {
    const qsizetype m = a.size(), n = b.size();
    // d[i][j] is the least number of edits that turn the first i characters of a into the first j
    // of b. The extra row and column stand for the empty prefix, so empty words need no special
    // case.
    std::vector<std::vector<int>> d(static_cast<size_t>(m + 1), std::vector<int>(n + 1));
    for (qsizetype i = 0; i <= m; ++i)
        d[i][0] = static_cast<int>(i);
    for (qsizetype j = 0; j <= n; ++j)
        d[0][j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= m; ++i) {
        for (qsizetype j = 1; j <= n; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // A swap of neighbours counts as one edit instead of two replacements. For "balck" and
            // "black" at i = j = 3, "al" faces "la", so the cell becomes d[1][1] + 1 = 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[m][n];
}

// Each entry holds the name, the options that take a value and the flags. The same word may differ
// by command: --series is a flag of total but takes a value in combine. TCommandLine::Command
// points into this table, which lives as long as the program.
const std::array<TCommandSyntax, 8> kCommands{{
    {"bands", {}, {}},
    {"smd", {"--type"}, {}},
    {"value", {"--bands", "--tolerance", "--tempco"}, {}},
    {"total", {}, {"--series", "--parallel"}},
    {"combine",
     {"--series", "--parts", "--min", "--max", "--stock", "--exclude", "--tolerance", "--top"},
     {}},
    {"divider",
     {"--vin", "--vout", "--ratio", "--total-min", "--total-max", "--series", "--parts-per-leg",
      "--top", "--min", "--max", "--stock", "--exclude", "--tolerance"},
     {}},
    {"name", {}, {}},
    {"photo", {"--line", "--annotate"}, {}},
}};

bool Contains(const std::vector<const char*>& names, const QString& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const char* n) { return name == QLatin1String(n); });
}

} // namespace

namespace {

// Characters that act on a terminal or on the order of the text around them
// rather than show: C0 and C1 controls, DEL, format characters (direction
// overrides) and the Unicode line and paragraph separators.
bool Acts(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// At most `longest` characters of the text (all when negative), each that
// acts written as an escape.
QString Escaped(const QString& text, qsizetype longest) {
    QString shown;
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++count) {
        // Tested before a character is added, so a text of exactly `longest` characters is shown
        // whole, without the ellipsis. An escape counts as one character, however wide it prints.
        if (longest >= 0 && count == longest) return shown + QStringLiteral("…");
        // A surrogate pair is one character in two UTF-16 units; it is classified and copied as a
        // whole. A lone surrogate is handled as a single unit.
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qsizetype width = pair ? 2 : 1;
        const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        const auto code = static_cast<unsigned>(c);
        if (!Acts(c))
            shown += QStringView(text).mid(i, width);
        else if (c < 0x100)
            shown += QStringLiteral("\\x%1").arg(code, 2, 16, QChar('0'));
        else if (c < 0x10000)
            shown += QStringLiteral("\\u%1").arg(code, 4, 16, QChar('0'));
        else
            shown += QStringLiteral("\\U%1").arg(code, 8, 16, QChar('0'));
        i += width;
    }
    return shown;
}

} // namespace

QString Shown(const QString& text) {
    return Escaped(text, kLongestShown);
}

QString Quoted(const QString& text) {
    return '\'' + Shown(text) + '\'';
}

QString QuotedName(const QString& path) {
    return '\'' + Printable(path) + '\'';
}

QString Printable(const QString& text) {
    return Escaped(text, -1);
}

QString Suggestion(const QString& typed, const std::vector<std::pair<QString, QString>>& words) {
    // Only the typed word is lowered, so the spellings passed in have to be lower case to match.
    const QString word = typed.toLower();
    // One more than the two edits allowed. It shrinks with each closer word, and as the comparison
    // is strict, the earlier of two equally near words wins.
    int best = 3;
    QString suggested;
    for (const auto& [spelling, meaning] : words) {
        // Words whose lengths differ by three or more are three edits apart
        // at least: only short words are ever compared.
        if (std::abs(word.size() - spelling.size()) >= best) continue;
        const int distance = EditDistance(word, spelling);
        // The second condition keeps out a spelling of one or two letters that would match only by
        // having each of its letters edited.
        if (distance < best && distance < spelling.size()) {
            best = distance;
            suggested = meaning;
        }
    }
    return suggested.isEmpty() ? QString() : " (did you mean " + suggested + "?)";
}

TCommandLine ReadCommandLine(QStringList args) {
    TCommandLine line;
    // Removed before the rest is read, so --json may stand before or after the command, and as a
    // separate word it cannot be taken for an option's value.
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
        // Only two dashes make an option. A single "-" stays an argument for ReadsStandardInput,
        // and "-5" stays one so that ReadTypedValue can say why it is refused.
        if (!arg.startsWith(QLatin1String("--"))) {
            line.Arguments << arg;
            continue;
        }
        // Split at the first '=' only: --annotate=a=b.bmp gives the value "a=b.bmp".
        const qsizetype equals = arg.indexOf('=');
        const QString option = equals < 0 ? arg : arg.left(equals);
        if (Contains(line.Command->Flags, option)) {
            if (equals >= 0) throw TUsageError{Quoted(option) + " takes no value"};
            // Presence of the key is what counts for a flag, so callers ask Has; Option returns
            // the same empty string for a flag and for an absent option.
            line.Options[option] = QString();
        } else if (Contains(line.Command->ValueOptions, option)) {
            if (equals >= 0) {
                line.Options[option] = arg.mid(equals + 1);
            } else {
                if (i + 1 >= args.size()) throw TUsageError{Quoted(option) + " needs a value"};
                // The next word is taken whatever it looks like, even with leading dashes, and the
                // increment keeps it from being read again. When an option is repeated, the last
                // value stays.
                line.Options[option] = args[++i];
            }
        } else {
            throw TUsageError{"unknown option " + Quoted(option) + " for " + command};
        }
    }
    return line;
}

bool ReadsStandardInput(const TCommandLine& line) {
    return line.Arguments == QStringList{QStringLiteral("-")};
}

TTypedResistance ReadTypedValue(const QString& text) {
    const TInputError beyond{Quoted(text) + " is beyond the range of a double"};
    const auto typed = ReadResistance(text);
    if (!typed && ResistanceBeyondDouble(text)) throw beyond;
    // "-5" is a resistance, only not one a part has.
    if (!typed && text.trimmed().startsWith('-') && ReadResistance(text.trimmed().mid(1)))
        throw TInputError{Quoted(text) + " is not a positive resistance"};
    if (!typed)
        throw TInputError{Quoted(text) +
                          " is not a resistance (write it as 4700, 4.7k, 4k7 or \"4.7 kΩ\")"};
    // In ohms, as a double and as the decimal the markings are made from
    // (which keeps 15 digits and may round up past the largest double).
    try {
        // Called only for its exception; the result is dropped, since callers receive the number
        // and unit as typed.
        ToOhms(typed->Number, typed->Unit);
    } catch (const std::runtime_error&) {
        throw beyond;
    }
    // Needed although ToOhms succeeded: 1.7976931348623157e308 fits a double, but at 15 digits it
    // becomes 1.79769313486232e308, which does not.
    if (!std::isfinite(ExactOhms(*typed).ToDouble())) throw beyond;
    return *typed;
}

} // namespace BandwiseCli
