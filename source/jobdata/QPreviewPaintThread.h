#pragma once

// Worker of the preview thread: for each job it decides whether a preview can be shown, makes
// or reuses a small PNG of the RIP file, and counts the ink drops of every plane on the way.
//
// Use: construct without parent, move to a QThread started with QThread::IdlePriority, connect
// a queued signal to slot_updatePreviewInfo and signal_PreviewUpdateResult back. Each request
// is a heap _PRNFILE_INFO that belongs to the preview thread until it comes back through
// signal_PreviewUpdateResult (exactly once per request); the receiver deletes it.
//
// Shutdown: call QThread::requestInterruption() on the preview thread before quit() and wait():
// a preview in progress then stops within one band of the file and its record comes back
// unchanged in state, without a picture.
//
// A large file is read and counted band by band by the worker and one helper thread, each
// holding a piece of a band at a time; both stop at the same interruption.
//
// RIP files are only read: the ink-cost block of the last counted file stays in memory
// (LastInkCost()). Each preview folder is listed once and remembered while its modification time
// stays the same, so a start-up with many jobs in one folder costs each job alike.

#include "PrnFileInfo.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

class QFile;
class QPrinterCfgParam;

// Sampling of a print into a preview image of at most about maxSize pixels on its governing side.
struct PreviewGeometry
{
    bool elongated = false;     // aspect ratio above 3
    bool horizontal = false;    // the width governs the sample step
    int pixelsPerByte = 8;      // 8 at 1 bit per pixel, else 4
    int64_t step = 1;           // sample step s
    int64_t sampleWidth = 1;    // pixels of one sample
    double sampleHeight = 1.0;  // raster lines of one sample (dy)
    int64_t rows = 1;           // raster lines read per image row (one band)
    int64_t bytesPerSample = 0; // 0 when a sample is one pixel
    int64_t imageWidth = 0;
    int64_t imageHeight = 0;
    int64_t fullScale = 0;      // level sum drawn as full colour (T), as computed
    int64_t remainder = 0;      // raster lines left after the image rows (negative: bands outrun the file)
};

PreviewGeometry ComputePreviewGeometry(int width, int lines, int bitsPerPixel, int xdpi, int ydpi, int maxSize = 400);

// Drop sizes of the levels 1, 2, 3 for a printer ID; all -1 when the printer has none.
void PreviewDropSizes(int nPrinterId, int dropSizes[3]);

// The ink cost of the last file whose counting succeeded.
struct PreviewInkCost
{
    QString filePath;           // absolute path of the RIP file
    int planes = 0;
    uint64_t counters[8] = {};  // weighted drops per plane, file order
    QByteArray block;           // label word twice, then one int32 per plane: counter / 1,000,000
};

class QPreviewPaintThread : public QObject
{
    Q_OBJECT

public:
    static constexpr uint32_t kInkCostLabel = 0x434B4E49; // "INKC" in file byte order

    // The parent is not used: the worker has to be free to move to its thread.
    explicit QPreviewPaintThread(QObject* parent = nullptr);
    ~QPreviewPaintThread() override;

    // Makes the preview folder of the record's RIP file below the current folder and stores it
    // in PreviewFileInfo (relative to the current folder). False when it cannot be made.
    bool CreatePreviewFolder(_PRNFILE_INFO* pPrnFile);

    // Adds the weighted drop counts of `lines` raster lines of `planes` plane lines of
    // lineBytes bytes to the counters. False (with a log line) when the printer has no drop
    // sizes or the bits per pixel are not 1 or 2.
    bool calcuInkCost(unsigned char* data, int lineBytes, int lines, int planes, int* dropSizes, int bits);

    // Counters of the current or last image computation; preview thread only.
    const uint64_t* InkCounters() const { return m_nInkCost; }

    // Thread-safe copy of the last successful ink count; false when there was none.
    bool LastInkCost(PreviewInkCost* out) const;

signals:
    void signal_PreviewUpdateResult(_PRNFILE_INFO* pPrnFile);

public slots:
    void slot_updatePreviewInfo(_PRNFILE_INFO* pPrnFile);

private:
    // Pictures of one preview folder by complete base name, as listed when the folder had the
    // modification time folderTime (ns; -1: to be listed again). A listing made right after a
    // change of the folder is not settled: file systems stamp times coarsely, so a picture added
    // just after it may leave the time as it was; it is listed again at the next look.
    struct PictureFolder
    {
        int64_t folderTime = -1;
        bool settled = false;
        QHash<QString, QStringList> pictures;
    };

    // The existing picture for the base name in the folder, the newest first; empty when none.
    QString FindPicture(const QString& folder, const QString& baseName);
    // Adds a picture this worker saved to the folder's listing, when nothing else changed the
    // folder since it was listed (timeBefore: its modification time before the save).
    void NotePictureSaved(const QString& folder, const QString& fileName, int64_t timeBefore);

    // Reads, counts and draws the file; the state to store, or -1 when stopped.
    int MakePreview(_PRNFILE_INFO* pPrnFile, QFile& file, const QString& folder, const int dropSizes[3]);
    void StoreInkCost(const QString& path, int planes);
    // False, with the log line, when the counting cannot be done.
    bool CountingAllowed(const int* dropSizes, int bits, bool hasBytes) const;
    // The same without the log line.
    static bool CanCount(const int* dropSizes, int bits);

    const int m_nMaxPreviewSize = 400;
    QPrinterCfgParam* m_pCfgParam = nullptr;
    uint64_t m_nInkCost[8] = {};

    QHash<QString, PictureFolder> m_pictureFolders;

    mutable QMutex m_inkMutex;
    PreviewInkCost m_lastInkCost;
    bool m_bHasInkCost = false;
};
