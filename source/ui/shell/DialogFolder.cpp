/*
 * Picks a file dialog's start folder, falling back to home when the standard one is empty or
 * missing.
 */
#include "DialogFolder.h"

#include <QDir>
#include <QFileInfo>

QString DialogStartFolder(QStandardPaths::StandardLocation location)
{
    const QString strFolder = QStandardPaths::writableLocation(location);
    if (!strFolder.isEmpty() && QFileInfo(strFolder).isDir())
        return strFolder;
    return QDir::homePath();
}
