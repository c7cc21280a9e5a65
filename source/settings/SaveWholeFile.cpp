/*
 * Writes a file through QSaveFile, so the target is replaced only by a complete copy. A guard
 * leaves files with every write bit cleared untouched, and each failure hands back the device's
 * error text.
 */
#include "SaveWholeFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

bool WriteFileAtomically(const QString& strPath, const QByteArray& bytes, QString* pError)
{
    QString strError;
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly)) {
        strError = file.errorString();
    } else if (file.write(bytes) != bytes.size() || !file.flush()) {
        // commit() does not look at a failed flush of the buffered data.
        strError = file.errorString();
        file.cancelWriting();
    } else if (!file.commit()) {
        strError = file.errorString();
    }
    if (strError.isEmpty())
        return true;
    if (pError)
        *pError = strError;
    return false;
}

namespace {

bool IsMarkedReadOnly(const QString& strPath)
{
    const QFileInfo info(strPath);
    const QFileDevice::Permissions writeBits =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // A missing file is not read-only, so a first save can still create it.
    return info.exists() && !(info.permissions() & writeBits);
}

} // namespace

bool SaveWholeFile(const QString& strPath, const QByteArray& bytes, QString* pError)
{
    if (IsMarkedReadOnly(strPath)) {
        if (pError)
            *pError = QCoreApplication::translate("SaveWholeFile", "the file is read-only");
        return false;
    }
    return WriteFileAtomically(strPath, bytes, pError);
}
