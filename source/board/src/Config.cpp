// Configuration keys, their parsing and their limits; names of the board calls.
#include <charconv>
#include <cstring>
#include <limits>
#include <type_traits>
#include <cmath>
#include <functional>
#include <sstream>

#include "Board.h"

namespace jpsim {
namespace detail {

namespace {

// Indexed by the integer value of Fn, so the order of these names must follow the order of the Fn
// enumerators exactly; fnName and fnByName both rely on that.
const char* const kFnNames[] = {
    "SystemInit",         "SetMessageWindow",      "SetMessageCallback", "SystemClose",
    "Printer_Abort",      "Printer_IsOpen",        "Printer_Open",       "Printer_Send",
    "Printer_Close",      "OpenMulitImagePrinter2", "Printer_PauseOrResume", "GetBoardStatus",
    "GetBoardError",      "SetLanguage",           "SetPrinterSetting_API", "GetPrinterSetting_API",
    "SetSJobSetting",     "SetSeviceSetting",      "SetUVOffsetDistToFw", "MoveCmd",
    "SendJetCommand",     "SendCalibrateCmd",      "GetStepReviseValue", "GetRealTimeInfo2",
    "SetRealTimeInfo2",   "Down382WaveForm",       "BeginUpdating",      "GetBoardSetting",
    "SetBoardSetting",    "GetBoardData",          "SetBoardData",       "GetUserSetInfo",
    "SetUserSetInfo",     "SetGetBoardGrayMap",    "SetOutputColorDeep", "WriteSpeed",
    "GetUVStatus",        "SetUVStatus",           "SetWhiteInkCycleParam", "GetRowNum",
    "GetRowColor",
};
// Adding a call to Fn without a name here (or the reverse) stops the build instead of shifting
// every later name by one.
static_assert(sizeof(kFnNames) / sizeof(kFnNames[0]) == static_cast<int>(Fn::Count), "one name per call");

// Strips spaces, tabs and carriage returns from both ends, so "  bootMs = 5\r" becomes "bootMs =
// 5"; text made only of those characters yields an empty string.
std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Accepts an optional leading '-' and then an optional 0x/0X prefix, so "-0x10" reads as -16; the
// whole text must be digits, and out is left untouched on any failure.
template <typename T>
bool parseInteger(const std::string& text, T& out)
{
    const char* b = text.data();
    const char* e = b + text.size();
    int base = 10;
    bool negative = false;
    if (b != e && *b == '-') {
        negative = true;
        ++b;
    }
    // Needs at least one character after "0x" to switch to hex; a bare "0x" stays decimal, parses
    // "0" and then fails because 'x' is left over.
    if (e - b > 2 && b[0] == '0' && (b[1] == 'x' || b[1] == 'X')) {
        base = 16;
        b += 2;
    }
    unsigned long long v = 0;
    auto r = std::from_chars(b, e, v, base);
    // Fails on empty text or a lone "-", on overflow of unsigned long long, and on trailing
    // characters such as "12ms"; a second '-' also fails because the unsigned parse rejects it.
    if (r.ec != std::errc() || r.ptr != e || b == e) return false;
    // Unsigned targets reject any negative, and "-0" is rejected too because v is 0.
    if (negative) {
        if (!std::is_signed<T>::value || v == 0 ||
            v - 1 > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
            return false;
        // Negates v-1 and then subtracts one so the most negative value fits, e.g. for int
        // "-2147483648" gives v-1 = 2147483647, which is accepted, and the result is INT_MIN
        // without overflowing long long.
        out = static_cast<T>(-static_cast<long long>(v - 1) - 1);
        return true;
    }
    // Checks the range against the real field type T, so "300" passes for int but would fail for
    // an 8-bit unsigned target.
    if (v > static_cast<unsigned long long>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(v);
    return true;
}

// The whole text must be one finite number; "inf", "nan", trailing text and empty input all fail,
// leaving out unchanged.
bool parseDouble(const std::string& text, double& out)
{
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// Matches exact, case-sensitive words only, so "True" or "YES" is rejected.
bool parseBool(const std::string& text, bool& out)
{
    if (text == "1" || text == "true" || text == "on" || text == "yes") {
        out = true;
        return true;
    }
    if (text == "0" || text == "false" || text == "off" || text == "no") {
        out = false;
        return true;
    }
    return false;
}

// Needs exactly four comma-separated values, each 0 to 255 with spaces allowed around it, e.g. "
// 0, 64 ,128,255"; out is written only once all four are valid.
bool parseGrayMap(const std::string& text, unsigned char (&out)[4])
{
    unsigned char v[4];
    std::istringstream in(text);
    std::string part;
    int i = 0;
    while (std::getline(in, part, ',')) {
        unsigned x = 0;
        // Checking i before writing keeps a fifth value from landing past the end of v; an empty
        // piece such as in "1,,2,3" fails to parse.
        if (i >= 4 || !parseInteger(trim(part), x) || x > 255) return false;
        v[i++] = static_cast<unsigned char>(x);
    }
    if (i != 4) return false;
    std::memcpy(out, v, sizeof v);
    return true;
}

using Setter = std::function<bool(Config&, const std::string&)>;

// One recognised configuration key: its exact name and the function that parses the text value
// into Config.
struct Key {
    const char* name;
    Setter set;
};

// The member pointer's type fixes T, so each field gets the range limits of its own integer type.
template <typename T>
Setter integer(T Config::*field)
{
    return [field](Config& c, const std::string& v) { return parseInteger(v, c.*field); };
}

Setter real(double Config::*field)
{
    return [field](Config& c, const std::string& v) { return parseDouble(v, c.*field); };
}

// The table is built once, on the first call, and kept for the rest of the program.
const std::vector<Key>& keys()
{
    static const std::vector<Key> k = {
        {"bootMs", integer(&Config::bootMs)},
        {"moveMs", integer(&Config::moveMs)},
        {"liftMs", integer(&Config::liftMs)},
        {"measureMs", integer(&Config::measureMs)},
        {"calibrationMs", integer(&Config::calibrationMs)},
        {"copyMsPerImage", integer(&Config::copyMsPerImage)},
        {"firmwareMs", integer(&Config::firmwareMs)},
        {"heatMs", integer(&Config::heatMs)},
        {"finishHoldMs", integer(&Config::finishHoldMs)},
        {"timeScale", real(&Config::timeScale)},
        {"printBytesPerSec", integer(&Config::printBytesPerSec)},
        {"minPrintMs", integer(&Config::minPrintMs)},
        {"bufferBytes", integer(&Config::bufferBytes)},
        {"progressStepPercent", integer(&Config::progressStepPercent)},
        {"captureLimitBytes", integer(&Config::captureLimitBytes)},
        {"throughput", [](Config& c, const std::string& v) { return parseBool(v, c.throughput); }},
        {"heads", integer(&Config::heads)},
        {"voltages", integer(&Config::voltages)},
        {"rows", integer(&Config::rows)},
        {"rowColor", integer(&Config::rowColor)},
        {"printResolution", integer(&Config::printResolution)},
        {"gratingResolution", integer(&Config::gratingResolution)},
        {"colors", integer(&Config::colors)},
        {"groups", integer(&Config::groups)},
        {"headBoards", integer(&Config::headBoards)},
        {"ports", integer(&Config::ports)},
        {"boardWidth", integer(&Config::boardWidth)},
        {"encoder", integer(&Config::encoder)},
        {"yResolution", integer(&Config::yResolution)},
        {"doubleYRatio", real(&Config::doubleYRatio)},
        {"grayMap", [](Config& c, const std::string& v) { return parseGrayMap(v, c.grayMap); }},
        {"uvStatus", integer(&Config::uvStatus)},
        {"setTemperature", real(&Config::setTemperature)},
        {"adjustVoltage", real(&Config::adjustVoltage)},
        {"baseVoltage", real(&Config::baseVoltage)},
        {"ambientTemperature", real(&Config::ambientTemperature)},
        {"journalLimit", integer(&Config::journalLimit)},
        {"statePath", [](Config& c, const std::string& v) { c.statePath = v; return true; }},
        {"controlPath", [](Config& c, const std::string& v) { c.controlPath = v; return true; }},
    };
    return k;
}

}  // namespace

// Any value outside 0..Count-1, Count included, gives "?" rather than reading past the table.
const char* fnName(Fn fn)
{
    const int i = static_cast<int>(fn);
    return i >= 0 && i < static_cast<int>(Fn::Count) ? kFnNames[i] : "?";
}

// Linear, case-sensitive search; on no match it returns false and leaves fn unchanged.
bool fnByName(const std::string& name, Fn& fn)
{
    for (int i = 0; i < static_cast<int>(Fn::Count); ++i) {
        if (name == kFnNames[i]) {
            fn = static_cast<Fn>(i);
            return true;
        }
    }
    return false;
}

// Checks a parsed Config for values the parser accepts but the board model cannot use; it stops at
// the first problem, and error may be null.
bool validateConfig(const Config& c, std::string* error)
{
    auto bad = [error](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    const int durations[] = {c.bootMs,         c.moveMs,     c.liftMs, c.measureMs,   c.calibrationMs,
                             c.copyMsPerImage, c.firmwareMs, c.heatMs, c.finishHoldMs, c.minPrintMs};
    for (int d : durations) {
        if (d < 0) return bad("durations must not be negative");
    }
    // Written as !(x >= 0) so that NaN also fails, since every comparison with NaN is false.
    if (!(c.timeScale >= 0) || !std::isfinite(c.timeScale)) return bad("timeScale must be 0 or more");
    if (c.printBytesPerSec < 1) return bad("printBytesPerSec must be at least 1");
    if (c.bufferBytes < 1) return bad("bufferBytes must be at least 1");
    if (c.progressStepPercent < 1 || c.progressStepPercent > 100) return bad("progressStepPercent must be 1 to 100");
    if (c.captureLimitBytes < 0) return bad("captureLimitBytes must not be negative");
    if (c.heads < 0 || c.heads > JP_MAX_HEADS) return bad("heads must be 0 to 16");
    if (c.voltages < 0 || c.voltages > JP_MAX_VOLTAGES) return bad("voltages must be 0 to 16");
    if (c.rows < 0 || c.rows > 64) return bad("rows must be 0 to 64");
    // These values must fit the byte they are stored in; groups must fit a signed byte (-128 to
    // 127), while ports, boardWidth and encoder have only an upper bound here.
    if (c.colors < 0 || c.colors > 255 || c.groups < -128 || c.groups > 127 || c.headBoards < 0 ||
        c.headBoards > 255 || c.ports > 255 || c.boardWidth > 255 || c.encoder > 255)
        return bad("a board setting value does not fit its byte");
    if (!std::isfinite(c.doubleYRatio) || !std::isfinite(c.setTemperature) || !std::isfinite(c.adjustVoltage) ||
        !std::isfinite(c.baseVoltage) || !std::isfinite(c.ambientTemperature))
        return bad("values must be finite");
    if (c.journalLimit < 0) return bad("journalLimit must not be negative");
    return true;
}

}  // namespace detail

// Reads key=value lines in order and writes each value into cfg as it goes, so a failure leaves
// cfg partly updated; a later line for the same key overrides an earlier one.
bool parseConfig(const std::string& text, Config& cfg, std::string* error)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = detail::trim(line);
        // Only whole lines can be comments; "bootMs = 5 # note" keeps "5 # note" as the value,
        // which then fails to parse.
        if (line.empty() || line[0] == '#') continue;
        // Splits at the first '=', so a value such as a path may itself contain '='.
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            if (error) *error = "line " + std::to_string(number) + ": expected key=value";
            return false;
        }
        const std::string key = detail::trim(line.substr(0, eq));
        const std::string value = detail::trim(line.substr(eq + 1));
        bool known = false;
        // Every table entry whose name matches is applied, not just the first.
        for (const auto& k : detail::keys()) {
            if (key != k.name) continue;
            known = true;
            if (!k.set(cfg, value)) {
                if (error) *error = "line " + std::to_string(number) + ": bad value for " + key + ": " + value;
                return false;
            }
        }
        if (!known) {
            if (error) *error = "line " + std::to_string(number) + ": unknown key " + key;
            return false;
        }
    }
    return true;
}

}  // namespace jpsim
