// Board library: the only way the program reaches the printer's boards.
//
// Every call returns non-zero on success and 0 on failure, except where noted. Calls may come from
// any thread at the same time; none of them blocks for long except Printer_Send, which waits while
// the board's buffer is full and returns early (short) when the print is aborted, the link drops or
// the library is closed. Before SystemInit and after SystemClose every call returns 0, except
// SetMessageCallback and GetStepReviseValue.
#pragma once

#include <cstdint>

#include "JobPrintRecords.h"

using JP_HANDLE = void*;            // print channel; never null when valid
using JP_HWND = std::uintptr_t;     // opaque; echoed back to the message callback

// Called from the library's own thread, outside its lock, in the order the messages were produced,
// never after SystemClose has returned. It must not block; posting to an event queue is the intent.
using JP_MESSAGE_CALLBACK = void (*)(void* ctx, JP_HWND hWnd, unsigned msg, std::uintptr_t wParam,
                                     std::intptr_t lParam);

enum {
    JP_STATUS_OFFLINE = 0,
    JP_STATUS_READY = 1,
    JP_STATUS_PRINTING = 2,
    JP_STATUS_PAUSED = 3,
    JP_STATUS_FINISHED = 5,
    JP_STATUS_MOVING = 7
};

// wParam of the board message.
enum { JP_MSG_PROGRESS = 16, JP_MSG_EVENT = 20, JP_MSG_LINK = 22 };

// Board event codes (lParam of JP_MSG_EVENT).
constexpr std::uint32_t JP_EVENT_UPGRADING = 0x02020800u;
constexpr std::uint32_t JP_EVENT_UPGRADE_DONE = 0x02020801u;
constexpr std::uint32_t JP_EVENT_INIT_DSP = 0x08020003u;
constexpr std::uint32_t JP_EVENT_INIT_HEAD_BOARD = 0x08020004u;
constexpr std::uint32_t JP_EVENT_INK_SUPPLY_OVERTIME = 0x20020017u;

// SendJetCommand codes.
enum { JP_JET_STOP_MOTION = 33, JP_JET_CANCEL_MEASURE = 34, JP_JET_MEASURE = 35, JP_JET_ACK_EVENT = 112 };

// MoveCmd codes.
enum {
    JP_MOVE_CAR_LEFT = 1,
    JP_MOVE_CAR_RIGHT = 2,
    JP_MOVE_BELT_3 = 3,
    JP_MOVE_BELT_4 = 4,
    JP_MOVE_LIFT_UP = 5,
    JP_MOVE_LIFT_DOWN = 6
};

// SendCalibrateCmd results.
enum { JP_CALIBRATE_REFUSED = 0, JP_CALIBRATE_STARTED = 1, JP_CALIBRATE_BUSY = 2 };

extern "C" {

// Life cycle
int SystemInit();
int SetMessageWindow(JP_HWND hWnd, unsigned msg);
int SetMessageCallback(JP_MESSAGE_CALLBACK cb, void* ctx);
int SystemClose();

// Printing
int Printer_Abort();
int Printer_IsOpen();
JP_HANDLE Printer_Open();
// Returns the bytes accepted: length on success, fewer (normally 0) on failure. A null handle
// means the channel that is open.
int Printer_Send(JP_HANDLE h, const void* data, int length);
int Printer_Close(JP_HANDLE h);
int OpenMulitImagePrinter2(const _MULTI_IMAGE_INFO* img, int count, double totalHeightIn,
                           double totalWidthIn, bool flag, const void* zero1076);
int Printer_PauseOrResume();   // toggles

// Board state: status JP_STATUS_*, and the last error code.
int GetBoardStatus();
int GetBoardError();

// Print preparation
int SetLanguage(int lang);
int SetPrinterSetting_API(_PRINTER_SETTING* ps);
int GetPrinterSetting_API(_PRINTER_SETTING* ps);
int SetSJobSetting(_JOB_SETTING* js);
int SetSeviceSetting(_SEVICE_SETTING* ss);
int SetUVOffsetDistToFw(JP_UV_OFFSETS offsets, float printSense);

// Motion and commands
int MoveCmd(int code, int pulses, int speed);
int SendJetCommand(int cmd, int value);

// Calibration: SendCalibrateCmd returns JP_CALIBRATE_*; GetStepReviseValue the new step.
int SendCalibrateCmd(int pattern, int param, _PRINTER_SETTING* ps);
int GetStepReviseValue(float fineTune, int pass, _CALIBRATION_SETTING* cs, bool firstPass);

// Heads
int GetRealTimeInfo2(_REALTIME_INFO* heads16, int* count, int mask);
int SetRealTimeInfo2(const _REALTIME_INFO* heads, int count, int mask);
int Down382WaveForm(const unsigned char* pkt, int length, int flag);

// Firmware
int BeginUpdating(const unsigned char* image, int size);

// Board records
int GetBoardSetting(_BOARD_SETTING* bs);
int SetBoardSetting(_BOARD_SETTING* bs);
int GetBoardData(int index, void* rec, int len);
int SetBoardData(int index, const void* rec, int len);
int GetUserSetInfo(_USER_SET_INFO* info);
int SetUserSetInfo(_USER_SET_INFO* info);
int SetGetBoardGrayMap(unsigned char map[4], int* out, int mode);
int SetOutputColorDeep(unsigned char depth);
int WriteSpeed(int hertz);
int GetUVStatus(unsigned* word);
int SetUVStatus(unsigned word);
int SetWhiteInkCycleParam(_WHITE_INK_CYCLE_PARAM p);

// Head rows: row count, and per row a colour mask (bits 0-11 colour, 28-35 white, 36-43 varnish).
int GetRowNum();
std::uint64_t GetRowColor(int row);

}  // extern "C"
