/*
 * Runs the information page. The printer panel and list come from a QPrinterListReader, and
 * choosing another printer rewrites Printerlist.xml for the next start. The total printed length
 * and unit come from the settings store held by m_setup. The alarm log is one open QFile with a
 * QTextStream bound to it: LoadAlarmLog fills the table and leaves the stream at the file's end,
 * and slot_AlarmInfo appends to both the file and the table. Initialize must run first: it reads
 * the printer list, then takes the store, and wires the buttons only once however often it runs.
 */
#include "QAbout.h"

#include "DialogFolder.h"
#include "ModelFolders.h"
#include "NoFocusDelegate.h"
#include "ParvexMessage.h"
#include "PrinterGlobals.h"
#include "ProgramLog.h"
#include "QPrinterCfgParam.h"
#include "SaveWholeFile.h"
#include "StringListModel.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QHeaderView>
#include <QPixmap>
#include <QTableWidgetItem>
#include <QUrl>

#include <cmath>

namespace {

const char kSoftwareVersion[] = "1.7 SP4";
const char kAlarmLogName[] = "alarmlog.txt";
const char kLogCodec[] = "UTF-8";
const int kAlarmColumnWidths[] = {80, 120, 120};

QString AlarmLogPath()
{
    return GetProgramDir() + QLatin1Char('/') + QLatin1String(kAlarmLogName);
}

// The alarm log's first line; readers skip it whatever it holds.
QString AlarmHeader()
{
    return QStringLiteral("%1\t%2\t\t%3\t\t%4")
        .arg(QAbout::tr("No."), QAbout::tr("Date"), QAbout::tr("Time"), QAbout::tr("Contents"));
}

// The target gets the source's bytes as they are, whole or not at all.
bool CopyWholeFile(const QString& strSource, const QString& strTarget, QString* pError = nullptr)
{
    QFile source(strSource);
    if (!source.open(QIODevice::ReadOnly)) {
        if (pError)
            *pError = source.errorString();
        return false;
    }
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        if (pError)
            *pError = source.errorString();
        return false;
    }
    return SaveWholeFile(strTarget, bytes, pError);
}

QPixmap TransparentPixmap(const QSize& size)
{
    QPixmap pixmap(size);
    // A QPixmap built from a size alone has undefined content, so it is filled fully transparent
    // to make the label show nothing.
    pixmap.fill(QColor(0, 0, 0, 0));
    return pixmap;
}

} // namespace

QAbout::QAbout(QWidget* parent) : QWidget(parent)
{
    ui.setupUi(this);
    ui.q_listviewPrinter->setViewMode(QListView::ListMode);
    ui.q_listviewPrinter->setSpacing(8);
    // Names and versions come from files and boards: shown as they are, never as markup.
    ui.q_lbPrinterName->setTextFormat(Qt::PlainText);
    ui.q_lbPrinterCharact->setTextFormat(Qt::PlainText);
    ui.q_lbPeripheralVersion->setTextFormat(Qt::PlainText);
    // The reader's failures are the page's own.
    connect(&m_printerList, &QPrinterListReader::signal_ErrorMessage, this,
            QOverload<int, QString, QString>::of(&QAbout::signal_ErrorMessage));
}

QAbout::~QAbout()
{
    // Releases the store even when the owner never called DeInitialize.
    DeInitialize();
}

