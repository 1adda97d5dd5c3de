#include "foundation/core/DataFolder.h"

#include <QDir>
#include <QFileInfo>

static void CreateLevel(const QString& path) {
    if (QFileInfo(path).isDir()) return; // follows links: a link to a folder counts
    QDir().mkdir(path);                  // one level; a failure changes nothing
}

QString PrepareDataFolderAt(const QString& documents) {
    if (documents.isEmpty()) return {};
    QString folder = documents;
    if (!folder.endsWith('/')) folder += '/';
    folder += QStringLiteral("Corvane");
    CreateLevel(folder);
    folder += QStringLiteral("/Bandwise");
    CreateLevel(folder);
    return folder + '/';
}
