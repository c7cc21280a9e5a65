#pragma once

// The information page in a program folder of its own: a copy of the shipped program files
// with the printer list a test gives, the page constructed, shown and set up; and a driver that
// answers the modal dialogs the page opens.

#include "FileDialogAnswer.h"
#include "FileRead.h"
#include "ParvexMessage.h"
#include "ParvexResources.h"
#include "PrinterGlobals.h"
#include "ProgramFixture.h"
#include "QAbout.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

// One PRT element.
inline QByteArray Prt(int id, const QByteArray& name, const QByteArray& type = "UV_0",
                      const QByteArray& head = "KM1024", int heads = 8, const QByteArray& colors = "6")
{
    return "<PRT PrinterID=\"" + QByteArray::number(id) + "\" PrinterName=\"" + name + "\" Type=\"" + type
        + "\" PrintHead=\"" + head + "\" HeadCount=\"" + QByteArray::number(heads) + "\" ColorCount=\"" + colors
        + "\" Remark=\"r" + QByteArray::number(id) + "\"/>";
}

// A printer list: the SetupList's content, then an AllPrinterList with the given Count and
// content.
inline QByteArray PrinterList(const QByteArray& setup, const QByteArray& count, const QByteArray& all)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PrinterList>\n<SetupList>" + setup
        + "</SetupList>\n<AllPrinterList Count=\"" + count + "\">" + all + "</AllPrinterList>\n</PrinterList>\n";
}

class InformationRig
{
public:
    // An empty list keeps the shipped Printerlist.xml.
    explicit InformationRig(const QByteArray& printerList = QByteArray())
    {
        ParvexInitResources();
        m_ok = m_program.ok() && (printerList.isEmpty() || WriteBytes(file("Printerlist.xml"), printerList));
        m_page.reset(new QAbout(nullptr));
    }
    ~InformationRig()
    {
        m_page->DeInitialize();
        m_page.reset();
    }

    bool ok() const { return m_ok; }
    QAbout* page() const { return m_page.get(); }
    ProgramFixture& program() { return m_program; }
    QString file(const char* name) const { return m_program.path() + QLatin1Char('/') + QLatin1String(name); }

    int initialize()
    {
        m_page->show();
        return m_page->Initialize();
    }

    // The page of a program started again: a new page set up on the same folder.
    int reopen()
    {
        m_page->DeInitialize();
        m_page.reset(new QAbout(nullptr));
        return initialize();
    }

    template <class T> T* widget(const char* name) const { return m_page->findChild<T*>(QLatin1String(name)); }
    QLabel* label(const char* name) const { return widget<QLabel>(name); }
    QPushButton* button(const char* name) const { return widget<QPushButton>(name); }
    QTableWidget* alarmTable() const { return widget<QTableWidget>("q_tabWidgetAlarmList"); }
    QListView* printerView() const { return widget<QListView>("q_listviewPrinter"); }

    QStringList listedNames() const
    {
        QStringList names;
        const QAbstractItemModel* model = printerView()->model();
        for (int r = 0; model && r < model->rowCount(); ++r)
            names << model->index(r, 0).data().toString();
        return names;
    }

    // A click on row r of the printer list, as the operator makes it.
    void clickPrinter(int r) const
    {
        QListView* view = printerView();
        const QRect rect = view->visualRect(view->model()->index(r, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }

    // The alarm table's rows, each as its four cell texts.
    QList<QStringList> alarmRows() const
    {
        QList<QStringList> rows;
        const QTableWidget* table = alarmTable();
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < 4; ++c)
                row << (table->item(r, c) ? table->item(r, c)->text() : QStringLiteral("<none>"));
            rows << row;
        }
        return rows;
    }

private:
    ProgramFixture m_program;
    std::unique_ptr<QAbout> m_page;
    bool m_ok = false;
};

// Answers the modal dialogs that open while it lives: a file dialog with fileAnswer (cancelled
// when empty), the question whether to replace an existing file with Yes, and the program's
// message dialog with messageAnswer. Remembers what each dialog showed.
class DialogAnswers : public QObject
{
public:
    explicit DialogAnswers(const QString& answer = QString()) : fileAnswer(answer)
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogAnswers::answer);
        m_timer.start(10);
    }

    QString fileAnswer;
    int messageAnswer = 1;

    QStringList fileCaptions;
    QStringList fileFilters;
    QStringList messageTitles;
    QStringList messageTexts;
    int replaceQuestions = 0;

private:
    void answer()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            ++replaceQuestions;
            box->button(QMessageBox::Yes)->click();
        } else if (auto* files = qobject_cast<QFileDialog*>(w)) {
            // The dialog may ask whether to replace the file; this timer answers that too.
            if (AnswerFileDialog(files, fileAnswer)) {
                fileCaptions << files->windowTitle();
                fileFilters << files->nameFilters().join(QLatin1Char(';'));
            }
        } else if (auto* message = qobject_cast<ParvexMessage*>(w)) {
            messageTitles << message->windowTitle();
            const auto* text = message->findChild<QLabel*>(QStringLiteral("q_lbmessage"));
            messageTexts << (text ? text->text() : QString());
            message->done(messageAnswer);
        }
    }

    QTimer m_timer;
};
