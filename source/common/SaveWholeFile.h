#pragma once

#include <QByteArray>
#include <QString>

// Every file the program rewrites goes through here: the bytes go to a temporary file beside the
// target, which is then renamed over it, so a write that fails half way leaves the old file whole.
// An existing file whose write permission bits are all cleared is refused and stays as it is,
// even for a user the system would let write it: someone marked it to be kept. A symbolic link
// is followed, so the file it names is replaced and the link stays.
// The data is synced to disk before the rename and the folder after it, so a save that reports
// success survives a power cut. A sync that fails refuses the save: before the rename the old
// file stays; after it the file already holds the new bytes, but the save still reports failure.
// A file system that cannot sync at all is no failure. On failure *pError (when given) says why.
bool SaveWholeFile(const QString& strPath, const QByteArray& bytes, QString* pError = nullptr);

// Removes the temporary files that saves of the file at path left beside it when the program
// was stopped between writing and renaming. Only files named as SaveWholeFile names its own
// are touched, never one a person named (a "printer.ini.backup" stays). Returns how many were
// removed.
int RemoveSaveLeftovers(const QString& path);
