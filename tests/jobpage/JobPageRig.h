/*
 * Builds the job page the way the main window does and gives tests a way into it. JobPageRig sets
 * up the form on a QMainWindow and puts a HeaderView on the job table. It then creates the
 * QQuickPrint controller on that form, links the header's check state to the controller in both
 * directions, attaches signal spies, and runs Initialize. JobPageProbe reads and writes controller
 * members directly. CheckInvariant compares the table rows, the pending list and the stored
 * job-list file. MessageAnswerer closes each ParvexMessage dialog with a fixed answer.
 */
#pragma once

// The job page as the main window sets it up: the main window's form, the check-box header of
// the job table and the controller, wired as the main window wires them.

#include "HeaderView.h"
#include "JobPageTestSupport.h"
#include "ParvexResources.h"
#include "WindowDriver.h"
#include "QPrnFileXMLParser.h"
#include "QQuickPrint.h"
#include "ShowEstimatedInk.h"
#include "WBParvexForm.h"

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTableWidget>

#include <memory>

// Reaches the controller's members that the tests look at.
class JobPageProbe
{
public:
    // Holds the page pointer without owning it, so a probe is usable only while the rig that made
    // it still holds its page.
    explicit JobPageProbe(QQuickPrint* page) : q(page) {}

    // Returns a non-const reference so a test can alter the pending list behind the controller's
    // back.
    QList<_PRNFILE_INFO>& printing() const { return q->m_listPrinting; }
    const QList<_PRNFILE_INFO>& finished() const { return q->m_listFinished; }
    int currentRow() const { return q->m_nCurrentRow; }
    int printingRow() const { return q->m_nPrintingRow; }
    void setPrintingRow(int row) const { q->m_nPrintingRow = row; }
    QString shownPath() const { return q->m_strShownPrnPath; }
    QString prnFolder() const { return q->m_strPrnFolder; }
    QMenu* menu() const { return q->m_pTableMenu; }
    QPrnFileXMLParser* parser() const { return q->m_pPrnFileParser; }
    ShowEstimatedInk* estimatedInk() const { return q->m_pEstimatedInk; }

private:
    QQuickPrint* q;
};

class JobPageRig
{
public:
    JobPageRig()
    {
        // The status and ink pictures come from the program's resources.
        ParvexInitResources();
        m_ui.setupUi(&m_window);
        // The header is parented to the table and replaces its default horizontal header before
        // the controller is built on the form.
        m_header = new HeaderView(Qt::Horizontal, m_ui.q_tabWidtPrtFilesList);
        m_ui.q_tabWidtPrtFilesList->setHorizontalHeader(m_header);
        m_page = new QQuickPrint(&m_ui, &m_window);
        // The controller pushes its overall check state to the header, and the header reports
        // clicks back through the second connection.
        QObject::connect(m_page, &QQuickPrint::signal_HeaderCheckState, m_header, &HeaderView::slot_HeaderCheckState);
        QObject::connect(m_header, &HeaderView::checkStausChange, m_page, &QQuickPrint::slot_HeaderCheckStatusChange);
        // The spies exist before Initialize runs, so any error or header-state signal it emits is
        // recorded.
        m_errors.reset(new QSignalSpy(m_page, &QQuickPrint::signal_ErrorMessage));
        m_headerStates.reset(new QSignalSpy(m_page, &QQuickPrint::signal_HeaderCheckState));
        m_nInit = m_page->Initialize();
    }
    ~JobPageRig()
    {
        // The spies go before the page they watch. The page is deleted before m_window, its
        // parent, destroys the remaining children.
        m_errors.reset();
        m_headerStates.reset();
        delete m_page;
    }
    // A copy would delete the same page twice.
    JobPageRig(const JobPageRig&) = delete;
    JobPageRig& operator=(const JobPageRig&) = delete;

    int initResult() const { return m_nInit; }
    QQuickPrint* page() const { return m_page; }
    JobPageProbe probe() const { return JobPageProbe(m_page); }
    Ui_WBParvexClass& ui() { return m_ui; }
    QTableWidget* table() const { return m_ui.q_tabWidtPrtFilesList; }
    HeaderView* header() const { return m_header; }
    QMainWindow& window() { return m_window; }
    QSignalSpy& errors() { return *m_errors; }
    QSignalSpy& headerStates() { return *m_headerStates; }

