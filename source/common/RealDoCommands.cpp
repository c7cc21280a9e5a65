// Maintenance commands: the command table and its handlers.
//
// The handlers that reach the board are not built yet: each answers at once with the failure
// its command reports when the board refuses, so that no page waits for an answer.

#include "RealDo.h"

namespace {

enum {
    kErrMoveCar = 4019,
    kErrCarHeight = 4023,
    kErrStepBelt = 4026,
    kErrPrintParameter = 4028,
    kErrHeadBoard = 4030,
};

bool notBuilt(_stuTransParam* p, int code)
{
    if (p)
        p->SetResult(0, code);
    return false;
}

} // namespace

bool RealDo::dispatchCommand(int nCmdId, _stuTransParam* p)
{
    switch (nCmdId) {
    case WB_CMD_CAR_MOVE_LEFT: return cmd_carMoveLeft(p);
    case WB_CMD_CAR_MOVE_RIGHT: return cmd_carMoveRight(p);
    case WB_CMD_BELT_MOVE_BACK: return cmd_beamOrBeltMoveBack(p);
    case WB_CMD_BELT_MOVE_FORWARD: return cmd_beamOrBeltMoveForward(p);
    case WB_CMD_CAR_LIFT: return cmd_carLift(p);
    case WB_CMD_CAR_LOWER: return cmd_carLower(p);
    case WB_CMD_IDLE_SPRAY: return cmd_setSprayWhileIdle(p);
    case WB_CMD_READ_TEMPERATURE: return cmd_getTemperature(p);
    case WB_CMD_WRITE_TEMPERATURE: return cmd_setTemperature(p);
    case WB_CMD_READ_BASE_VOLTAGE: return cmd_getVoltage(p);
    case WB_CMD_WRITE_ADJUST_VOLTAGE: return cmd_setVoltage(p);
    case WB_CMD_STOP_MOVE: return cmd_stopMove(p);
    case WB_CMD_CANCEL_MEASURE: return cmd_cancelMeasureHeight(p);
    case WB_CMD_MEASURE_HEIGHT: return cmd_measureHeight(p);
    case WB_CMD_UPDATE_BOARD: return cmd_updateFirmware(p);
    case WB_CMD_WRITE_WAVE: return cmd_downloadWaveform(p);
    // Commands the board finishes on its own: they stay pending until a stop or a newer one.
    case 37:
    case 40:
    case 45: case 46: case 47: case 48: case 49: case 50: case 51: case 52:
    case 53: case 54: case 55: case 56: case 57: case 58: case 59: case 60:
    case 62:
        return true;
    // Every other id, known or not, is answered at once with the request unchanged.
    default:
        return false;
    }
}

bool RealDo::cmd_carMoveLeft(_stuTransParam* p) { return notBuilt(p, kErrMoveCar); }
bool RealDo::cmd_carMoveRight(_stuTransParam* p) { return notBuilt(p, kErrMoveCar); }
bool RealDo::cmd_beamOrBeltMoveBack(_stuTransParam* p) { return notBuilt(p, kErrStepBelt); }
bool RealDo::cmd_beamOrBeltMoveForward(_stuTransParam* p) { return notBuilt(p, kErrStepBelt); }
bool RealDo::cmd_carLift(_stuTransParam* p) { return notBuilt(p, kErrCarHeight); }
bool RealDo::cmd_carLower(_stuTransParam* p) { return notBuilt(p, kErrCarHeight); }
bool RealDo::cmd_setSprayWhileIdle(_stuTransParam* p) { return notBuilt(p, kErrPrintParameter); }
bool RealDo::cmd_getTemperature(_stuTransParam* p) { return notBuilt(p, kErrHeadBoard); }
bool RealDo::cmd_setTemperature(_stuTransParam* p) { return notBuilt(p, kErrHeadBoard); }
bool RealDo::cmd_getVoltage(_stuTransParam* p) { return notBuilt(p, kErrHeadBoard); }
bool RealDo::cmd_setVoltage(_stuTransParam* p) { return notBuilt(p, kErrHeadBoard); }
bool RealDo::cmd_stopMove(_stuTransParam* p) { return notBuilt(p, kErrMoveCar); }
bool RealDo::cmd_cancelMeasureHeight(_stuTransParam* p) { return notBuilt(p, kErrCarHeight); }
bool RealDo::cmd_measureHeight(_stuTransParam* p) { return notBuilt(p, kErrPrintParameter); }