int QAbout::Initialize()
{
    // The list is read before the store is taken, so a list failure returns with nothing acquired.
    const int nListResult = InitPrinterList();
    if (nListResult != 0)
        return nListResult;

    if (m_printerList.PrinterCount() != 0) {
        // With an empty list the view keeps its earlier model. The new model is set before the old
        // one is deleted, so the view never holds a freed model. Only a model parented to this
        // page is deleted.
        QAbstractItemModel* pOld = ui.q_listviewPrinter->model();
        ui.q_listviewPrinter->setModel(new StringListModel(m_printerList.ListedPrinterNames(), this));
        if (pOld && pOld->parent() == this)
            delete pOld;
    }

    // A non-zero code returns before anything is shown or connected.
    if (const int nCode = m_setup.Acquire())
        return nCode;
    const PageSetup::Refill refill(m_setup);

    ui.q_lbSystemVersion->setText(QLatin1String(kSoftwareVersion));
    UpdatePrinterPanel(true);

    QTableWidget* pTable = ui.q_tabWidgetAlarmList;
    // The count comes from the array (three widths). The fourth column, the contents, is sized by
    // the stretched last section.
    for (int c = 0; c < int(sizeof kAlarmColumnWidths / sizeof kAlarmColumnWidths[0]); ++c)
        pTable->setColumnWidth(c, kAlarmColumnWidths[c]);
    QFont font(QStringLiteral("Miriam Fixed"), 10);
    font.setItalic(false);
    pTable->setFont(font);
    pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    pTable->setItemDelegate(new NoFocusDelegate(this));
    pTable->horizontalHeader()->setStretchLastSection(true);
    pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);

    LoadAlarmLog();

    // Runs its body on the first Initialize only, so running Initialize again adds no duplicate
    // connections.
    m_setup.ConnectOnce([this] {
        PageSetup& w = m_setup;
        w.Connect(ui.q_listviewPrinter, &QListView::clicked, this, &QAbout::slot_ChoicePrinter);
        w.Clicked(ui.q_btnSetupPrinter, this, &QAbout::slot_SetupPrinter);
        w.Clicked(ui.q_btnOperlogogExport, this, &QAbout::slot_LogExport);
        w.Clicked(ui.q_btnAlarmMGT, this, &QAbout::slot_ErrLogsExport);
        w.Clicked(ui.q_btnClearErrLogs, this, &QAbout::slot_ClearErrLogs);
    });

    // The unit is read before the total is shown, because LengthText depends on it.
    m_nSystemOfUnit = m_setup.Store()->get_systemofunit();
    ShowTotalPrintedLength();
    // The first callback shows the stored total again; the second reports the given text at level
    // 2.
    m_setup.OnUnsaved([this] { ShowTotalPrintedLength(); },
                      [this](const QString& strText) { emit signal_ErrorMessage(2, strText, QString()); });
    return 0;
}

int QAbout::DeInitialize()
{
    m_setup.Release();
    return 0;
}

int QAbout::InitPrinterList()
{
    return m_printerList.InitPrinterList(GetProgramDir(), true);
}

bool QAbout::ClearSetupPrinter()
{
    // When the reader refuses, the panel is left as it was.
    if (!m_printerList.ClearSetupPrinter())
        return false;
    ui.q_lbPrinterPixmap->setPixmap(TransparentPixmap(ui.q_lbPrinterPixmap->size()));
    ui.q_lbPrinterCharact->setText(QString());
    ui.q_lbPrinterName->setText(QString());
    return true;
}

void QAbout::slot_ChoicePrinter(QModelIndex index)
{
    m_nChoiceRow = index.row();
    const QList<_PRINTER_INFO>& printers = m_printerList.AllPrinters();
    // Enabled only for a row inside the list whose printer differs from the one in use; clicking
    // the printer already in use disables the button.
    const bool bOther = m_nChoiceRow >= 0 && m_nChoiceRow < printers.size()
        && printers.at(m_nChoiceRow).PrinterID != m_printerList.PrinterInfo().PrinterID;
    ui.q_btnSetupPrinter->setEnabled(bOther);
}

void QAbout::slot_SetupPrinter()
{
    // m_nChoiceRow is -1 until a row is clicked; the reader decides what that gives.
    if (!m_printerList.SetupPrinter(m_nChoiceRow))
        return;
    // The file is written only when the document's root is PrinterList.
    if (m_printerList.Document().documentElement().tagName() != QLatin1String("PrinterList"))
        return;
    QString strError;
    // On failure the button stays enabled, so the operator can try again.
    if (!m_printerList.SavePrinterList(&strError)) {
        ReportFailure(tr("Failed to save the printer list %1: %2")
                          .arg(QDir::toNativeSeparators(GetProgramDir() + QStringLiteral("/Printerlist.xml")), strError));
        return;
    }
    ui.q_btnSetupPrinter->setEnabled(false);
    ShowMessage(tr("NQParvex"), tr("Please restart the software to make the change take effect."),
                ParvexMessage::OneButton);
}

