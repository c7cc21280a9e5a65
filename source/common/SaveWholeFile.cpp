#include "SaveWholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A save writes ".WBParvex-save.<name>.<six letters or digits>" beside the file: the program's
// own mark, so that the removal of leftovers never takes a file that a person named.
const char kTempPrefix[] = ".WBParvex-save.";
constexpr int kRandomLength = 6;
const char kRandomChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kTempNameTries = 100;

QString TempPrefix(const QString& fileName)
{
    return QLatin1String(kTempPrefix) + fileName + QLatin1Char('.');
}

bool IsRandomChar(QChar c)
{
    return c.unicode() < 128 && c.isLetterOrNumber();
}

bool IsLeftoverName(const QString& candidate, const QString& fileName)
{
    const QString prefix = TempPrefix(fileName);
    if (candidate.size() != prefix.size() + kRandomLength || !candidate.startsWith(prefix, Qt::CaseSensitive))
        return false;
    for (int i = prefix.size(); i < candidate.size(); ++i) {
        if (!IsRandomChar(candidate.at(i)))
            return false;
    }
    return true;
}

QString TempPath(const QFileInfo& target)
{
    QString name = TempPrefix(target.fileName());
    for (int i = 0; i < kRandomLength; ++i)
        name += QLatin1Char(kRandomChars[QRandomGenerator::global()->bounded(int(sizeof kRandomChars) - 1)]);
    return target.absoluteDir().filePath(name);
}

// The file a link names, as the file itself is to change; the path as given when the links
// go round in circles.
QFileInfo ResolvedTarget(const QString& strPath)
{
    QFileInfo info(strPath);
    int nDepth = 128;
    while (info.isSymLink() && --nDepth > 0)
        info.setFile(info.symLinkTarget());
    return nDepth > 0 ? info : QFileInfo(strPath);
}

bool IsMarkedReadOnly(const QFileInfo& info)
{
    const QFileDevice::Permissions writeBits =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.exists() && !(info.permissions() & writeBits);
}

QString Translated(const char* text)
{
    return QCoreApplication::translate("SaveWholeFile", text);
}

// Creates a temporary file of a name not taken yet beside target.
bool OpenTempFile(const QFileInfo& target, QFile* pFile, QString* pError)
{
    for (int i = 0; i < kTempNameTries; ++i) {
        pFile->setFileName(TempPath(target));
        if (pFile->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!pFile->exists())
            break;
    }
    *pError = pFile->errorString();
    return false;
}

// Syncs what fd names to disk. A file system that cannot sync at all (EINVAL, ENOTSUP) still
// holds the data: that counts as done. Any other failure gives its reason.
bool Sync(int fd, QString* pError)
{
    if (::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP)
        return true;
    *pError = qt_error_string(errno);
    return false;
}

bool SyncFolder(const QString& strFolder, QString* pError)
{
    const int fd = ::open(QFile::encodeName(strFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *pError = qt_error_string(errno);
        return false;
    }
    const bool ok = Sync(fd, pError);
    ::close(fd);
    return ok;
}

bool WriteAndReplace(const QFileInfo& target, const QByteArray& bytes, QString* pError)
{
    QFile temp;
    if (!OpenTempFile(target, &temp, pError))
        return false;
    // The replacement keeps the file's permissions, as an edit in place would.
    bool ok = !target.exists() || temp.setPermissions(target.permissions());
    ok = ok && temp.write(bytes) == bytes.size() && temp.flush();
    QString strSyncError;
    if (ok && !Sync(temp.handle(), &strSyncError)) {
        // Data that may never reach the disk must not replace a good file.
        *pError = Translated("the data could not be written to disk: %1").arg(strSyncError);
        temp.close();
        QFile::remove(temp.fileName());
        return false;
    }
    if (ok) {
        temp.close();
        ok = temp.error() == QFileDevice::NoError;
    }
    if (!ok) {
        *pError = temp.errorString();
        temp.close();
        QFile::remove(temp.fileName());
        return false;
    }
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(target.filePath()).constData())
        != 0) {
        *pError = qt_error_string(errno);
        QFile::remove(temp.fileName());
        return false;
    }
    // Only a synced folder keeps the new name through a power cut; until then the save has not
    // succeeded, though the file already shows the new content.
    if (!SyncFolder(target.absolutePath(), &strSyncError)) {
        *pError = Translated("the file was replaced, but its folder could not be written to disk: %1")
                      .arg(strSyncError);
        return false;
    }
    return true;
}

} // namespace

bool SaveWholeFile(const QString& strPath, const QByteArray& bytes, QString* pError)
{
    QString strError;
    const QFileInfo target = ResolvedTarget(strPath);
    if (target.fileName().isEmpty())
        strError = Translated("the path names no file");
    else if (target.isDir())
        strError = Translated("the path names a folder");
    else if (IsMarkedReadOnly(target))
        strError = Translated("the file is read-only");
    else if (WriteAndReplace(target, bytes, &strError))
        return true;
    if (strError.isEmpty())
        strError = Translated("the file could not be written");
    if (pError)
        *pError = strError;
    return false;
}

int RemoveSaveLeftovers(const QString& path)
{
    const QFileInfo target(path);
    const QString name = target.fileName();
    if (name.isEmpty())
        return 0;
    const QDir dir = target.absoluteDir();
    int removed = 0;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& entry : entries) {
        if (IsLeftoverName(entry, name) && QFile::remove(dir.filePath(entry)))
            ++removed;
    }
    return removed;
}