    // Every path, existing or not, is wrapped in a QFileInfo and handed to AppendPrnFiles in one
    // call.
    void add(const QStringList& paths)
    {
        QList<QFileInfo> files;
        for (const QString& path : paths)
            files << QFileInfo(path);
        m_page->AppendPrnFiles(files);
    }
    QStringList names() const
    {
        QStringList list;
        for (const _PRNFILE_INFO& job : probe().printing())
            list << job.PrnFileInfo.baseName();
        return list;
    }
    // Precondition: the row must hold a job, because rows past the jobs have no check-box item and
    // item() would return null.
    void check(int row, bool checked = true)
    {
        table()->item(row, QQuickPrint::ColCheck)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }

private:
    QMainWindow m_window;
    Ui_WBParvexClass m_ui;
    HeaderView* m_header = nullptr;
    QQuickPrint* m_page = nullptr;
    std::unique_ptr<QSignalSpy> m_errors;
    std::unique_ptr<QSignalSpy> m_headerStates;
    int m_nInit = -1;
};

// Row i of the table, job i of the pending list and the i-th pending Job element of the file
// describe the same job, and rows past the jobs hold nothing; empty when that holds.
inline QString CheckInvariant(JobPageRig& rig, const QString& jobListPath)
{
    const QList<_PRNFILE_INFO>& jobs = rig.probe().printing();
    QTableWidget* table = rig.table();
    // More rows than jobs is allowed as long as the extra rows are empty, which the loop below
    // checks.
    if (table->rowCount() < jobs.size())
        return QStringLiteral("%1 rows for %2 jobs").arg(table->rowCount()).arg(jobs.size());
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            QTableWidgetItem* item = table->item(row, column);
            if (row >= jobs.size() && item)
                return QStringLiteral("row %1 past the jobs holds an item").arg(row);
        }
        if (row >= jobs.size())
            continue;
        if (!table->item(row, QQuickPrint::ColCheck) || !table->item(row, QQuickPrint::ColName))
            return QStringLiteral("row %1 has no check box or name").arg(row);
        if (table->item(row, QQuickPrint::ColName)->text() != jobs.at(row).PrnFileInfo.baseName())
            return QStringLiteral("row %1 shows %2, job is %3")
                .arg(row)
                .arg(table->item(row, QQuickPrint::ColName)->text(), jobs.at(row).PrnFileInfo.baseName());
    }
    // The file is read with QDom alone, so a parser fault cannot hide a mismatch.
    const StoredFile stored = ReadStored(jobListPath);
    if (!stored.wellFormed)
        return QStringLiteral("job list file not readable");
    // A Count that is not a number reads as 0, so it fails unless the pending list is empty.
    if (stored.printing.count.toInt() != jobs.size())
        return QStringLiteral("Count %1 for %2 jobs").arg(stored.printing.count).arg(jobs.size());
    for (int i = 0; i < jobs.size(); ++i) {
        // value(i) yields an empty map when the file holds fewer Job elements than jobs, and that
        // map fails the 18-attribute check.
        const QString difference = CompareStoredPending(jobs.at(i), stored.printing.jobs.value(i));
        if (!difference.isEmpty())
            return QStringLiteral("element %1: %2").arg(i).arg(difference);
    }
    return QString();
}

// Answers every message dialog with the given button and keeps its text.
class MessageAnswerer
{
public:
    explicit MessageAnswerer(int answer)
        : m_driver([this, answer](QWidget* w) {
              auto* dialog = qobject_cast<QDialog*>(w);
              if (!dialog || !w->inherits("ParvexMessage"))
                  return false;
              // Precondition: every ParvexMessage holds a QLabel named q_lbmessage, or findChild
              // returns null.
              m_texts << w->findChild<QLabel*>(QStringLiteral("q_lbmessage"))->text();
              // done() closes the dialog with the answer as its result code, which is what the
              // code that opened it gets back.
              dialog->done(answer);
              return true;
          })
    {
    }
    QStringList texts() const { return m_texts; }

private:
    QStringList m_texts;
    // Declared after m_texts, so the texts exist before the driver can call the lambda, and the
    // driver is destroyed first.
    WindowDriver m_driver;
};
