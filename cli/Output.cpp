#include "cli/Output.h"

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "foundation/core/ResistanceText.h"

#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <string>

namespace BandwiseCli {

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

void WriteRows(std::ostream& out, const TRows& rows) {
    qsizetype width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    for (const auto& [label, text] : rows)
        WriteText(out, label.leftJustified(width + 2) + text);
}

double OhmsOfText(const QString& text) {
    const auto typed = ReadResistance(text);
    return typed ? ExactOhms(*typed).ToDouble() : std::nan("");
}

QJsonArray JsonArray(const QStringList& list) {
    QJsonArray array;
    for (const QString& s : list)
        array.append(s);
    return array;
}

namespace {

// Far longer than any marking or band set: a longer line is refused without
// being kept, so any input is read in a small, fixed amount of memory.
constexpr std::streamsize kLongestLine = 1024;

// The next line without its line feed, at most kLongestLine bytes of it:
// `tooLong` tells that more followed, which has been skipped. False at the
// end of the input.
bool ReadLine(std::istream& in, std::string& line, bool& tooLong) {
    line.resize(std::size_t(kLongestLine) + 1);
    in.getline(line.data(), kLongestLine + 1);
    const std::streamsize read = in.gcount();
    tooLong = in.fail() && !in.eof() && read == kLongestLine;
    if (in.fail() && !tooLong) return false; // nothing left
    // The line feed counts as read; a last line may end without one.
    line.resize(std::size_t(in.eof() || tooLong ? read : read - 1));
    if (tooLong) {
        in.clear();
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return true;
}

} // namespace

int RunLines(std::istream& in, std::ostream& out, std::ostream& err, bool json,
             const std::function<void(const QString&)>& one) {
    int failed = 0;
    long number = 0;
    std::string bytes;
    bool tooLong = false;
    while (ReadLine(in, bytes, tooLong)) {
        ++number;
        const QString input = tooLong ? QString() : QString::fromUtf8(bytes).trimmed();
        if (input.isEmpty() && !tooLong) continue;
        try {
            if (tooLong)
                throw TInputError{QStringLiteral("longer than %1 bytes; no marking is that long")
                                      .arg(kLongestLine)};
            one(input);
        } catch (const TInputError& e) {
            ++failed;
            // One write per message: standard error is unbuffered.
            err << std::string(kProgram) + ": line " + std::to_string(number) + ": " +
                       Printable(e.Message).toStdString() + '\n';
            if (json)
                WriteJson(out, {{"input", input}, {"error", e.Message}});
            else // the line as it came, but with nothing that acts on a terminal
                WriteText(out, Printable(input) + QStringLiteral("\tError"));
        }
    }
    return failed > 0 ? ceFailed : ceDone;
}

} // namespace BandwiseCli
