// Calibration printing: one of the board's own patterns, printed with the settings of a job
// print. The hardware thread (and, through the blocking print event, the engine thread) waits
// until the board has finished it.

#include "RealDo.h"

#include "EngineProtocol.h"

#include "QPrinterCfgParam.h"

#include <JobPrint.h>
#include <JobPrintRecords.h>

namespace {

// Board pattern code of each calibration type, by the index of the calibration page's list.
constexpr int kPatternCodes[] = {1, 2, 3, 4, 5, 6, 9, 13, 22, 15, 16, 18};
constexpr int kPatternCount = int(sizeof(kPatternCodes) / sizeof(kPatternCodes[0]));

// Board sub-type code of calibration colours 0 to 3.
constexpr int kSubTypeCodes[] = {2, 1, 0, 3};

constexpr int kPatternLeftHorizontal = 4;
constexpr int kPatternRightHorizontal = 5;
constexpr int kPatternNozzleAllCheck = 13;

// Pattern code and parameter for the calibration settings; false for a type or colour that
// has no pattern (nothing is then sent).
bool calibrationCommand(int type, int subType, int calibrateType, int* code, int* param)
{
    if (type < 0 || type >= kPatternCount)
        return false;
    *code = kPatternCodes[type];
    *param = 0;
    if (*code == kPatternLeftHorizontal || *code == kPatternRightHorizontal) {
        if (calibrateType == 1) {
            if (subType < 0 || subType > 3)
                return false;
            *param = kSubTypeCodes[subType] * 256 + 1;
        } else {
            *param = calibrateType;
        }
    } else if (*code == kPatternNozzleAllCheck) {
        *param = 4;
    }
    return true;
}

} // namespace

bool RealDo::do_calibrationPrint(int* pnError)
{
    // A board that refused its settings would print the pattern with stale values.
    int code = 0;
    int param = 0;
    if (m_pCfgParam && m_printerSetting) {
        const int prepared = do_setBoardParams();
        if (prepared != 0) {
            if (pnError)
                *pnError = prepared;
            emit signal_printCompleted();
            return false;
        }
    }
    if (!m_pCfgParam || !m_printerSetting
        || !calibrationCommand(m_pCfgParam->getCurCalibrationType(),
                               m_pCfgParam->getCalibrationSubType(),
                               m_pCfgParam->get_CalibrateType(), &code, &param)) {
        emit signal_printCompleted();
        return false;
    }

    const int started = SendCalibrateCmd(code, param, &*m_printerSetting);
    GetBoardStatus();
    GetBoardError();
    if (started != JP_CALIBRATE_STARTED) {
        emit signal_printCompleted();
        return false;
    }

    // The board reports ready or finished when the pattern is done or was aborted; off line
    // or at shutdown the wait ends as a failure.
    // A board that was off line even once has lost the pattern: a failure (4002) too.
    boardpoll::OfflineWatch offline;
    for (;;) {
        const int status = GetBoardStatus();
        if (status == JP_STATUS_READY || status == JP_STATUS_FINISHED)
            break;
        if (offline.note(status) || !sleepUnlessShutdown(boardpoll::kPollIntervalMs)) {
            emit signal_printCompleted();
            return false;
        }
    }
    sleepUnlessShutdown(boardpoll::kSettleMs);
    emit signal_printCompleted();
    if (offline.seen) {
        if (pnError)
            *pnError = EngineProtocol::eErr_Offline;
        return false;
    }
    return true;
}
