// The whole-file writer on a disk whose sync fails. This program's own fsync() stands in for the
// C library's (the executable's definition is the one every call finds): it fails as a case asks
// and notes what was synced, and hands every other call to the real one.

#include "FileRead.h"
#include "SaveWholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct SyncFake
{
    bool active = false;
    int fileErrno = 0;   // a sync of a file fails with it; 0: it goes through
    int folderErrno = 0; // the same for a folder
    QString target;      // its inode is noted when a folder is synced
    ino_t fileSynced = 0;
    ino_t folderSynced = 0;
    ino_t targetAtFolderSync = 0;
};

SyncFake g_fake;

ino_t InodeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

extern "C" int fsync(int fd)
{
    struct stat st {};
    if (g_fake.active && ::fstat(fd, &st) == 0) {
        int failure = 0;
        if (S_ISDIR(st.st_mode)) {
            g_fake.folderSynced = st.st_ino;
            g_fake.targetAtFolderSync = InodeOf(g_fake.target);
            failure = g_fake.folderErrno;
        } else {
            g_fake.fileSynced = st.st_ino;
            failure = g_fake.fileErrno;
        }
        if (failure != 0) {
            errno = failure;
            return -1;
        }
    }
    using Sync = int (*)(int);
    static const Sync real = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, "fsync"));
    return real ? real(fd) : 0;
}

class TestSaveSync : public QObject
{
    Q_OBJECT

private slots:
    void syncFailures_data();
    void syncFailures();
};

void TestSaveSync::syncFailures_data()
{
    QTest::addColumn<int>("fileErrno");
    QTest::addColumn<int>("folderErrno");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("replaced");

    QTest::newRow("both synced") << 0 << 0 << true << true;
    QTest::newRow("file: input/output error") << EIO << 0 << false << false;
    QTest::newRow("file: disk full") << ENOSPC << 0 << false << false;
    // A file system that cannot sync at all still holds the data.
    QTest::newRow("file: cannot be synced") << EINVAL << 0 << true << true;
    QTest::newRow("file: sync not supported") << ENOTSUP << 0 << true << true;
    // The rename is done, but nothing says it survives a power cut.
    QTest::newRow("folder: input/output error") << 0 << EIO << false << true;
    QTest::newRow("folder: cannot be synced") << 0 << EINVAL << true << true;
}

void TestSaveSync::syncFailures()
{
    QFETCH(int, fileErrno);
    QFETCH(int, folderErrno);
    QFETCH(bool, saved);
    QFETCH(bool, replaced);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("printer.ini"));
    const QByteArray before("[a]\nb=1\n");
    const QByteArray after("[a]\nb=2\n");
    QVERIFY(WriteBytes(path, before));

    g_fake = SyncFake {true, fileErrno, folderErrno, path};
    QString error;
    const bool result = SaveWholeFile(path, after, &error);
    const SyncFake seen = g_fake;
    g_fake = SyncFake {};

    QCOMPARE(result, saved);
    QCOMPARE(ReadBytes(path), replaced ? after : before);
    // No temporary file stays behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("printer.ini")});
    QVERIFY(seen.fileSynced != 0);
    if (saved)
        QVERIFY(error.isEmpty());
    else
        QVERIFY2(error.contains(qt_error_string(fileErrno != 0 ? fileErrno : folderErrno)), qPrintable(error));
    if (replaced) {
        // The folder was synced once the file it holds was the new one.
        QCOMPARE(seen.folderSynced, InodeOf(dir.path()));
        QCOMPARE(seen.targetAtFolderSync, seen.fileSynced);
        QCOMPARE(InodeOf(path), seen.fileSynced);
    }
}

QTEST_GUILESS_MAIN(TestSaveSync)
#include "tst_savewholefile_sync.moc"
