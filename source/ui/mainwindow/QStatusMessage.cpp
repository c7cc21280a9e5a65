/*
 * Keeps the user log: each message goes to loguser.txt in the user log folder and to the main
 * window's message panel. GetInstance creates the one instance under a mutex and opens the file,
 * writing a start line. slot_ErrorMessage formats a message by its id, colours alarms red, emits
 * signal_AlarmInfo for every known non-zero id, and now and then rolls a large file over to
 * loguser.txt.1 and reopens a fresh one.
 */
#include "QStatusMessage.h"

#include "ProgramLog.h"
#include "WBParvexForm.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <new>

// Counts every message of every instance, unknown ids included; it paces the roll-over check.
int QStatusMessage::s_nMessageCount = 0;

namespace {

// Empty means the application's own folder.
QString g_strUserLogFolder;

const QColor kInfoColour(240, 240, 240);
const QColor kAlarmColour(255, 30, 30);

QString logFilePath()
{
    return QStatusMessage::UserLogFolder() + QStringLiteral("/loguser.txt");
}

QString oldLogFilePath()
{
    return QStatusMessage::UserLogFolder() + QStringLiteral("/loguser.txt.1");
}

} // namespace

QStatusMessage::QStatusMessage(void* pUi, QObject* parent)
    : QObject(parent), m_pUi(static_cast<Ui_WBParvexClass*>(pUi))
{
}

QStatusMessage::~QStatusMessage()
{
    // The stream is detached before the file closes, so it never writes to a closed device.
    m_logStream.setDevice(nullptr);
    m_logFile.close();
}

void QStatusMessage::SetUserLogFolder(const QString& folder)
{
    g_strUserLogFolder = folder;
}

QString QStatusMessage::UserLogFolder()
{
    return g_strUserLogFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_strUserLogFolder;
}

QStatusMessage* QStatusMessage::GetInstance(void* pUi, QObject* parent)
{
    QMutexLocker locker(&CreationMutex());
    bool bLogFailed = false;
    QStatusMessage* pInstance = AcquireLocked(0, [&] {
        auto* pNew = new (std::nothrow) QStatusMessage(pUi, parent);
        // bLogFailed is set only inside the factory, so the alarm below follows the creation of an
        // instance; a failed allocation returns null and raises nothing.
        if (pNew)
            bLogFailed = !pNew->Initialize();
        return pNew;
    });
    // The alarm goes out after the unlock, so slot_ErrorMessage never runs under the creation
    // mutex.
    locker.unlock();
    if (pInstance && bLogFailed) {
        LOG4CPLUS_ERROR(g_logger,
                        "[UI]The user log " << qUtf8Printable(logFilePath()) << " cannot be opened.");
        pInstance->slot_ErrorMessage(204, logFilePath());
    }
    return pInstance;
}

bool QStatusMessage::Initialize()
{
    // Without an open file no start line is written and false goes back to GetInstance.
    if (!OpenLogFile())
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    WriteLogLine(QStringLiteral("%1 %2 %3")
                     .arg(now.toString(QStringLiteral("yyyy-MM-dd")), now.toString(QStringLiteral("hh:mm")),
                          tr("the software started.")));
    return true;
}

void QStatusMessage::DeInitialize()
{
}

bool QStatusMessage::OpenLogFile()
{
    // Detaches the stream first, so a reopen after a roll-over starts on the new file.
    m_logStream.setDevice(nullptr);
    m_logFile.close();
    m_logFile.setFileName(logFilePath());
    if (!m_logFile.open(QIODevice::Append | QIODevice::Text))
        return false;
    m_logStream.setDevice(&m_logFile);
    m_logStream.setCodec("UTF-8");
    return true;
}

void QStatusMessage::WriteLogLine(const QString& line)
{
    // Without an open file the line is lost; the panel still shows the message.
    if (!m_logFile.isOpen())
        return;
    // Qt::endl flushes, so each line is on disk as soon as it is written.
    m_logStream << line << Qt::endl;
}

void QStatusMessage::AppendToPanel(const QString& text)
{
    if (!m_pUi || !m_pUi->q_textMessage)
        return;
    QTextEdit* edit = m_pUi->q_textMessage;
    QScrollBar* bar = edit->verticalScrollBar();
    // Taken before inserting: the panel follows new text only when the user was already at the
    // bottom.
    const bool atBottom = bar->value() >= bar->maximum();

    // A new paragraph in the current colour. Inserted as plain text: a file name or a board
    // message is never read as markup.
    QTextDocument* doc = edit->document();
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    const QTextCharFormat format = edit->currentCharFormat();
    // A new block only when the panel has text, so the first message does not start with an empty
    // line.
    if (!doc->isEmpty())
        cursor.insertBlock(edit->textCursor().blockFormat(), format);
    cursor.insertText(text, format);

    if (atBottom)
        bar->setValue(bar->maximum());
}

bool QStatusMessage::slot_ErrorMessage(int nErrorID, QString errObject, QString strErrLocation)
{
    Q_UNUSED(strErrLocation);
    QTextEdit* edit = m_pUi ? m_pUi->q_textMessage : nullptr;
    const QDateTime now = QDateTime::currentDateTime();
    const QString strTime = now.toString(QStringLiteral("hh:mm"));
    const QString strDate = now.toString(QStringLiteral("yyyy-MM-dd "));
    QString strMessage;

    QString strFormat;
    switch (nErrorID) {
    case 0:
        // Ids 0 and 2 share one format; they differ only in colour and in whether an alarm is
        // raised.
        strFormat = tr("%1 %2");
        break;
    case 2:
        strFormat = tr("%1 %2");
        break;
    case 204:
        strFormat = tr("%1 File can't be opened.\n--File: %2");
        break;
    case 205:
        strFormat = tr("%1 File -%2- has an error!");
        break;
    case 206:
        strFormat = tr("%1 %2 folder has an error");
        break;
    case 210:
        strFormat = tr("%1 the software startup was failed!\n--Module: %2");
        break;
    default:
        // An unknown id gets no format, so it changes no colour and raises no alarm.
        LOG4CPLUS_ERROR_FMT(g_logger,
                            "[UI]Unknown error message: %d", nErrorID);
        break;
    }
    if (!strFormat.isEmpty()) {
        // Both place markers are filled at once, so a '%1' inside the object text stays as it is.
        strMessage = strFormat.arg(strTime, errObject);
        if (edit)
            edit->setTextColor(nErrorID == 0 ? kInfoColour : kAlarmColour);
        if (nErrorID != 0)
            emit signal_AlarmInfo(errObject);
    }

    // The file line begins with the date; the panel shows only the time.
    WriteLogLine(strDate + strMessage);

    bool bResult = true;
    ++s_nMessageCount;
    // Checked only on every RollOverCheckInterval-th message; the old copy is removed first
    // because a rename does not replace an existing file, and the stream is flushed before the
    // file moves.
    if (m_logFile.isOpen() && s_nMessageCount % RollOverCheckInterval == 0 && m_logFile.size() > RollOverSize) {
        QFile::remove(oldLogFilePath());
        m_logStream.flush();
        m_logFile.rename(oldLogFilePath());
        // If the reopen fails the slot returns false, and WriteLogLine drops later lines.
        bResult = OpenLogFile();
    }

    AppendToPanel(strMessage + tr("\n"));
    if (edit)
        edit->setTextColor(kInfoColour);
    return bResult;
}

bool QStatusMessage::slot_ErrorMessage(int nErrorID, QString errObject)
{
    // The same message without a location, for connections that send none.
    return slot_ErrorMessage(nErrorID, errObject, QString());
}
