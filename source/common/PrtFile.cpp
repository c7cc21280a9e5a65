/*
 * Reads the 84-byte header of a RIP file and checks a file on disk against it. ReadPrtHeader loops
 * until the header is full or the device ends, then decodes what arrived, zeros past a short read.
 * CheckPrtFile opens the file, reads the header through it, applies CheckPrtHeader, then compares
 * the file size with PrtExpectedFileSize.
 */
#include "PrtFile.h"

#include <QFile>
#include <QIODevice>

#include <cerrno>

#include <unistd.h>

qint64 ReadPrtHeader(QIODevice& device, _PRT_HEADER* out)
{
    unsigned char bytes[kPrtHeaderSize] = {};
    qint64 got = 0;
    // A device may deliver less than asked without being at its end (pipes, sockets).
    while (got < kPrtHeaderSize) {
        const qint64 n = device.read(reinterpret_cast<char*>(bytes) + got, kPrtHeaderSize - got);
        if (n < 0) {
            *out = _PRT_HEADER{};
            return -1;
        }
        if (n == 0)
            break;
        got += n;
    }
    *out = PrtHeaderFromBytes(bytes);
    return got;
}

qint64 ReadPrtBytesAt(int fd, char* buffer, qint64 length, qint64 position)
{
    qint64 got = 0;
    while (got < length) {
        // pread leaves the descriptor's offset untouched; EINTR retries, while any other error or
        // end of file returns the count so far.
        const ssize_t n = ::pread(fd, buffer + got, size_t(length - got), off_t(position + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}

PrtFileStatus CheckPrtFile(const QString& path, _PRT_HEADER* header, PrtHeaderError* headerError)
{
    _PRT_HEADER h{};
    PrtHeaderError err = PrtHeaderError::None;
    PrtFileStatus status = PrtFileStatus::Ok;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        status = PrtFileStatus::CannotOpen;
    } else if (ReadPrtHeader(file, &h) != kPrtHeaderSize) {
        status = PrtFileStatus::ShortHeader;
    } else {
        err = CheckPrtHeader(h);
        if (err != PrtHeaderError::None)
            status = PrtFileStatus::BadHeader;
        else if (file.size() != PrtExpectedFileSize(h))
            status = PrtFileStatus::WrongSize;
    }
    // Both outputs are set on every path: an unopened file yields a zero header and None.
    if (header)
        *header = h;
    if (headerError)
        *headerError = err;
    return status;
}
