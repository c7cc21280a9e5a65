// The board's state file: one "key=hex" line per record or value, replaced atomically.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "Board.h"

namespace jpsim {
namespace detail {

namespace {

// One line of the state file: its key, plus the byte offset and byte count of the field inside
// Records. Both serializeRecords and applyRecords walk the kEntries table in order.
struct Entry {
    const char* key;
    std::size_t offset;
    std::size_t size;
};

// offsetof and sizeof tie each key to its field, so a field that changes size changes its hex
// length, and applyRecords then skips older lines.
#define JP_ENTRY(key, field) {key, offsetof(Records, field), sizeof(Records::field)}

// Key names are the file format: never rename one.
const Entry kEntries[] = {
    JP_ENTRY("printerSetting", printerSetting),
    JP_ENTRY("boardSetting", boardSetting),
    JP_ENTRY("boardData", boardData),
    JP_ENTRY("userSetInfo", userSetInfo),
    JP_ENTRY("jobSetting", jobSetting),
    JP_ENTRY("serviceSetting", serviceSetting),
    JP_ENTRY("whiteInkCycle", whiteInkCycle),
    JP_ENTRY("uvOffsets", uvOffsets),
    JP_ENTRY("printSense", printSense),
    JP_ENTRY("grayMap", grayMap),
    JP_ENTRY("uvStatus", uvStatus),
    JP_ENTRY("language", language),
    JP_ENTRY("colorDepth", colorDepth),
    JP_ENTRY("fireHz", fireHz),
    JP_ENTRY("firmwareSize", firmwareSize),
    JP_ENTRY("firmwareCrc", firmwareCrc),
    JP_ENTRY("waveSize", waveSize),
    JP_ENTRY("waveCrc", waveCrc),
    JP_ENTRY("heads", heads),
};

#undef JP_ENTRY

// A write goes to path + kTempInfix + the writer's process id, then is renamed over path.
constexpr const char* kTempInfix = ".tmp";

// The folder of a path: "." for a bare name, "/" for a file at the root.
std::string parentDir(const std::string& path)
{
    // Examples: "a/b/c" gives "a/b", "/x" has its slash at 0 and gives "/", and "x" gives ".".
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// Accepts either letter case and returns -1 for any other character, which applyRecords treats as
// a bad line.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void setHeadName(_REALTIME_INFO& h, const char* name)
{
    std::memset(h.szHeadName, 0, sizeof h.szHeadName);
    // At most size-1 bytes are copied into the zeroed buffer, so the name always ends in NUL and a
    // longer name is cut short.
    std::memcpy(h.szHeadName, name, std::min(std::strlen(name), sizeof h.szHeadName - 1));
}

// Keeps loaded head records within what the record can describe.
void sanitize(Records& r)
{
    // Loaded bytes are copied in raw, so a voltage count outside 0 to JP_MAX_VOLTAGES, a missing
    // terminator or a NaN or infinite set temperature is corrected here.
    for (auto& h : r.heads) {
        if (h.nVoltageNum < 0) h.nVoltageNum = 0;
        if (h.nVoltageNum > JP_MAX_VOLTAGES) h.nVoltageNum = JP_MAX_VOLTAGES;
        h.szHeadName[sizeof h.szHeadName - 1] = '\0';
        if (!std::isfinite(h.fSetTemperature)) h.fSetTemperature = 0;
    }
}

}  // namespace

Records defaultRecords(const Config& cfg)
{
    Records r;
    // Zeroing first covers every field not set below, along with padding, and serializeRecords
    // writes all of these bytes too.
    std::memset(&r, 0, sizeof r);

    _BOARD_SETTING& bs = r.boardSetting;
    bs.nValidMark = JP_BOARD_SETTING_VALID_MARK;
    bs.nPrintResolution = cfg.printResolution;
    bs.nGratingResolution = cfg.gratingResolution;
    bs.nColorNum = static_cast<std::uint8_t>(cfg.colors);
    bs.nGroupNum = static_cast<std::int8_t>(cfg.groups);
    bs.nHeadBoardNum = static_cast<std::uint8_t>(cfg.headBoards);
    bs.nAdapterPorts = static_cast<std::uint8_t>(cfg.ports);
    bs.nWidth = static_cast<std::uint8_t>(cfg.boardWidth);
    bs.nEncoder = static_cast<std::uint8_t>(cfg.encoder);

    r.boardData.nYResolution = cfg.yResolution;
    r.boardData.fDoubleYRatio = static_cast<float>(cfg.doubleYRatio);
    r.boardData.ucCorrectionBias = 0;

    r.userSetInfo.nValidMark = JP_USER_SET_VALID_MARK;
    r.userSetInfo.nInkSupplyOvertime = 0;

    std::memcpy(r.grayMap, cfg.grayMap, sizeof r.grayMap);
    r.uvStatus = cfg.uvStatus;
    // The colour depth is taken from the first gray-map entry.
    r.colorDepth = cfg.grayMap[0];

    // Every one of the JP_MAX_HEADS records gets the same values, and voltage slots past
    // cfg.voltages stay 0.0.
    for (int i = 0; i < JP_MAX_HEADS; ++i) {
        _REALTIME_INFO& h = r.heads[i];
        h.nVoltageNum = cfg.voltages;
        h.fSetTemperature = static_cast<float>(cfg.setTemperature);
        for (int v = 0; v < JP_MAX_VOLTAGES; ++v) {
            h.fAdjustVoltage[v] = v < cfg.voltages ? static_cast<float>(cfg.adjustVoltage) : 0.0f;
            h.fBaseVoltage[v] = v < cfg.voltages ? static_cast<float>(cfg.baseVoltage) : 0.0f;
        }
        char name[16];
        std::snprintf(name, sizeof name, "Head%d", i + 1);
        setHeadName(h, name);
    }
    return r;
}

// Writes a comment header and then one "key=" line per entry in table order, with two lowercase
// digits per byte. For example, byte 0x3A becomes "3a", so a 4-byte field takes 8 digits.
std::string serializeRecords(const Records& r)
{
    static const char digits[] = "0123456789abcdef";
    std::string out = "# simulated board state\n";
    const auto* base = reinterpret_cast<const unsigned char*>(&r);
    for (const Entry& e : kEntries) {
        out += e.key;
        out += '=';
        for (std::size_t i = 0; i < e.size; ++i) {
            unsigned char b = base[e.offset + i];
            out += digits[b >> 4];
            out += digits[b & 0xF];
        }
        out += '\n';
    }
    return out;
}

// Lines that are blank, start with '#', have no '=', use an unknown key, have the wrong length or
// contain a non-hex digit are skipped, and their field keeps its current value. A repeated key is
// applied again and counted again, so the last copy wins. Returns the number of lines applied.
int applyRecords(const std::string& text, Records& r)
{
    auto* base = reinterpret_cast<unsigned char*>(&r);
    int applied = 0;
    std::istringstream in(text);
    std::string line;
    std::vector<unsigned char> bytes;
    while (std::getline(in, line)) {
        // Drops a trailing CR so files with CRLF line endings parse the same way.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const Entry* entry = nullptr;
        for (const Entry& e : kEntries) {
            if (key == e.key) entry = &e;
        }
        if (!entry) continue;
        const std::size_t hexLen = line.size() - eq - 1;
        // A record of another size belongs to another format: keep the default.
        if (hexLen != entry->size * 2) continue;
        // Decoding goes into a scratch buffer, so a bad digit halfway through leaves the field
        // untouched.
        bytes.assign(entry->size, 0);
        bool ok = true;
        for (std::size_t i = 0; i < entry->size && ok; ++i) {
            const int hi = hexValue(line[eq + 1 + 2 * i]);
            const int lo = hexValue(line[eq + 2 + 2 * i]);
            ok = hi >= 0 && lo >= 0;
            if (ok) bytes[i] = static_cast<unsigned char>((hi << 4) | lo);
        }
        if (!ok) continue;
        std::memcpy(base + entry->offset, bytes.data(), entry->size);
        ++applied;
    }
    // Runs even when nothing was applied.
    sanitize(r);
    return applied;
}

bool readFile(const std::string& path, std::string& content)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // content is cleared only after the open succeeds, so a missing file leaves it as it was.
    content.clear();
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) content.append(buf, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool writeFileAtomically(const std::string& path, const std::string& content, std::string* error)
{
    // The process id in the temp name keeps concurrent writers apart, and removeWriteLeftovers
    // later finds these files by that suffix.
    const std::string tmp = path + kTempInfix + std::to_string(::getpid());
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + " " + tmp + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    };
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        // The open failed, so there is no temp file to unlink.
        if (error) *error = "cannot create " + tmp + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return fail("cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    // The data is flushed to disk before the rename so the renamed file is never empty or partly
    // written. Every failure after this point removes the temp file.
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("cannot flush");
    }
    if (::close(fd) != 0) return fail("cannot close");
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot replace the state file with");
    return true;
}

// Removes files named basename + ".tmp" + 1 to 10 digits (for example "state.txt.tmp1234") whose
// process no longer exists. Returns how many were removed, or 0 when the folder cannot be opened.
int removeWriteLeftovers(const std::string& path)
{
    const auto slash = path.rfind('/');
    const std::string dir = parentDir(path);
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + kTempInfix;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() <= prefix.size() || name.size() > prefix.size() + 10 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const long pid = std::strtol(digits.c_str(), nullptr, 10);
        // A writer that still runs may be about to rename its file.
        if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        const std::string full = dir + "/" + name;
        struct stat st;
        // lstat limits removal to regular files, so symlinks and directories with a matching name
        // are left alone.
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
}

std::string executableDir()
{
    char buf[4096];
    // readlink does not add a NUL, so the string is built from the returned length. On failure "."
    // is returned.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    return parentDir(std::string(buf, static_cast<std::size_t>(n)));
}

// Table-driven reflected CRC-32, with the table built once. Passing an earlier result as crc
// continues the checksum over more data; start with 0.
std::uint32_t crc32(const void* data, std::size_t len, std::uint32_t crc)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    const auto* p = static_cast<const unsigned char*>(data);
    crc = ~crc;
    for (std::size_t i = 0; i < len; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

}  // namespace detail
}  // namespace jpsim
