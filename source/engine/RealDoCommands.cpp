// Maintenance commands: the command table and the handlers that reach the board (moves, stop,
// idle spray, height measuring, head temperatures and voltages). The dispatcher with its one
// pending command and the action monitor that finishes it live with the rest of the layer.

#include "RealDo.h"

#include "EngineProtocol.h"
#include "HeadRecords.h"

#include "QPrinterCfgParam.h"
#include "Units.h"

#include <JobPrint.h>
#include <JobPrintRecords.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using namespace HeadLayout;

void storeResult(_stuTransParam* p, int code)
{
    if (p)
        p->SetResult(0, code);
}

// Without the settings there are no lengths, speeds or values to send.
bool noSettings(const QPrinterCfgParam* cfg, _stuTransParam* p)
{
    if (cfg)
        return false;
    storeResult(p, EngineProtocol::eErr_PrintParameter);
    return true;
}

// The heads' records of the parts in mask, or the head board's failure stored in p.
bool readHeadsOrFail(HeadRecords& heads, int& count, int mask, _stuTransParam* p)
{
    if (ReadHeads(heads, count, mask))
        return true;
    storeResult(p, EngineProtocol::eErr_HeadBoard);
    return false;
}

// Whole pulses per millimetre first, then the length times that, cut to a whole number again.
int movePulses(double lengthMm, double pulsesPerInch)
{
    const double pulses = std::trunc(lengthMm * std::trunc(pulsesPerInch / kMmPerInch));
    // Settings far out of range must not overflow the conversion.
    if (std::isnan(pulses))
        return 0;
    if (pulses <= double(INT_MIN))
        return INT_MIN;
    if (pulses >= double(INT_MAX))
        return INT_MAX;
    return int(pulses);
}

// The carriage, belt and lift moves differ only in these; one function runs them all.
struct MoveCommand
{
    using Length = decltype(&QPrinterCfgParam::get_MoveLength);
    using Speed = decltype(&QPrinterCfgParam::get_nXMoveSpeed);

    int id;
    int code;         // board move code
    int beamCode;     // on a beam machine (printer type 1), which drives the Y axis the other way round
    Length length;
    Length pulsesPerInch;
    Speed speed;
    bool speedReversed; // the board counts carriage speed levels the other way: 8 - level
    int failCode;
};

constexpr MoveCommand kMoveCommands[] = {
    {WB_CMD_CAR_MOVE_LEFT, JP_MOVE_CAR_LEFT, JP_MOVE_CAR_LEFT, &QPrinterCfgParam::get_MoveLength,
     &QPrinterCfgParam::get_fPulsePerInchX, &QPrinterCfgParam::get_nXMoveSpeed, true,
     EngineProtocol::eErr_MoveCar},
    {WB_CMD_CAR_MOVE_RIGHT, JP_MOVE_CAR_RIGHT, JP_MOVE_CAR_RIGHT, &QPrinterCfgParam::get_MoveLength,
     &QPrinterCfgParam::get_fPulsePerInchX, &QPrinterCfgParam::get_nXMoveSpeed, true,
     EngineProtocol::eErr_MoveCar},
    {WB_CMD_BELT_MOVE_BACK, JP_MOVE_BELT_4, JP_MOVE_BELT_3, &QPrinterCfgParam::get_MoveLength,
     &QPrinterCfgParam::get_fPulsePerInchY, &QPrinterCfgParam::get_nYMoveSpeed, false,
     EngineProtocol::eErr_StepBelt},
    {WB_CMD_BELT_MOVE_FORWARD, JP_MOVE_BELT_3, JP_MOVE_BELT_4, &QPrinterCfgParam::get_MoveLength,
     &QPrinterCfgParam::get_fPulsePerInchY, &QPrinterCfgParam::get_nYMoveSpeed, false,
     EngineProtocol::eErr_StepBelt},
    {WB_CMD_CAR_LIFT, JP_MOVE_LIFT_UP, JP_MOVE_LIFT_UP, &QPrinterCfgParam::get_ZMoveLength,
     &QPrinterCfgParam::get_fPulsePerInchZ, &QPrinterCfgParam::get_nZMoveSpeed, false,
     EngineProtocol::eErr_CarHeight},
    {WB_CMD_CAR_LOWER, JP_MOVE_LIFT_DOWN, JP_MOVE_LIFT_DOWN, &QPrinterCfgParam::get_ZMoveLength,
     &QPrinterCfgParam::get_fPulsePerInchZ, &QPrinterCfgParam::get_nZMoveSpeed, false,
     EngineProtocol::eErr_CarHeight},
};

