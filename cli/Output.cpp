#include "cli/Output.h"

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "foundation/core/ResistanceText.h"

#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <istream>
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

} // namespace BandwiseCli
