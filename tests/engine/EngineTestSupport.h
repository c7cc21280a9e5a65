#pragma once

// Shared set-up of the engine tests: a copy of the shipped printer model in a temporary
// program folder, the simulated board, RIP files and a recorder of the engine's answers.

#include "JobInfo.h"
#include "PrtHeader.h"
#include "TransParam.h"

#include <JobPrint.h>
#include <JobPrintRecords.h>
#include <JobPrintSim.h>
#include "EventWait.h"
#include "QPrinterCfgParam.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <thread>
#include <vector>

namespace enginetest {

// Copies the shipped program data (Printerlist.xml, ini/, colormode/) into dir, points the
// program folder there and sets the printer in use from the copied printer list.
bool installProgramData(const QString& dir, QString* error);

// The settings store of the installed data (one reference; give it back with Release()).
QPrinterCfgParam* openSettings(QString* error);

// Starts the simulated board library once per process, state in memory only.
void startBoard();
// Fresh board for the next case: fast clock, bytes captured, no faults.
void resetBoard(double timeScale = 0.02);

// Writes a RIP file of the given geometry; every raster byte is distinct enough to show
// order (a pseudo-random pattern).
bool writeRip(const QString& path, int width, int lines, int planes, int bitsPerPixel = 1,
              int dpi = 300, int bytesPerLineDelta = 0);
// Writes raw bytes (any content) as a file.
bool writeBytes(const QString& path, const QByteArray& bytes);
// A header of 84 bytes with the given fields followed by dataBytes bytes counting upwards.
QByteArray ripBytes(int width, int lines, int planes, int bitsPerPixel, int bytesPerLine,
                    int dataBytes);

// A request of one pointer element holding a new job for path.
_stuTransParam* newPrintRequest(const QString& path, int jobType = _JOB_INFO::JobTypeFilePrint);
// Deletes the request and the job it carries.
void deleteRequest(_stuTransParam* p);

// Journal entries of one function made on one thread (all threads when id is default).
std::vector<jpsim::JournalEntry> calls(const std::string& fn,
                                       std::thread::id thread = std::thread::id());
// Names of the journal entries, in order, among the given names only.
QStringList callOrder(const QStringList& names, std::thread::id thread = std::thread::id());

// The std::thread id of the thread an object lives on.
std::thread::id threadIdOf(QObject* object);

// Collects the answers of the print path in the order they arrive and frees what it received.
class Recorder : public QObject
{
    Q_OBJECT
public:
    ~Recorder() override;
    QStringList events;                    // "response", "completed"
    QList<int> codes;                      // result word 0 of each response
    QList<_stuTransParam*> responses;      // kept until the recorder goes
    bool completed() const { return events.contains(QStringLiteral("completed")); }

public slots:
    void onResponse(_stuTransParam* p);
    void onCompleted();
};

} // namespace enginetest
