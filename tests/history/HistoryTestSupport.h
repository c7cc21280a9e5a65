#pragma once

// Test helpers: a program folder with the shipped printer model and the settings store loaded
// from it, finished-job records, and a driver that answers the modal dialogs a slot opens.

#include "FileDialogAnswer.h"
#include "ProgramFixture.h"
#include "PrnFileInfo.h"
#include "ProgramLog.h"
#include "QPrinterCfgParam.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <log4cplus/logger.h>

inline _PRNFILE_INFO FinishedJob(const QString& path, const QString& date, const QString& time)
{
    _PRNFILE_INFO job;
    job.PrnFileInfo = QFileInfo(path);
    job.RIPSoft = 0;
    job.nFileState = 1;
    job.LatestPrinted = 100.0;
    job.TotalPrinted = 100.0;
    job.PrintDate = date;
    job.PrintTime = time;
    return job;
}

// Finished jobs, oldest first, as the job page keeps them: /jobs/job<i>.prn printed on the
// 1st of June 2015 at 10:00:i.
inline QList<_PRNFILE_INFO> FinishedJobs(int count)
{
    QList<_PRNFILE_INFO> list;
    for (int i = 0; i < count; ++i)
        list << FinishedJob(QStringLiteral("/jobs/job%1.prn").arg(i), QStringLiteral("2015-06-01 "),
                            QStringLiteral("10:00:%1").arg(i, 2, 10, QLatin1Char('0')));
    return list;
}

// Answers the modal dialogs that open while it lives: a file dialog with a given path (or
// cancels it when the path is empty), a message dialog with its first button. Remembers how
// each file dialog opened and the title and text of each message.
class ModalDriver : public QObject
{
public:
    explicit ModalDriver(const QString& fileAnswer) : m_fileAnswer(fileAnswer)
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalDriver::answer);
        m_timer.start(20);
    }

    QList<FileDialogOpening> fileOpenings;
    QStringList messageTitles;
    QStringList messageTexts;

private:
    void answer()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == m_last)
            return;
        if (auto* files = qobject_cast<QFileDialog*>(w)) {
            m_last = w;
            fileOpenings << SeeFileDialog(files);
            AnswerFileDialog(files, m_fileAnswer);
        } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
            m_last = w;
            messageTitles << dialog->windowTitle();
            const auto* text = dialog->findChild<QLabel*>(QStringLiteral("q_lbmessage"));
            messageTexts << (text ? text->text() : QString());
            dialog->done(1);
        }
    }

    QString m_fileAnswer;
    QTimer m_timer;
    QPointer<QWidget> m_last;
};
