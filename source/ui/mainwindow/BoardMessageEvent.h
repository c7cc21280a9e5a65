#pragma once

#include <QCoreApplication>
#include <QEvent>

// The board library's window message, carried to the main window on the GUI thread. The library
// calls its message callback on a thread of its own; the callback posts one of these events
// (never a direct call), so messages keep their order and are handled between the engine's
// queued answers.
class BoardMessageEvent : public QEvent
{
public:
    // The message number the main window registers with the board library.
    static constexpr quint32 kBoardMessage = 0x464; // WM_USER + 100

    static QEvent::Type eventType()
    {
        static const int type = QEvent::registerEventType();
        return QEvent::Type(type);
    }

    BoardMessageEvent(quint32 message, quintptr w, qintptr l)
        : QEvent(eventType()), msg(message), wParam(w), lParam(l)
    {
    }

    quint32 msg;
    quintptr wParam;
    qintptr lParam;
};
