#pragma once

// Counts how often a file of a folder is replaced or written and closed, from the kernel's
// queue of file events, so every save is seen however close together they come.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

class RewriteCounter
{
public:
    RewriteCounter(const QString& folder, const QString& name) : m_name(name.toUtf8())
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            m_wd = inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~RewriteCounter()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    RewriteCounter(const RewriteCounter&) = delete;
    RewriteCounter& operator=(const RewriteCounter&) = delete;

    bool ok() const { return m_fd >= 0 && m_wd >= 0; }

    // Rewrites of the file since the last call.
    int take()
    {
        int count = 0;
        alignas(struct inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
                if (event->len > 0 && m_name == event->name)
                    ++count;
                at += ssize_t(sizeof(struct inotify_event)) + event->len;
            }
        }
        return count;
    }

private:
    QByteArray m_name;
    int m_fd = -1;
    int m_wd = -1;
};
