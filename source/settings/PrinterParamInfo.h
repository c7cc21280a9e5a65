#pragma once

#include "JobPrintRecords.h" // _LAYER_SETTING: the board's own layer format

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// How a key of printer.ini of each kind is held in the record (Field) and handed over by its
// accessors (Value). Flags and bytes keep the low byte of the integer in the file.
namespace printer_kind {
struct Int { using Field = int; using Value = int; };
struct Flag { using Field = std::uint8_t; using Value = bool; };
struct Byte { using Field = std::uint8_t; using Value = unsigned char; };
struct Real { using Field = double; using Value = double; };
} // namespace printer_kind

// One entry of the list of resolutions that print files may have.
struct _RESOLUTION_ENTRY
{
    int XDPI = 0;
    int YDPI = 0;
};

// Values that live only while the program runs: never in a file, and kept through a reload.
struct _PRINTER_RUNTIME_INFO
{
    int CurCalibrationType = 0;
    std::uint8_t IsJobPrinting = 0;
    int CalibrationSubType = 0;
    QString FirmwareFile;
    QString WaveformFile;
    std::uint8_t RuntimeFlag = 0;
};

// Every printer setting of the model in use: one field per key of printer.ini, named after the
// key, plus a few fields that exist only while the program runs. The lists are empty until the
// settings are loaded.
struct _PRINTER_PARAM_INFO
{
    // Every number 0, every flag false, both paths empty, every list empty.
    void Reset();
    // Empties every list that is loaded with the settings.
    void FreeArrays();

#define PRINTER_KEY(kind, group, key, field, access) printer_kind::kind::Field field = {};
#define PRINTER_LIST(kind, group, prefix, field, count, access) std::vector<printer_kind::kind::Field> field;
#include "PrinterKeys.def"

    // [BidirReviseDpi%1] SpdRevise%1: [resolution index][speed index]
    std::array<std::array<int, 4>, 4> SpdRevise = {};
    // [LayerSetting%1], layerNum records as loaded
    std::vector<_LAYER_SETTING> LayerSetting;
    // [resolution%1], cntofres entries
    std::vector<_RESOLUTION_ENTRY> resolution;

    _PRINTER_RUNTIME_INFO runtime;
    // The colour modes come from colormodecfg.ini.
    int cntofcolormode = 0;
    std::vector<std::wstring> colorModeName;
};

// Where a key stands in printer.ini and the field that holds it.
template <typename Kind>
struct PrinterKey
{
    const char* group;
    const char* name;
    typename Kind::Field _PRINTER_PARAM_INFO::*field;
};

// A numbered list of keys, prefix0 .. prefix<count - 1>, and the field that holds it.
template <typename Kind>
struct PrinterKeyList
{
    const char* group;
    const char* prefix;
    std::vector<typename Kind::Field> _PRINTER_PARAM_INFO::*field;
    int count;
};

// Every key of PrinterKeys.def under the name of its field: printer_key::nPass.
namespace printer_key {
#define PRINTER_KEY(kind, group, key, field, access) \
    constexpr PrinterKey<printer_kind::kind> field {#group, #key, &_PRINTER_PARAM_INFO::field};
#define PRINTER_LIST(kind, group, prefix, field, count, access) \
    constexpr PrinterKeyList<printer_kind::kind> field {#group, #prefix, &_PRINTER_PARAM_INFO::field, count};
#include "PrinterKeys.def"
} // namespace printer_key
