/*
 * Turns dropped or pasted data into the path of one local JPEG or BMP file, or nothing. The
 * address list or GNOME's own text format is reduced to a list of addresses, and one check judges
 * both. Only the name is checked; the file is not opened.
 */
#include "photo/PictureTransfer.h"

#include <QFileInfo>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace {

std::optional<QString> PictureFile(const QList<QUrl>& urls) {
    if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
    const QString path = urls.front().toLocalFile();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg") &&
        suffix != QLatin1String("bmp"))
        return std::nullopt;
    return path;
}

} // namespace

std::optional<QString> PictureFileIn(const QMimeData& data) {
    // An address list settles the answer: when it is refused, the GNOME format is not tried.
    if (data.hasUrls()) return PictureFile(data.urls());
    // GNOME's file manager copies "copy" or "cut", then the files' addresses.
    const QString gnome = QStringLiteral("x-special/gnome-copied-files");
    if (data.hasFormat(gnome)) {
        QStringList lines = QString::fromUtf8(data.data(gnome)).split('\n', Qt::SkipEmptyParts);
        if (!lines.isEmpty()) lines.removeFirst();
        QList<QUrl> urls;
        for (const QString& line : lines)
            urls << QUrl(line.trimmed());
        return PictureFile(urls);
    }
    return std::nullopt;
}
