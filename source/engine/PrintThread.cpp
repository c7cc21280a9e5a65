#include "PrintThread.h"

#include "EngineProtocol.h"
#include "JobInfo.h"
#include "PrtFile.h"
#include "QPrinterCfgParam.h"
#include "Units.h"

#include <JobPrint.h>
#include <JobPrintRecords.h>

#include <QFile>

#include <chrono>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

static_assert(PrintThread::kMaxPathBytes == JP_MULTI_IMAGE_MAX_PATH, "placement path room");

// Reads exactly length bytes unless the file ends or fails first.
qint64 readFully(QFile& file, char* buffer, qint64 length)
{
    qint64 got = 0;
    while (got < length) {
        const qint64 n = file.read(buffer + got, length - got);
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}

} // namespace

PrintThread::PrintThread()
{
    qRegisterMetaType<_stuTransParam*>("_stuTransParam*");
    int err = 0;
    m_pCfgParam = QPrinterCfgParam::GetInstance(&err, 0);
}

PrintThread::~PrintThread()
{
    if (m_pCfgParam)
        m_pCfgParam->Release();
}

void PrintThread::requestShutdown()
{
    {
        std::lock_guard<std::mutex> lock(m_sleepMutex);
        m_bShutdown.store(true);
    }
    m_sleepCond.notify_all();
}

bool PrintThread::sleepUnlessShutdown(int ms)
{
    std::unique_lock<std::mutex> lock(m_sleepMutex);
    return !m_sleepCond.wait_for(lock, std::chrono::milliseconds(ms),
                                 [this] { return m_bShutdown.load(); });
}

void PrintThread::finish(_stuTransParam* p)
{
    emit signal_printResponseEx(p);
    emit signal_printCompleted();
}

// After the last byte the board still prints what it holds: wait until it reports ready or
// finished. A board that stays off line, or a shutdown, ends the wait with 4002. A board that
// was off line even once has lost the job, whatever it reports afterwards: 4002 as well.
int PrintThread::waitForBoard()
{
    boardpoll::OfflineWatch offline;
    for (;;) {
        if (m_bShutdown.load())
            return EngineProtocol::eErr_Offline;
        const int status = GetBoardStatus();
        if (status == JP_STATUS_READY || status == JP_STATUS_FINISHED)
            break;
        if (offline.note(status))
            return EngineProtocol::eErr_Offline;
        if (!sleepUnlessShutdown(kPollIntervalMs))
            return EngineProtocol::eErr_Offline;
    }
    sleepUnlessShutdown(kSettleMs);
    return offline.seen ? EngineProtocol::eErr_Offline : EngineProtocol::eResult_Ok;
}

int PrintThread::sendFailure()
{
    // A send cut short because the link went is the board being off line, not a data fault.
    return GetBoardStatus() == JP_STATUS_OFFLINE ? EngineProtocol::eErr_Offline
                                                 : EngineProtocol::eErr_SendData;
}

void PrintThread::slot_PrintThread_printEvent(_stuTransParam* p)
{
    _JOB_INFO* job = jobOf(p);
    if (!job) {
        // Nobody waits for an answer to a record without a job; it is ours to free.
        delete p;
        return;
    }

    QFile file(job->FilePathName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        p->SetResult(0, EngineProtocol::eErr_FileOpen);
        finish(p);
        return;
    }

    char headerBytes[kHeaderSize] = {};
    if (readFully(file, headerBytes, kHeaderSize) != kHeaderSize) {
        file.close();
        p->SetResult(0, EngineProtocol::eErr_FileRead);
        finish(p);
        return;
    }
    const _PRT_HEADER header = PrtHeaderFromBytes(headerBytes);

    if (job->IsCopyPrt) {
        file.close();
        do_multiImagePrint(&header, p);
        return;
    }

    const qint64 fileSize = file.size();
    const bool reverse = m_pCfgParam && m_pCfgParam->get_bReversePrint();

    // A reverse transfer sizes its sends from the header: the data must be whole raster lines
    // of nBytesPerLine x nColors bytes, or lines would be cut apart.
    qint64 line = 0;
    if (reverse) {
        line = PrtRasterLineBytes(header);
        if (line <= 0 || line > INT_MAX || (fileSize - kHeaderSize) % line != 0) {
            file.close();
            p->SetResult(0, EngineProtocol::eErr_FileSize);
            finish(p);
            return;
        }
    }

    // Once the engine shuts down no new transfer reaches the board.
    if (m_bShutdown.load()) {
        file.close();
        p->SetResult(0, EngineProtocol::eErr_Offline);
        finish(p);
        return;
    }

    JP_HANDLE handle = nullptr;
    bool openedHere = false;
    if (Printer_IsOpen() == 0) {
        handle = Printer_Open();
        if (!handle) {
            file.close();
            p->SetResult(0, EngineProtocol::eErr_OpenPrinter);
            finish(p);
            return;
        }
        openedHere = true;
    }

    // One buffer for the whole print, reused by every read: a chunk, or as many whole raster
    // lines as fit in a chunk (at least one).
    const qint64 bufferSize = reverse ? qMax<qint64>(1, kChunkSize / line) * line : kChunkSize;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size_t(bufferSize)]());
    int code = EngineProtocol::eErr_FileRead;
    if (buffer) {
        m_bTransferring.store(true);
        code = reverse ? sendReverse(file.handle(), handle, fileSize, line, buffer.get(), bufferSize)
                       : sendForward(file.handle(), handle, fileSize, buffer.get());
        m_bTransferring.store(false);
    }

    file.close();
    buffer.reset();

    if (code != EngineProtocol::eResult_Ok) {
        // Only a channel this thread opened is its own to close.
        if (openedHere)
            Printer_Close(handle);
        p->SetResult(0, code);
        finish(p);
        return;
    }

    Printer_Close(handle);
    p->SetResult(0, waitForBoard());
    finish(p);
}

