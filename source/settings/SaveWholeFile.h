#pragma once

#include <QByteArray>
#include <QString>

// Every file the program rewrites goes through here: the bytes go to a temporary file beside the
// target, which is then renamed over it, so a write that fails half way leaves the old file whole.
// On failure *pError (when given) says why.
bool WriteFileAtomically(const QString& strPath, const QByteArray& bytes, QString* pError = nullptr);

// WriteFileAtomically, refusing an existing file whose write permission bits are all cleared:
// such a file stays as it is, even for a user the system would let write it.
bool SaveWholeFile(const QString& strPath, const QByteArray& bytes, QString* pError = nullptr);