void QAbout::UpdatePrinterPanel(bool bSetup)
{
    const _PRINTER_INFO& printer = m_printerList.PrinterInfo();
    // A PrinterID of -1 means no printer is in use: the panel is blanked and the button offers
    // Setup instead of Change to.
    if (printer.PrinterID == -1) {
        ui.q_lbPrinterPixmap->setPixmap(TransparentPixmap(ui.q_lbPrinterPixmap->size()));
        ui.q_lbPrinterCharact->setText(QString());
        ui.q_lbPrinterName->setText(tr("No Printer"));
        ui.q_btnSetupPrinter->setText(tr("Setup"));
        ui.q_lbSetupResult->setPixmap(QPixmap(QStringLiteral(":/icon/error.png")));
        return;
    }
    // The picture is the resource named by the printer's Type, for example Type 3 gives
    // ":/printer/3.png". A resource that does not exist gives a null pixmap.
    ui.q_lbPrinterPixmap->setPixmap(QPixmap(QStringLiteral(":/printer/%1.png").arg(printer.Type)));
    ui.q_lbPrinterName->setText(printer.PrinterName);
    if (bSetup) {
        ui.q_lbPrinterCharact->setText(tr("PrinterHead: %1\n\n").arg(printer.PrintHead)
                                       + tr("Head Count: %1\n\n").arg(printer.HeadCount)
                                       + tr("Colors: %1\n\n").arg(printer.ColorCount));
        ui.q_lbSetupResult->setPixmap(QPixmap(QStringLiteral(":/icon/ok.png")));
    } else {
        ui.q_lbPrinterCharact->setText(tr("DO NOT found Printer driver!\n\nPlease setup correct driver first."));
        ui.q_lbSetupResult->setPixmap(QPixmap(QStringLiteral(":/icon/error.png")));
    }
    ui.q_btnSetupPrinter->setText(tr("Change to"));
}

void QAbout::slot_FreshPrinterCharact(bool bSetup)
{
    UpdatePrinterPanel(bSetup);
}

void QAbout::slot_ShowPeripheralsInfo(QString strVersion)
{
    ui.q_lbPeripheralVersion->setText(strVersion);
}

QString QAbout::LengthText(double metres, int decimals) const
{
    // Only unit 1 means feet; any other value shows metres.
    const bool bFeet = m_nSystemOfUnit == 1;
    // One foot is 304.8 mm. For example, 10 m gives 10000 / 304.8 = 32.808, shown as "32feet" with
    // 0 decimals or "32.81feet" with 2.
    const double value = bFeet ? metres * 1000 / 304.8 : metres;
    // Whole numbers are cut toward zero, never rounded; adding 0.0 turns -0 into 0.
    const QString number =
        decimals == 0 ? QString::number(std::trunc(value) + 0.0, 'f', 0) : QString::number(value, 'f', decimals);
    return bFeet ? tr("%1feet").arg(number) : tr("%1m").arg(number);
}

void QAbout::ShowTotalPrintedLength()
{
    // Whole units: 12.9 m is shown as "12m".
    ui.q_lbTotalPrintedLen->setText(LengthText(m_setup.Store()->get_totalprintedlength(), 0));
}

void QAbout::slot_UpdateTotalPrintedLength(double value)
{
    if (!m_setup.IsSetUp())
        return;
    // The increment is added to the stored total. The label changes only when Saved accepts the
    // store's result. Before set-up the increment is dropped.
    if (m_setup.Saved(m_setup.Store()->set_totalprintedlength(m_setup.Store()->get_totalprintedlength() + value)))
        ShowTotalPrintedLength();
}

void QAbout::slot_InchAndMMChanged()
{
    if (!m_setup.IsSetUp())
        return;
    m_nSystemOfUnit = m_setup.Store()->get_systemofunit();
    // Shows two decimals after a unit change. The next ShowTotalPrintedLength goes back to whole
    // units.
    ui.q_lbTotalPrintedLen->setText(LengthText(m_setup.Store()->get_totalprintedlength(), 2));
}

int QAbout::ShowMessage(QString title, QString text, int mode)
{
    // Top-level, as a window of its own.
    ParvexMessage message;
    message.SetMessage(title, text, mode);
    message.SetYesButtonText(tr("OK"));
    return message.exec();
}

bool QAbout::CopyLogFile(const QString& name, const QString& sourceFolder, const QString& targetFolder)
{
    // The same name is used on both sides, so the copy replaces a file of that name in the target.
    return CopyWholeFile(sourceFolder + QLatin1Char('/') + name, targetFolder + QLatin1Char('/') + name);
}

void QAbout::ReportFailure(const QString& strText)
{
    // Each failure goes both to the program log and to the error signal at level 2.
    LOG4CPLUS_ERROR_FMT(g_logger, "[UI]%s", qUtf8Printable(strText));
    emit signal_ErrorMessage(2, strText, QString());
}

// ---------------------------------------------------------------------------------------------
// Alarm log

void QAbout::CloseAlarmLog()
{
    m_streamAlarmLog.setDevice(nullptr); // flushes what it holds
    m_fileAlarmLog.close();
}

void QAbout::BindAlarmStream()
{
    m_streamAlarmLog.setDevice(&m_fileAlarmLog);
    // Binding a device resets the stream's code page.
    m_streamAlarmLog.setCodec(kLogCodec);
}