const MoveCommand* findMoveCommand(int id)
{
    for (const MoveCommand& move : kMoveCommands)
        if (move.id == id)
            return &move;
    return nullptr;
}

// True while the board carries the move out.
bool runMove(const MoveCommand& move, const QPrinterCfgParam* cfg, _stuTransParam* p)
{
    if (noSettings(cfg, p))
        return false;
    const int code = cfg->get_PrinterType() == 1 ? move.beamCode : move.code;
    const int pulses = movePulses((cfg->*move.length)(), (cfg->*move.pulsesPerInch)());
    const int level = (cfg->*move.speed)();
    if (MoveCmd(code, pulses, move.speedReversed ? 8 - level : level) == 0) {
        storeResult(p, move.failCode);
        return false;
    }
    return true;
}

// Whether every voltage a write of these records would carry is a number.
bool allVoltagesFinite(const HeadRecords& heads, int count)
{
    for (int i = 0; i < count; ++i) {
        const _REALTIME_INFO& head = heads[size_t(i)];
        const int channels = std::clamp(head.nVoltageNum, 0, JP_MAX_VOLTAGES);
        for (int j = 0; j < channels; ++j)
            if (!std::isfinite(head.fAdjustVoltage[j]) || !std::isfinite(head.fBaseVoltage[j]))
                return false;
    }
    return true;
}

} // namespace

