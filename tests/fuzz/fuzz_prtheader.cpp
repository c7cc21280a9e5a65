// RIP file header: any bytes read as a header give back the same bytes, and the checks of the
// header and of the whole file agree with each other.

#include "FuzzSupport.h"
#include "PrtFile.h"
#include "PrtHeader.h"

#include <QBuffer>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Program& program = fuzz::Program::Get();
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    _PRT_HEADER header;
    // The reader must take min(size, header size) bytes from the buffer: an input of 10 bytes
    // gives got == 10, and a long input gives exactly the header size.
    const qint64 got = ReadPrtHeader(buffer, &header);
    FUZZ_CHECK(got == qMin<qint64>(size, kPrtHeaderSize));

    unsigned char back[kPrtHeaderSize];
    PrtHeaderToBytes(header, back);
    // Bytes past what was read are expected to be zero, so a short input compares as if padded
    // with zeros; writing the header back must reproduce the input bytes exactly.
    unsigned char expected[kPrtHeaderSize] = {};
    std::memcpy(expected, data, size_t(got));
    FUZZ_CHECK(std::memcmp(back, expected, sizeof back) == 0);

    const bool valid = IsPrtHeaderValid(header);
    const int64_t fileSize = PrtExpectedFileSize(header);
    // A header counts as valid exactly when the file size it implies is larger than the header
    // alone.
    FUZZ_CHECK(valid == (fileSize > kPrtHeaderSize));
    if (PrtBytesPerLineMatches(header))
        FUZZ_CHECK(PrtRasterLineBytes(header) * header.nHeight + kPrtHeaderSize == fileSize);

    const QString path = program.file(QStringLiteral("input.prn"));
    FUZZ_CHECK(fuzz::WriteBytes(path, bytes));
    _PRT_HEADER fromFile;
    PrtHeaderError error = PrtHeaderError::None;
    // The same bytes are checked again through a file on disk; the header filled from the file
    // must equal the one read from the buffer, byte for byte.
    const PrtFileStatus status = CheckPrtFile(path, &fromFile, &error);
    FUZZ_CHECK(std::memcmp(&fromFile, &header, sizeof header) == 0);
    // The status is decided in order: a short header first, then an invalid one, which must report
    // the same error as the header check; otherwise only a size match separates Ok from WrongSize.
    if (got < kPrtHeaderSize)
        FUZZ_CHECK(status == PrtFileStatus::ShortHeader);
    else if (!valid)
        FUZZ_CHECK(status == PrtFileStatus::BadHeader && error == CheckPrtHeader(header));
    else
        FUZZ_CHECK(status == (int64_t(size) == fileSize ? PrtFileStatus::Ok : PrtFileStatus::WrongSize));
    return 0;
}
