#pragma once
// bandwise-cli's command line: the commands and their options, the usage
// texts, the two ways a run fails and the spelling suggestions in messages.

#include "foundation/core/ResistanceText.h"
#include "seriesparallel/core/Total.h"

#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace BandwiseCli {

// A wrong command line (exit 2) and an input that cannot be read (exit 1).
struct TUsageError {
    QString Message;
};
struct TInputError {
    QString Message;
};

inline constexpr const char* kProgram = "bandwise-cli";

extern const char* const kShortUsage;
extern const char* const kHelp;

struct TCommandSyntax {
    const char* Name;
    std::vector<const char*> ValueOptions; // --type 3-digit or --type=3-digit
    std::vector<const char*> Flags;
};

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

// The command, its arguments and options, and --json; throws TUsageError.
TCommandLine ReadCommandLine(QStringList args);

// Whether the one argument is "-": the inputs come from standard input.
bool ReadsStandardInput(const TCommandLine& line);

// A typed resistance, or TInputError naming the forms it may take, or saying
// that it lies beyond the range of a double.
TTypedResistance ReadTypedValue(const QString& text);

// Input as a message shows it: its control characters written as escapes
// (\x1b, \u202e), so that no input moves the cursor, clears or retitles the
// terminal, and at most kLongestShown characters of it, then "…".
inline constexpr qsizetype kLongestShown = 60;
QString Shown(const QString& text);
// The same in quotes: 'abc'.
QString Quoted(const QString& text);
// A file's name in quotes, escaped but whole: the system bounds its length,
// and a name cut short would not find the file.
QString QuotedName(const QString& path);
// A whole message with its control characters escaped, as it is printed: a
// last guard for input that reached it unquoted (a file's name).
QString Printable(const QString& text);

// " (did you mean X?)" for the nearest word within two edits, or nothing.
// Each candidate is a spelling and the word it suggests.
QString Suggestion(const QString& typed, const std::vector<std::pair<QString, QString>>& words);

} // namespace BandwiseCli
