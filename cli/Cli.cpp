#include "cli/Cli.h"

#include "cli/Commands.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <exception>
#include <ostream>

namespace {

// The message on standard error, and with --json also as an object on
// standard output, so that a script reading only the output sees every
// outcome. Written by hand to keep "error" first, as it reads.
int Fail(const QString& message, int code, bool json, std::ostream& out, std::ostream& err) {
    const std::string shown = BandwiseCli::Printable(message).toStdString();
    err << BandwiseCli::kProgram << ": " << shown << '\n';
    if (code == ceUsage) err << BandwiseCli::kShortUsage;
    if (json) {
        // A one-element array is the simplest way to have Qt quote the string.
        const QByteArray quoted =
            QJsonDocument(QJsonArray{QString::fromStdString(shown)}).toJson(QJsonDocument::Compact);
        out << "{\"error\":" << quoted.mid(1, quoted.size() - 2).toStdString()
            << ",\"code\":" << code << "}\n";
    }
    return code;
}

} // namespace

int RunCli(const QStringList& args, std::istream& in, std::ostream& out, std::ostream& err) {
    using namespace BandwiseCli;
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out << kHelp;
        return ceDone;
    }
    if (args.contains(QStringLiteral("--version"))) {
        out << kProgram << ' ' << BANDWISE_VERSION << '\n';
        return ceDone;
    }
    // Known before the command line is read, so that its own errors follow it.
    const bool json = args.contains(QStringLiteral("--json"));
    try {
        const TCommandLine line = ReadCommandLine(args);
        const QLatin1String command(line.Command->Name);
        if (command == QLatin1String("bands")) return RunBands(line, in, out, err);
        if (command == QLatin1String("smd")) return RunSmd(line, in, out, err);
        if (command == QLatin1String("value")) return RunValue(line, out);
        if (command == QLatin1String("total")) return RunTotal(line, out);
        if (command == QLatin1String("combine")) return RunCombine(line, out);
        if (command == QLatin1String("divider")) return RunDivider(line, out);
        if (command == QLatin1String("photo")) return RunPhoto(line, out);
        return RunName(line, out);
    } catch (const TUsageError& e) {
        return Fail(e.Message, ceUsage, json, out, err);
    } catch (const TInputError& e) {
        return Fail(e.Message, ceFailed, json, out, err);
    } catch (const std::exception& e) {
        return Fail(QString::fromUtf8(e.what()), ceFailed, json, out, err);
    }
}
