/*
 * Looks up mount points, folders and files afresh on each call and keeps nothing between calls.
 * drives() gives the list of roots, and driveOf() picks from such a list the one a folder lies
 * under.
 */
#include "file_lists.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

namespace files {

QStringList drives() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // Single files mounted into a container (resolv.conf, hosts) are no
        // drives.
        if (!QFileInfo(root).isDir()) continue;
        if (!roots.contains(root)) roots << root;
    }
    if (!roots.contains(QStringLiteral("/"))) roots << QStringLiteral("/");
    std::sort(roots.begin(), roots.end());
    return roots;
}

QString driveOf(const QString& folder, const QStringList& drives) {
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    QString best = QStringLiteral("/");
    for (const QString& root : drives) {
        const QString r = QDir::cleanPath(root);
        // The added slash lets only whole path parts match: with the root "/mnt/a", the folder
        // "/mnt/ab/x" does not start with "/mnt/a/" and so stays on "/".
        const bool holds = path == r || r == QStringLiteral("/") || path.startsWith(r + QLatin1Char('/'));
        if (holds && r.size() > best.size()) best = r;
    }
    return best;
}

bool canList(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir()) return false;
    const QByteArray native = QFile::encodeName(info.absoluteFilePath());
    // Read permission gives the names and search permission gives access to the entries behind
    // them, so both are needed.
    return ::access(native.constData(), R_OK | X_OK) == 0;
}

QStringList subfolders(const QString& folder) {
    QDir dir(folder);
    return dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList filesIn(const QString& folder, const QString& pattern) {
    QDir dir(folder);
    dir.setNameFilters({pattern});
    return dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

}  // namespace files