bool RealDo::dispatchCommand(int nCmdId, _stuTransParam* p)
{
    if (const MoveCommand* move = findMoveCommand(nCmdId))
        return runMove(*move, m_pCfgParam, p);
    switch (nCmdId) {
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
    case WB_CMD_RESERVED_37:
    case WB_CMD_RESERVED_40:
    case WB_CMD_RESERVED_45: case WB_CMD_RESERVED_46: case WB_CMD_RESERVED_47: case WB_CMD_RESERVED_48:
    case WB_CMD_RESERVED_49: case WB_CMD_RESERVED_50: case WB_CMD_RESERVED_51: case WB_CMD_RESERVED_52:
    case WB_CMD_RESERVED_53: case WB_CMD_RESERVED_54: case WB_CMD_RESERVED_55: case WB_CMD_RESERVED_56:
    case WB_CMD_RESERVED_57: case WB_CMD_RESERVED_58: case WB_CMD_WHILE_PRINTING: case WB_CMD_RESERVED_60:
    case WB_CMD_RESERVED_62:
        return true;
    // Every other id, known or not, is answered at once with the request unchanged.
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Stop

bool RealDo::cmd_stopMove(_stuTransParam*)
{
    SendJetCommand(JP_JET_STOP_MOTION, 0);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Printer setting: idle spray and height measuring

bool RealDo::cmd_setSprayWhileIdle(_stuTransParam* p)
{
    if (noSettings(m_pCfgParam, p) || !m_printerSetting)
        return false;
    // Change only that byte of the board's own record; a record that could not be read is
    // not sent back.
    if (GetPrinterSetting_API(&*m_printerSetting) == 0) {
        storeResult(p, EngineProtocol::eErr_PrintParameter);
        return false;
    }
    jp_put<std::uint8_t>(*m_printerSetting, jp_ps::bSprayWhileIdle,
                         m_pCfgParam->get_bSprayWhileIdle() ? 1 : 0);
    if (SetPrinterSetting_API(&*m_printerSetting) == 0)
        storeResult(p, EngineProtocol::eErr_PrintParameter);
    return false;
}

bool RealDo::cmd_measureHeight(_stuTransParam* p)
{
    if (noSettings(m_pCfgParam, p) || !m_printerSetting)
        return false;
    fillPrinterSetting(&*m_printerSetting);
    // A measurement the board never started must not be reported as measured.
    if (SetPrinterSetting_API(&*m_printerSetting) == 0
        || SendJetCommand(JP_JET_MEASURE, 1) == 0) {
        storeResult(p, EngineProtocol::eErr_PrintParameter);
        return false;
    }
    GetPrinterSetting_API(&*m_printerSetting);
    return true;
}

bool RealDo::cmd_cancelMeasureHeight(_stuTransParam*)
{
    SendJetCommand(JP_JET_CANCEL_MEASURE, 1);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Head temperatures and voltages

bool RealDo::cmd_getTemperature(_stuTransParam* p)
{
    HeadRecords heads;
    int count = 0;
    if (!readHeadsOrFail(heads, count, kMaskCurTemperature, p))
        return false;
    // A record with fewer elements than heads keeps what fits.
    for (int i = 0; i < count && p; ++i)
        p->SetDouble(double(heads[size_t(i)].fCurTemperature), i);
    return false;
}

bool RealDo::cmd_setTemperature(_stuTransParam* p)
{
    if (noSettings(m_pCfgParam, p))
        return false;
    HeadRecords heads;
    int count = 0;
    if (!readHeadsOrFail(heads, count, kMaskTemperatures, p))
        return false;
    count = std::min(count, kSetTemperatureEntries);
    for (int i = 0; i < count; ++i)
        heads[size_t(i)].fSetTemperature = float(m_pCfgParam->get_cTemperatureSet(i));
    if (SetRealTimeInfo2(heads.data(), count, kMaskWriteSetTemperature) == 0)
        storeResult(p, EngineProtocol::eErr_HeadBoard);
    return false;
}

bool RealDo::cmd_getVoltage(_stuTransParam* p)
{
    HeadRecords heads;
    int count = 0;
    if (!readHeadsOrFail(heads, count, kMaskBaseVoltage, p))
        return false;
    for (int i = 0; i < count && p; ++i)
        for (int j = 0; j < kBaseVoltagesPerHead; ++j)
            p->SetDouble(double(heads[size_t(i)].fBaseVoltage[j]), BaseVoltageIndex(i, j));
    return false;
}

bool RealDo::cmd_setVoltage(_stuTransParam* p)
{
    if (noSettings(m_pCfgParam, p))
        return false;
    HeadRecords heads;
    int count = 0;
    if (!readHeadsOrFail(heads, count, kMaskVoltages, p))
        return false;
    // One layout with the print-heads page: the values of head i, channel j, are stored at
    // i x PieceOfHead + j. Channels beyond PieceOfHead keep what the board holds.
    const int perHead = PiecesPerHead(m_pCfgParam->get_PieceOfHead());
    // The settings hold 64 entries of each kind: heads beyond them are left as they are.
    count = std::min(count, kVoltageEntries / perHead);
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < perHead; ++j) {
            const int entry = VoltageEntry(i, j, perHead);
            heads[size_t(i)].fAdjustVoltage[j] = float(m_pCfgParam->get_cVoltage(entry));
            heads[size_t(i)].fBaseVoltage[j] = float(m_pCfgParam->get_cVoltageBase(entry));
        }
    }
    // Channels the settings do not describe go back as the board gave them; one that holds no
    // number (a damaged record) is not sent back, and nothing is written.
    if (!allVoltagesFinite(heads, count) || SetRealTimeInfo2(heads.data(), count, kMaskVoltages) == 0)
        storeResult(p, EngineProtocol::eErr_HeadBoard);
    return false;
}
