#pragma once

// Reading the header of a RIP file from disk, and the pre-print size check.

#include "PrtHeader.h"

#include <QtGlobal>

class QIODevice;
class QString;

// Reads up to 84 header bytes from the device's current position into *out. Bytes that could
// not be read are zero. Returns the number of bytes read (84 for a whole header), -1 on a
// read error (then *out is all zero).
qint64 ReadPrtHeader(QIODevice& device, _PRT_HEADER* out);

// Reads up to length bytes at a position of an open file, retrying interrupted reads; the
// number read, fewer where the file ends (or cannot be read) before them.
qint64 ReadPrtBytesAt(int fd, char* buffer, qint64 length, qint64 position);

enum class PrtFileStatus
{
    Ok = 0,
    CannotOpen,  // missing, or not readable
    ShortHeader, // fewer than 84 bytes
    BadHeader,   // the header fails CheckPrtHeader()
    WrongSize,   // the file is not exactly PrtExpectedFileSize() bytes long
};

// Opens the file read-only and checks its header and its size against the header.
// *header (optional) receives what was read (zero-filled past a short header), *headerError
// (optional) why the header was refused.
PrtFileStatus CheckPrtFile(const QString& path, _PRT_HEADER* header = nullptr,
                           PrtHeaderError* headerError = nullptr);
