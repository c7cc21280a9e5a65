#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at strPath with bytes, or creates it: the bytes go to a temporary file
// beside it, which is then renamed over it, so a write that fails half way leaves the old file
// whole. A file whose write permission bits are all cleared stays as it is, even for a user
// the system would let write it. On failure *pError (when given) says why.
bool SaveWholeFile(const QString& strPath, const QByteArray& bytes, QString* pError = nullptr);
