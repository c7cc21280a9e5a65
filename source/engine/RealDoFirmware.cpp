// Firmware update (.dat) and waveform download (.bin): both hand a file to the board and are
// answered when they return.

#include "RealDo.h"

#include "EngineProtocol.h"

#include "QPrinterCfgParam.h"

#include <JobPrint.h>
#include <JobPrintRecords.h>

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

// Larger files are refused before anything reaches the board.
constexpr qint64 kMaxBoardFileBytes = 64 * 1024 * 1024;

constexpr int kFirmwarePadUnit = 1024;
constexpr int kFirmwarePollMs = 100;

constexpr int kWavePauseMs = 100;
constexpr int kAllHeads = 255;
constexpr int kWaveHeads = 16;

void storeResult(_stuTransParam* p, int code)
{
    if (p)
        p->SetResult(0, code);
}

// Opens a regular file read-only and reads it whole into buffer at offset; the buffer is
// sized by sizeFor(file size) and zero-filled. 0, or the failure code.
template <typename SizeFor>
int readBoardFile(const QString& path, std::vector<unsigned char>& buffer, std::size_t offset,
                  SizeFor sizeFor, int* fileSize)
{
    // Only a regular file: opening a pipe or a device could block or never end.
    const QFileInfo info(path);
    QFile file(path);
    if (path.isEmpty() || !info.isFile() || !file.open(QIODevice::ReadOnly))
        return EngineProtocol::eErr_FileOpen;
    const qint64 size = file.size();
    if (size < 0 || size > kMaxBoardFileBytes)
        return EngineProtocol::eErr_FileRead;
    *fileSize = int(size);
    buffer.assign(sizeFor(*fileSize), 0);
    if (size > 0 && file.read(reinterpret_cast<char*>(buffer.data() + offset), size) != size)
        return EngineProtocol::eErr_FileRead;
    return 0;
}

} // namespace

bool RealDo::cmd_updateFirmware(_stuTransParam* p)
{
    const QString path = m_pCfgParam ? m_pCfgParam->getFirmwareFile() : QString();
    std::vector<unsigned char> image;
    int size = 0;
    // The image is followed by 1 to 1024 zero bytes the board may read past its size.
    const int code = readBoardFile(
        path, image, 0,
        [](int n) { return std::size_t(n) + kFirmwarePadUnit - std::size_t(n) % kFirmwarePadUnit; },
        &size);
    if (code != 0) {
        storeResult(p, code);
        return false;
    }

    if (BeginUpdating(image.data(), size) == 0) {
        storeResult(p, EngineProtocol::eErr_UpgradeBoard);
        return false;
    }

    // The board reports ready when the update is done. Off line, or at shutdown, the wait
    // ends as a failure.
    // An update that ends ready but with a board error failed midway: it is not a success.
    // A board that was off line even once during the update cannot vouch for it: 4002.
    boardpoll::OfflineWatch offline;
    for (;;) {
        const int status = GetBoardStatus();
        const int boardError = GetBoardError();
        const bool offlineTooLong = offline.note(status);
        const bool slept = sleepUnlessShutdown(kFirmwarePollMs);
        if (status == JP_STATUS_READY) {
            if (offline.seen)
                storeResult(p, EngineProtocol::eErr_Offline);
            else if (boardError != 0)
                storeResult(p, EngineProtocol::eErr_UpgradeBoard);
            break;
        }
        if (offlineTooLong || !slept) {
            storeResult(p, EngineProtocol::eErr_Offline);
            break;
        }
    }
    return false;
}

bool RealDo::cmd_downloadWaveform(_stuTransParam* p)
{
    const QString path = m_pCfgParam ? m_pCfgParam->getWaveformFile() : QString();
    std::vector<unsigned char> packet;
    int size = 0;
    const int code = readBoardFile(
        path, packet, JP_WAVE_HEADER_SIZE,
        [](int n) { return std::size_t(JP_WAVE_HEADER_SIZE) + std::size_t(n); }, &size);
    if (code != 0) {
        storeResult(p, code);
        return false;
    }

    int headIndex = 0;
    if (!p || !p->GetInt(&headIndex, 0)) {
        // No head named: nothing to download to.
        storeResult(p, EngineProtocol::eErr_WriteWave);
        return false;
    }
    const int first = headIndex == kAllHeads ? 0 : headIndex;
    const int last = headIndex == kAllHeads ? kWaveHeads - 1 : headIndex;

    bool refused = false;
    for (int head = first; head <= last; ++head) {
        if (isShuttingDown()) {
            storeResult(p, EngineProtocol::eErr_Offline);
            return false;
        }
        packet[0] = JP_WAVE_MAGIC;
        packet[1] = 0;
        packet[2] = static_cast<unsigned char>(head);
        packet[19] = 1;
        if (Down382WaveForm(packet.data(), JP_WAVE_HEADER_SIZE + size, 0) == 0)
            refused = true;
        sleepUnlessShutdown(kWavePauseMs);
    }
    if (refused)
        storeResult(p, EngineProtocol::eErr_WriteWave);
    return false;
}
