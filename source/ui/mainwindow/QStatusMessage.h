#pragma once

#include "CountedInstance.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <QTextStream>

class Ui_WBParvexClass;

// The user log: shows every notice, alarm and failure of the main window and its pages in the
// main window's message panel (q_textMessage), stamped with the time of day and coloured by
// kind, and appends it with date and time to loguser.txt beside the program. The file rolls
// over to loguser.txt.1 once it passes 5 MiB. One process-wide instance, reference counted.
//
// Message codes: 0 information, 2 alarm or error (errObject is the text), 204 a file cannot be
// opened, 205 a file has an error, 206 a folder has an error, 210 a module failed to start;
// any other code gives an empty entry and a program-log error line.
class QStatusMessage : public QObject, public CountedInstance<QStatusMessage>
{
    friend class CountedInstance<QStatusMessage>;

    Q_OBJECT

public:
    // pUi is the main window's Ui_WBParvexClass (not owned); parent is the main window.
    // Creates the instance on first use. A user log file that cannot be opened is reported in
    // the panel; the panel keeps working without the file.
    static QStatusMessage* GetInstance(void* pUi, QObject* parent);

    // Opens the user log and writes the start line; false when the file cannot be opened.
    bool Initialize();
    void DeInitialize();

    // Folder of loguser.txt; the program's folder unless set. Read by Initialize().
    static void SetUserLogFolder(const QString& folder);
    static QString UserLogFolder();

    static constexpr qint64 RollOverSize = 0x500000;   // bytes
    static constexpr int RollOverCheckInterval = 200; // messages

signals:
    void signal_AlarmInfo(QString& errObject);

public slots:
    // Shows and logs one message; false when the log file could not be reopened after a
    // roll-over (the message is shown all the same). The location is not used.
    bool slot_ErrorMessage(int nErrorID, QString errObject, QString strErrLocation);
    bool slot_ErrorMessage(int nErrorID, QString errObject);

private:
    void OnLastRelease() { DeInitialize(); }
    QStatusMessage(void* pUi, QObject* parent);
    ~QStatusMessage() override;

    bool OpenLogFile();
    void WriteLogLine(const QString& line);
    void AppendToPanel(const QString& text);

    Ui_WBParvexClass* m_pUi;
    QFile m_logFile;
    QTextStream m_logStream;

    static int s_nMessageCount;
};
