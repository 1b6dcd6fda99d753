#pragma once

#include <QString>
#include <QStringList>

// The drive, folder and file lists of the exchange screens. On this system
// the drives are the mounted file systems, named by their mount points.
namespace files {

// The mounted file systems that hold folders, by mount point in name order.
QStringList drives();

// The drive a folder lies on: the longest mount point that holds it ("/"
// when none does).
QString driveOf(const QString& folder, const QStringList& drives);

// True when the folder exists and its entries can be listed (a drive that
// is not ready, or a folder that may not be read, cannot).
bool canList(const QString& folder);

// The names of the folder's sub-folders and of its files that match the
// pattern ("*", "*.csv"; letter case ignored), each in name order. Hidden
// entries (a name beginning with ".") are left out.
QStringList subfolders(const QString& folder);
QStringList filesIn(const QString& folder, const QString& pattern);

}  // namespace files
