#pragma once

// One RIP file of the job page: a row of the job table, a Job element of the job list file or a
// finished job. A plain value type; copies are independent (the file infos and strings are
// implicitly shared, the header bytes are copied).

#include "PrtHeader.h"

#include <QFileInfo>
#include <QMetaType>
#include <QString>

// Values of nFileState. 0 and 6 are known to the thumbnail only and never stand in a record
// made by the job page; the preview worker writes 6 for a re-read header whose plane count it
// cannot draw.
enum PrnFileState
{
    PrnStateNoFile = 0,        // thumbnail only: no job selected
    PrnStateNew = 1,           // preview requested, not made yet
    PrnStatePreviewReady = 2,  // PreviewFileInfo names the picture
    PrnStateMissing = 3,       // the RIP file does not exist
    PrnStateUnreadable = 4,    // cannot be opened or its header cannot be read
    PrnStateResolution = 5,    // resolution not in the printer's list
    PrnStateColorCount = 6,    // plane count the preview cannot draw
    PrnStatePreviewOff = 7,    // larger than the preview threshold, no preview made
};

struct _PRNFILE_INFO
{
    QFileInfo PrnFileInfo;        // the RIP file; its absolute path identifies the job
    QFileInfo PreviewFileInfo;    // preview picture (state 2), else empty or the preview folder
    quint32 RIPSoft = 0;          // 0: the file opened when added; 4294967295: it did not
    _PRT_HEADER PrtHeader{};      // first 84 bytes of the file as read; zero when not read
    qint32 nFileState = 0;        // PrnFileState
    bool YCycleByCopy = false;    // repeat in Y ends after YCycleTimes copies, else at YCycleLength
    double YCycleLength = 0.0;    // mm
    qint32 YCycleTimes = 0;       // copies
    double YCycleSpace = 0.0;     // mm between repeated copies
    bool XCycleByCopy = false;    // the X repeat fields are kept and stored only
    double XCycleLength = 0.0;    // mm
    qint32 XCycleTimes = 0;       // copies
    double XCycleSpace = 0.0;     // mm
    double Margin = 0.0;          // inch
    bool IsCopyPrt = false;       // laid out as a grid of copies
    qint32 XCopyNum = 0;          // columns
    qint32 YCopyNum = 0;          // rows
    double XCopyGap = 0.0;        // mm
    double YCopyGap = 0.0;        // mm
    qint32 PrintMode = 0;         // pass count
    double TotalPrinted = 0.0;    // percent, summed over every print of the job
    double LatestPrinted = 0.0;   // percent of the latest print
    QString PrintDate;            // "yyyy-MM-dd " of the latest print
    QString PrintTime;            // "hh:mm:ss" of the latest print

    _PRNFILE_INFO();
    _PRNFILE_INFO(const _PRNFILE_INFO& other);
    _PRNFILE_INFO& operator=(const _PRNFILE_INFO& other);
    ~_PRNFILE_INFO();
};

Q_DECLARE_METATYPE(_PRNFILE_INFO*)

// Registers _PRNFILE_INFO* for queued connections (the preview thread's request and answer).
// Safe to call more than once; the preview worker calls it when it is constructed.
void RegisterPrnFileInfoMetaType();
