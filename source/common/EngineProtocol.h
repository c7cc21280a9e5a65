#pragma once

// The numbers the print engine and the user interface exchange: print requests, engine states,
// maintenance command ids, result codes and print events. Board states and board message codes
// are the board library's own (JP_STATUS_*, JP_MSG_* in JobPrint.h) and are used from there.

// Maintenance command ids (first argument of the engine's command request and its answer).
// Ids named RESERVED do no work in this program: the engine answers them unchanged or keeps them
// pending until a stop. Ids no code uses are left unnamed.
enum WB_CMD
{
    WB_CMD_CAR_MOVE_LEFT = 0,
    WB_CMD_CAR_MOVE_RIGHT = 1,
    WB_CMD_BELT_MOVE_BACK = 2,
    WB_CMD_BELT_MOVE_FORWARD = 3,
    WB_CMD_BELT_SLOW_SPEED = 4,
    WB_CMD_CAR_LIFT = 5,
    WB_CMD_CAR_LOWER = 6,
    WB_CMD_CAR_ADJUST_HEIGHT = 7,
    WB_CMD_MEASURE_MEDIA = 8,
    WB_CMD_AUTO_CLEAN = 10,
    WB_CMD_PRESS_INK = 11,
    WB_CMD_WIPE_HEADS = 12,
    WB_CMD_PRESS_INK_2 = 13, // a second id of the same action
    WB_CMD_WET_HEADS = 14,
    WB_CMD_IDLE_SPRAY = 15,
    WB_CMD_RESERVED_16 = 16,
    WB_CMD_RESERVED_17 = 17,
    WB_CMD_RESERVED_18 = 18,
    WB_CMD_RESERVED_19 = 19,
    WB_CMD_RESERVED_20 = 20,
    WB_CMD_RESERVED_21 = 21,
    WB_CMD_LOAD_INK = 24,
    WB_CMD_READ_TEMPERATURE = 25,
    WB_CMD_WRITE_TEMPERATURE = 26,
    WB_CMD_RESERVED_30 = 30,
    WB_CMD_SET_NEGATIVE_PRESSURE = 31,
    WB_CMD_HEAD_VOLTAGE = 32, // its answer clears the voltage notice
    WB_CMD_READ_BASE_VOLTAGE = 33,
    WB_CMD_WRITE_ADJUST_VOLTAGE = 34,
    WB_CMD_READ_WAVEFORM = 35,
    WB_CMD_WRITE_WAVEFORM = 36,
    WB_CMD_RESERVED_37 = 37,
    WB_CMD_RESERVED_38 = 38,
    WB_CMD_RESERVED_40 = 40,
    WB_CMD_STOP_MOVE = 41,
    WB_CMD_SET_STEP_SPEED = 42,
    WB_CMD_READ_HEAD_INFO = 43,
    WB_CMD_KEEP_WET = 44,
    WB_CMD_RESERVED_45 = 45,
    WB_CMD_RESERVED_46 = 46,
    WB_CMD_RESERVED_47 = 47,
    WB_CMD_RESERVED_48 = 48,
    WB_CMD_RESERVED_49 = 49,
    WB_CMD_RESERVED_50 = 50,
    WB_CMD_RESERVED_51 = 51,
    WB_CMD_RESERVED_52 = 52,
    WB_CMD_RESERVED_53 = 53,
    WB_CMD_RESERVED_54 = 54,
    WB_CMD_RESERVED_55 = 55,
    WB_CMD_RESERVED_56 = 56,
    WB_CMD_RESERVED_57 = 57,
    WB_CMD_RESERVED_58 = 58,
    WB_CMD_WHILE_PRINTING = 59,
    WB_CMD_RESERVED_60 = 60,
    WB_CMD_CANCEL_MEASURE = 61,
    WB_CMD_RESERVED_62 = 62,
    WB_CMD_MEASURE_HEIGHT = 63,
    WB_CMD_UPDATE_BOARD = 64,
    WB_CMD_WRITE_WAVE = 65,
    WB_CMD_COUNT = 67 // ids 0 to 66 have a handler
};

