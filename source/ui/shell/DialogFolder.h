#pragma once

#include <QStandardPaths>
#include <QString>

// Where a file dialog starts: the user's standard folder of that kind, or the home folder when
// that one does not exist. A file dialog reads a folder that does not exist as a folder and a
// file name, and would propose "Documents" as the name to save under.
QString DialogStartFolder(QStandardPaths::StandardLocation location);
