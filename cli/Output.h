#pragma once
// What bandwise-cli writes: lines of UTF-8 text, compact JSON objects, rows
// of labelled fields, and the loop over the lines of standard input.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <iosfwd>
#include <utility>
#include <vector>

namespace BandwiseCli {

void WriteText(std::ostream& out, const QString& text);
void WriteJson(std::ostream& out, const QJsonObject& object);

using TRows = std::vector<std::pair<QString, QString>>;

// Labels padded to one column.
void WriteRows(std::ostream& out, const TRows& rows);

// The ohms of a text a page shows ("4.7 kΩ", "4.7 mΩ").
double OhmsOfText(const QString& text);

QJsonArray JsonArray(const QStringList& list);

// Reads standard input one line at a time; `one` writes the result of a line
// or throws TInputError, which is written as "Error" (or an error object) in
// its place and reported on `err`. Blank lines are skipped.
int RunLines(std::istream& in, std::ostream& out, std::ostream& err, bool json,
             const std::function<void(const QString&)>& one);

} // namespace BandwiseCli