bool QAbout::CreateAlarmLog()
{
    // The old binding is closed first, so anything buffered reaches the old file before the name
    // changes.
    CloseAlarmLog();
    m_fileAlarmLog.setFileName(AlarmLogPath());
    // Text mode turns each written line feed into the platform's line end.
    if (!m_fileAlarmLog.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    BindAlarmStream();
    // Qt::endl flushes, so the header is on disk at once.
    m_streamAlarmLog << AlarmHeader() << Qt::endl;
    return true;
}

bool QAbout::LoadAlarmLog()
{
    CloseAlarmLog();
    m_fileAlarmLog.setFileName(AlarmLogPath());
    // An empty file has lost even its header: it is started again like a missing one.
    if (!m_fileAlarmLog.exists() || m_fileAlarmLog.size() == 0) {
        // The result is ignored. If creation fails the file stays closed, and alarms then reach
        // only the table.
        CreateAlarmLog();
        return true;
    }
    // ReadWrite lets the same open file be read now and appended to later.
    if (!m_fileAlarmLog.open(QIODevice::ReadWrite | QIODevice::Text))
        return false;
    const qint64 nSize = m_fileAlarmLog.size();
    // The size is at least 1 here, since an empty file was handled above. peek reads the last byte
    // without moving the position.
    m_fileAlarmLog.seek(nSize - 1);
    // A last line without its line end would take the next record onto it.
    const bool bOpenLastLine = m_fileAlarmLog.peek(1) != "\n";
    m_fileAlarmLog.seek(0);

    BindAlarmStream();
    int nLines = 0;
    while (!m_streamAlarmLog.atEnd()) {
        const QString line = m_streamAlarmLog.readLine();
        // The first line is the header and is skipped.
        if (++nLines == 1)
            continue;
        QString no, date, time, contents;
        ParseAlarmLogLine(line, no, date, time, contents);
        AppendAlarmRow(no, date, time, contents);
    }
    // Counts records only. A header with 5 records gives 5, so the next record is numbered 6; a
    // header alone gives 0.
    m_nAlarmCount = nLines - 1;
    // The stream is moved to the file's end so new records follow the old ones.
    m_streamAlarmLog.seek(m_fileAlarmLog.size());
    if (bOpenLastLine)
        m_streamAlarmLog << Qt::endl;
    return true;
}

void QAbout::ParseAlarmLogLine(const QString& line, QString& no, QString& date, QString& time, QString& contents)
{
    // A separator that is missing counts as position -1: the field it should close runs to
    // the end of the line and the next search starts at the beginning.
    const int p1 = line.indexOf(QLatin1Char('\t'));
    // Example: "3\tD\tT\t\tA\tB" gives p1 = 1 and no "3", then p2 = 3 and date "D".
    no = line.left(p1);
    const int p2 = line.indexOf(QLatin1Char('\t'), p1 + 1);
    date = line.mid(p1 + 1, p2 - (p1 + 1));
    // Continuing the example, the search from 4 finds "\t\t" at 5, so time is "T" and contents
    // start at 7 as "A\tB", turned into "A\nB".
    const int p3 = line.indexOf(QLatin1String("\t\t"), p2 + 1);
    time = line.mid(p2 + 1, p3 - (p2 + 1));
    contents = line.mid(p3 + 2);
    contents.replace(QLatin1Char('\t'), QLatin1Char('\n'));
}

void QAbout::AppendAlarmRow(const QString& no, const QString& date, const QString& time, const QString& contents)
{
    QTableWidget* pTable = ui.q_tabWidgetAlarmList;
    const int nRow = pTable->rowCount();
    pTable->insertRow(nRow);
    // The four texts fill columns 0 to 3 of the new last row.
    const QString texts[] = {no, date, time, contents};
    for (int c = 0; c < 4; ++c)
        pTable->setItem(nRow, c, new QTableWidgetItem(texts[c]));
}

void QAbout::slot_AlarmInfo(QString& text)
{
    // One timestamp supplies both the date and the time, so the two agree.
    const QDateTime now = QDateTime::currentDateTime();
    const QString strTime = now.toString(QStringLiteral("hh:mm:ss"));
    const QString strDate = now.toString(QStringLiteral("yyyy-MM-dd"));
    // The file's record number comes from m_nAlarmCount; the table's number comes from its row
    // count.
    ++m_nAlarmCount;
    // A copy keeps the original line feeds for the table, because text is changed in place and
    // returned to the caller.
    const QString received = text;
    text.replace(QLatin1Char('\n'), QLatin1Char('\t'));
    // Without an open file (it could not be opened or created) the record reaches the table only.
    if (m_fileAlarmLog.isOpen()) {
        // Two TABs before the contents match the "\t\t" that ParseAlarmLogLine looks for. Qt::endl
        // flushes each record.
        m_streamAlarmLog << QStringLiteral("%1\t%2\t%3\t\t%4").arg(QString::number(m_nAlarmCount), strDate, strTime, text)
                         << Qt::endl;
    }
    AppendAlarmRow(QString::number(ui.q_tabWidgetAlarmList->rowCount() + 1), strDate, strTime, received);
}

void QAbout::slot_ClearErrLogs()
{
    QFile file(AlarmLogPath());
    // With no file, nothing changes, not even the table.
    if (!file.exists() || !file.open(QIODevice::ReadWrite | QIODevice::Text))
        return;
    // Buffered records are written before the truncation, so they cannot land after the new
    // header.
    m_streamAlarmLog.flush();
    // The file is emptied and gets a fresh header from its own stream; the inner scope destroys
    // that stream, which flushes it before close.
    file.resize(0);
    {
        QTextStream out(&file);
        out.setCodec(kLogCodec);
        out << AlarmHeader() << Qt::endl;
    }
    file.close();
    ui.q_tabWidgetAlarmList->setRowCount(0);
    // Reopens the log, so the page's stream no longer points past the old end. With only the
    // header, the count returns to 0.
    LoadAlarmLog();
}

// ---------------------------------------------------------------------------------------------
// Exports

void QAbout::slot_LogExport()
{
    const QString strFolder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("保存于..."), DialogStartFolder(QStandardPaths::DesktopLocation),
        QFileDialog::ShowDirsOnly);
    // An empty folder means the dialog was cancelled.
    if (strFolder.isEmpty())
        return;
    // When g_nPrinterId fails IsValidPrinterId, the export stops without a message.
    if (!IsValidPrinterId(g_nPrinterId))
        return;

    // Files already in the target folder stay; only those of the same name are replaced.
    const QString strTarget = strFolder + QStringLiteral("/log");
    QDir().mkpath(strTarget);
    const QString strSource = GetProgramDir();
    // Matches names such as log.txt and log.txt.1, sorted by name.
    const QStringList names =
        QDir(strSource).entryList(QStringList{QStringLiteral("log*.txt*")}, QDir::Files, QDir::Name);
    // With no log files, no message is shown.
    if (names.isEmpty())
        return;
    bool bAllCopied = true;
    for (const QString& name : names)
        bAllCopied = CopyLogFile(name, strSource, strTarget) && bAllCopied;
    ShowMessage(tr("Tip"), bAllCopied ? tr("Export log successfully") : tr("Export log failed"),
                ParvexMessage::OneButton);
}

