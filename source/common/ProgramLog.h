#pragma once

// The program log: logrd.txt in the program folder, written through log4cplus by three
// loggers, one per layer. Each message starts with its layer's tag:
//   "log"         "[UI]"  job page, preview thread, user log   (g_logger)
//   "log.spooler" "[SPR]" spooler on the engine thread
//   "log.RealDo"  "[HAL]" hardware layer on the hardware thread
// The two engine loggers take their level (INFO) from "log". Messages are printf-style
// formats written with LOG4CPLUS_INFO_FMT and friends; text is UTF-8 (pass QStrings through
// qUtf8Printable).

#include <QString>

#include <log4cplus/logger.h>
#include <log4cplus/loggingmacros.h>

#include <type_traits>

static_assert(std::is_same<log4cplus::tchar, char>::value,
              "the program log passes UTF-8 text through a narrow-character log4cplus");

constexpr const char* kProgramLogFileName = "logrd.txt";
constexpr long kProgramLogMaxFileSize = 10 * 1024 * 1024;
constexpr int kProgramLogMaxBackupIndex = 5;
constexpr const char* kProgramLogPattern = "%D: %m%n";

constexpr const char* kLoggerNameUi = "log";
constexpr const char* kLoggerNameSpooler = "log.spooler";
constexpr const char* kLoggerNameRealDo = "log.RealDo";

// The user-interface logger ("log"). Until InitLogger() has run it has nowhere to write: its
// lines are dropped (log4cplus says so once on standard error).
extern log4cplus::Logger g_logger;

// Sets the program log up in the program folder (QCoreApplication::applicationDirPath()).
// Called once, early in the main window's construction.
void InitLogger();

// The same for a given folder, with the roll-over limits as parameters. A missing folder is
// not created; the program then runs without its log. Calling it again replaces the file
// appender it set up before.
void InitLogger(const QString& folder, long maxFileSize = kProgramLogMaxFileSize,
                int maxBackupIndex = kProgramLogMaxBackupIndex);
