#pragma once

// One print job handed to the engine: the RIP file and how to print it.

#include <QList>
#include <QMetaType>
#include <QString>

#include "TransParam.h"

class _JOB_INFO
{
public:
    enum { JobTypeFilePrint = 1 }; // any other nJobType is a calibration print

    QString FilePathName;               // absolute path of the RIP file
    QList<_JOB_INFO> ConcatenatedList;  // jobs joined to this one; handed on unchanged
    double Margin = 0;                  // in the unit of the job list row
    double fYOrigin = 0;                // inch
    int PrintMode = 0;                  // passes
    int YCycleTimes = 0;                // repeats along Y
    double YCycleLength = 0;            // mm; 0 when the job repeats by copies
    double YCycleSpace = 0;             // mm
    int nJobType = 0;                   // 1 file print, else calibration print
    bool IsCopyPrt = false;             // lay the image out XCopyNum x YCopyNum times
    int XCopyNum = 0;
    int YCopyNum = 0;
    double XCopyGap = 0;                // mm
    double YCopyGap = 0;                // mm
};

Q_DECLARE_METATYPE(_JOB_INFO*)

// The job in pointer element 0 of a request, or null.
inline _JOB_INFO* jobOf(const _stuTransParam* p)
{
    void* job = nullptr;
    if (!p || !p->GetPointer(&job, 0))
        return nullptr;
    return static_cast<_JOB_INFO*>(job);
}