// The file front to back, byte for byte, in chunks; the header is part of the first one.
int PrintThread::sendForward(int fd, JP_HANDLE handle, qint64 fileSize, char* buffer)
{
    qint64 position = 0;
    while (position < fileSize) {
        if (m_bShutdown.load())
            return EngineProtocol::eErr_SendData;
        const int length = int(qMin<qint64>(kChunkSize, fileSize - position));
        if (ReadPrtBytesAt(fd, buffer, length, position) != length)
            return EngineProtocol::eErr_FileRead;
        position += length;
        if (Printer_Send(handle, buffer, length) != length)
            return sendFailure();
    }
    return EngineProtocol::eResult_Ok;
}

// The header, then the raster lines from the last to the first, one send per line. Lines are
// read a buffer full at a time from the end and sent from the buffer's last line back.
int PrintThread::sendReverse(int fd, JP_HANDLE handle, qint64 fileSize, qint64 line,
                             char* buffer, qint64 bufferSize)
{
    char head[kHeaderSize] = {};
    if (ReadPrtBytesAt(fd, head, kHeaderSize, 0) != kHeaderSize)
        return EngineProtocol::eErr_FileRead;
    if (Printer_Send(handle, head, kHeaderSize) != kHeaderSize)
        return sendFailure();

    const qint64 linesPerRead = bufferSize / line;
    qint64 end = fileSize; // lines from here on have been sent
    while (end > kHeaderSize) {
        const qint64 lines = qMin(linesPerRead, (end - kHeaderSize) / line);
        const qint64 start = end - lines * line;
        // A position the file cannot go to reads nothing: 4004.
        if (ReadPrtBytesAt(fd, buffer, lines * line, start) != lines * line)
            return EngineProtocol::eErr_FileRead;
        for (qint64 k = lines - 1; k >= 0; --k) {
            if (m_bShutdown.load())
                return EngineProtocol::eErr_SendData;
            if (Printer_Send(handle, buffer + k * line, int(line)) != int(line))
                return sendFailure();
        }
        end = start;
    }
    return EngineProtocol::eResult_Ok;
}

int PrintThread::do_multiImagePrint(const _PRT_HEADER* header, _stuTransParam* p)
{
    _JOB_INFO* job = jobOf(p);
    if (!header || !job)
        return -1;

    const QByteArray path = job->FilePathName.toLocal8Bit();
    const qint64 count = qint64(job->XCopyNum) * job->YCopyNum;
    if (job->XCopyNum < 1 || job->YCopyNum < 1 || count > INT_MAX || header->nXDPI <= 0
        || header->nYDPI <= 0 || path.size() > kMaxPathBytes) {
        p->SetResult(0, EngineProtocol::eErr_CopyPrint);
        finish(p);
        return 0;
    }

    const double w = double(header->nWidth) / header->nXDPI;
    const double h = double(header->nHeight) / header->nYDPI;
    const double gx = job->XCopyGap / kMmPerInch;
    const double gy = job->YCopyGap / kMmPerInch;

    std::vector<_MULTI_IMAGE_INFO> records;
    try {
        records.resize(size_t(count));
    } catch (const std::bad_alloc&) {
        p->SetResult(0, EngineProtocol::eErr_CopyPrint);
        finish(p);
        return 0;
    }

    for (int i = 0; i < job->YCopyNum; ++i) {
        for (int j = 0; j < job->XCopyNum; ++j) {
            _MULTI_IMAGE_INFO& rec = records[size_t(i) * size_t(job->XCopyNum) + size_t(j)];
            rec.dXPos = j * (w + gx);
            rec.dYPos = i * (h + gy);
            rec.dWidth = w;
            rec.dHeight = h;
            std::memcpy(rec.szFilePath, path.constData(), size_t(path.size()));
        }
    }

    const double totalWidth = job->XCopyNum * w + (job->XCopyNum - 1) * gx;
    const double totalHeight = job->YCopyNum * h + (job->YCopyNum - 1) * gy;
    static const unsigned char zeroBlock[JP_MULTI_IMAGE_ZERO_BLOCK_SIZE] = {};

    if (OpenMulitImagePrinter2(records.data(), int(count), totalHeight, totalWidth, false,
                               zeroBlock)
        == 0)
        p->SetResult(0, EngineProtocol::eErr_CopyPrint);

    records.clear();
    records.shrink_to_fit();
    finish(p);
    return 0;
}