// Print events of the hardware layer.
enum ePipelineEvent
{
    ePipeline_printPrepare = 0,
    ePipeline_pPrintStart = 1,
    ePipeline_printPause = 2,
    ePipeline_printResume = 3,
    ePipeline_printCompleted = 4, // stop the print
    ePipeline_UrgentResume = 5    // clear the pause flag
};

// Engine states, print request types and result codes. The engine's front (Spooler) carries
// them as its own members, so Spooler::eState_Idle and EngineProtocol::eState_Idle are one.
struct EngineProtocol
{
    // States of the engine's state machine; also the answer of the state query.
    enum ePrinterState
    {
        eState_Offline = 0,
        eState_Idle = 1,
        eState_Printing = 2,
        eState_Paused = 3,
        eState_UrgentPaused = 4,
        eState_Maintain = 5,
        eState_Syserror = 6,
        eState_Count
    };

    // Traps the engine passes on to the job page (the first argument of signal_trap).
    enum eTrap
    {
        eTrap_Connected = 1,
        eTrap_Disconnected = 2,
        eTrap_FirmwareStarted = 3,
        eTrap_FirmwareFailed = 4,
        eTrap_FirmwareDone = 5,
        eTrap_PrintAborted1 = 6, // four traps of an aborted print, taken alike
        eTrap_PrintAborted2 = 7,
        eTrap_PrintAborted3 = 8,
        eTrap_PrintAborted4 = 9,
        eTrap_Alarm = 10,
        eTrap_PauseButtonPressed = 11,
        eTrap_PauseButtonReleased = 12,
        eTrap_NegativePressure = 13,
        eTrap_InkBarrels = 14,
        eTrap_PeripheralVersion = 15
    };

    // Request types of the print request and of its answer.
    enum ePrintRequest
    {
        ePrint_Print = 1,
        ePrint_Pause = 2,
        ePrint_Resume = 3,
        ePrint_Stop = 4,
        ePrint_Completion = 5,
        ePrint_Calibration = 6,
        ePrint_ConcatenatedList = 7
    };

    // Result codes of the engine's answers (0 is success).
    enum eResult
    {
        eResult_Ok = 0,
        eErr_NotAllowed = 501,        // not allowed in the engine's present state
        eErr_Resolution = 502,
        eErr_ColorCount = 503,
        eErr_Moving = 4001,           // displaced by a newer command, or the printer is moving
        eErr_Offline = 4002,
        eErr_FileOpen = 4003,
        eErr_FileRead = 4004,
        eErr_FileSize = 4005,
        eErr_Pause = 4006,
        eErr_Resume = 4007,
        eErr_CopyPrint = 4008,
        eErr_OpenPrinter = 4009,
        eErr_SendData = 4010,
        eErr_UpgradeBoard = 4011,
        eErr_WriteWave = 4012,
        eErr_PrintPass = 4014,
        eErr_CarCollision = 4015,
        eErr_MoveCar = 4019,
        eErr_CarHeight = 4023,
        eErr_StepBelt = 4026,
        eErr_PrintParameter = 4028,
        eErr_HeadBoard = 4030
    };

    // Value 0 of a successful keep-wet answer.
    enum eKeepWet
    {
        eKeepWet_Done = 100,
        eKeepWet_LeftTray = 101
    };

    // A pending maintenance command that the operator's stop ended is answered eErr_Moving
    // with the stop's id in this result word; any other answer leaves the word 0.
    static constexpr int kEndedByWord = 1;

    // Whether a maintenance answer is that of a command the operator's stop ended.
    template <class Param>
    static bool EndedByStop(const Param* pParam)
    {
        return pParam && pParam->GetResult(0) == eErr_Moving
            && pParam->GetResult(kEndedByWord) == WB_CMD_STOP_MOVE;
    }
};