bool QAbout::WriteAlarmExport(const QString& strPath, QString* pError)
{
    // Whatever the page still holds goes into the file before it is copied.
    m_streamAlarmLog.flush();
    // The copy takes the file's bytes as they are, header included.
    return CopyWholeFile(AlarmLogPath(), strPath, pError);
}

bool QAbout::slot_ErrLogsExport()
{
    // No spreadsheet program can be driven here: the alarm log goes out as a text table.
    ShowMessage(tr("Export Tips"), tr("Excel is not detected, the export file will be saved as txt format."),
                ParvexMessage::OneButton);
    const QString strChosen = QFileDialog::getSaveFileName(
        this, tr("Save as"), DialogStartFolder(QStandardPaths::DocumentsLocation),
        QStringLiteral("Txt文件(*.txt)"));
    if (strChosen.isEmpty())
        return false;

    QString strError;
    const bool bWritten = WriteAlarmExport(strChosen, &strError);
    if (!bWritten)
        ReportFailure(tr("Failed to export the alarm log to %1: %2").arg(QDir::toNativeSeparators(strChosen), strError));
    // The result is shown whether or not the write succeeded; only a cancel skips it.
    ShowExportResult(strChosen, bWritten);
    return true;
}

void QAbout::ShowExportResult(QString fileName, bool succeeded)
{
    if (!succeeded) {
        ShowMessage(tr("Tip"), tr("Export alarm log file failed"), ParvexMessage::OneButton);
        return;
    }
    ParvexMessage question;
    question.SetMessage(tr("Export Finished"), tr("Open the exported file?       "), ParvexMessage::TwoButtons);
    // The file is opened only when the dialog returns 1.
    if (question.exec() == 1)
        QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}
