#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

// Calls the handler with every modal dialog or popup menu that is open, from a timer, so that
// code that runs exec() can be driven. A handler returns true when it closed the window.
class WindowDriver : public QObject
{
public:
    explicit WindowDriver(std::function<bool(QWidget*)> handler) : m_handler(std::move(handler))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* w = QApplication::activePopupWidget();
            if (!w)
                w = QApplication::activeModalWidget();
            if (w && w->isVisible() && m_handler(w))
                ++m_handled;
        });
        m_timer.start(5);
    }
    int handled() const { return m_handled; }

private:
    std::function<bool(QWidget*)> m_handler;
    QTimer m_timer;
    int m_handled = 0;
};
