#include "ProgramLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <log4cplus/fileappender.h>
#include <log4cplus/initializer.h>
#include <log4cplus/layout.h>

#include <memory>
#include <mutex>

// Bound from the start, so that a line logged before InitLogger() (a tool or a test that loads
// a job list, say) meets a real logger without an appender instead of an empty one.
log4cplus::Logger g_logger = log4cplus::Logger::getInstance(LOG4CPLUS_TEXT(kLoggerNameUi));

namespace {
std::mutex s_setupMutex;
log4cplus::SharedAppenderPtr s_appender; // the one appender this module installed
}

void InitLogger()
{
    InitLogger(QCoreApplication::applicationDirPath());
}

void InitLogger(const QString& folder, long maxFileSize, int maxBackupIndex)
{
    std::lock_guard<std::mutex> lock(s_setupMutex);

    log4cplus::initialize();

    // The file name goes to the C library as bytes: use the file-system encoding.
    const QString path = QDir(folder).filePath(QString::fromLatin1(kProgramLogFileName));
    const log4cplus::tstring fileName = QFile::encodeName(path).toStdString();

    log4cplus::Logger root = log4cplus::Logger::getRoot();
    if (s_appender) {
        root.removeAppender(s_appender);
        s_appender->close();
    }

    // Appends to an existing file; the appender rolls logrd.txt over to .1 .. .N itself.
    s_appender = log4cplus::SharedAppenderPtr(new log4cplus::RollingFileAppender(
        fileName, maxFileSize, maxBackupIndex, /*immediateFlush=*/true, /*createDirs=*/false));
    s_appender->setLayout(std::unique_ptr<log4cplus::Layout>(
        new log4cplus::PatternLayout(LOG4CPLUS_TEXT(kProgramLogPattern))));
    root.addAppender(s_appender);

    g_logger = log4cplus::Logger::getInstance(LOG4CPLUS_TEXT(kLoggerNameUi));
    g_logger.setLogLevel(log4cplus::INFO_LOG_LEVEL);
}
