#include "cli/Cli.h"

#include "cli/Commands.h"

#include <exception>
#include <ostream>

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
        err << kProgram << ": " << Printable(e.Message).toStdString() << '\n' << kShortUsage;
        return ceUsage;
    } catch (const TInputError& e) {
        err << kProgram << ": " << Printable(e.Message).toStdString() << '\n';
        return ceFailed;
    } catch (const std::exception& e) {
        err << kProgram << ": " << Printable(QString::fromUtf8(e.what())).toStdString() << '\n';
        return ceFailed;
    }
}
