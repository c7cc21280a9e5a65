/*
 * LogCapture fetches the named logger, wraps a new CaptureAppender in a shared appender pointer
 * and adds it to that logger. Each message the logger then hands to the appender is stored as a
 * string, and take returns the stored lines and empties the list. The destructor removes the
 * appender, so later messages are not collected.
 */
#pragma once

// Collects the messages one log4cplus logger writes, for tests of the engine log lines.

#include <QString>
#include <QStringList>

#include <log4cplus/appender.h>
#include <log4cplus/initializer.h>
#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

#include <mutex>

class CaptureAppender : public log4cplus::Appender
{
public:
    ~CaptureAppender() override { destructorImpl(); }
    void close() override {}

    QStringList take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QStringList lines = m_lines;
        m_lines.clear();
        return lines;
    }

protected:
    // append and take can run on different threads, so both hold the same mutex.
    void append(const log4cplus::spi::InternalLoggingEvent& event) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines << QString::fromStdString(event.getMessage());
    }

private:
    std::mutex m_mutex;
    QStringList m_lines;
};

// Attaches a capture to the named logger for as long as it lives.
class LogCapture
{
public:
    explicit LogCapture(const char* loggerName)
        : m_logger(log4cplus::Logger::getInstance(loggerName))
        , m_capture(new CaptureAppender)
        , m_appender(m_capture)
    {
        m_logger.addAppender(m_appender);
    }
    ~LogCapture() { m_logger.removeAppender(m_appender); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList take() { return m_capture->take(); }

private:
    // Declared first, so it is constructed before m_logger is fetched and destroyed after the
    // appender is removed.
    log4cplus::Initializer m_init;
    log4cplus::Logger m_logger;
    CaptureAppender* m_capture;
    log4cplus::SharedAppenderPtr m_appender;
};
