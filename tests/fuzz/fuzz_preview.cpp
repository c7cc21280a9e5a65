// Preview worker: for any RIP file, the picture it writes loads again at the size its geometry
// gives, and the next request for the same file takes that picture as it is.

#include "FuzzProgramLog.h"
#include "PrnFileInfo.h"
#include "PrtFile.h"
#include "QPreviewPaintThread.h"

#include <QImage>

#include <cstdint>

namespace {

_PRNFILE_INFO Request(QPreviewPaintThread& worker, const QString& path)
{
    _PRNFILE_INFO job;
    job.PrnFileInfo = QFileInfo(path);
    job.nFileState = PrnStateNew;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        ReadPrtHeader(file, &job.PrtHeader);
    _PRNFILE_INFO* answered = nullptr;
    const QMetaObject::Connection c = QObject::connect(&worker, &QPreviewPaintThread::signal_PreviewUpdateResult,
                                                       [&answered](_PRNFILE_INFO* p) { answered = p; });
    worker.slot_updatePreviewInfo(&job);
    QObject::disconnect(c);
    FUZZ_CHECK(answered == &job);
    return job;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Program& program = fuzz::ProgramWithLog();
    static QPreviewPaintThread* worker = new QPreviewPaintThread;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));

    // Pictures of any size are the preview's business, but a run must stay short.
    if (size >= size_t(kPrtHeaderSize)) {
        const _PRT_HEADER h = PrtHeaderFromBytes(data);
        if (IsPrtHeaderValid(h)) {
            const PreviewGeometry g = ComputePreviewGeometry(h.nWidth, h.nHeight, h.nBitsPerPixel, h.nXDPI, h.nYDPI);
            if (g.imageWidth * g.imageHeight > 2000000 || g.rows * PrtPlaneLineBytes(h) * h.nColors > (int64_t(64) << 20))
                return 0;
        }
    }

    // The preview folder lies below the current folder; libFuzzer's own paths may be relative.
    const QString before = QDir::currentPath();
    QDir::setCurrent(program.path());
    struct Back
    {
        QString path;
        ~Back() { QDir::setCurrent(path); }
    } back {before};

    QDir(program.file(QStringLiteral("preview"))).removeRecursively();
    const QString path = program.file(QStringLiteral("jobs/input.prn"));
    FUZZ_CHECK(fuzz::WriteBytes(path, bytes));

    const _PRNFILE_INFO first = Request(*worker, path);
    if (first.nFileState != PrnStatePreviewReady || first.PreviewFileInfo.suffix() != QLatin1String("png"))
        return 0;
    const QImage picture(first.PreviewFileInfo.absoluteFilePath());
    FUZZ_CHECK(!picture.isNull());
    const _PRT_HEADER& h = first.PrtHeader;
    const PreviewGeometry g = ComputePreviewGeometry(h.nWidth, h.nHeight, h.nBitsPerPixel, h.nXDPI, h.nYDPI);
    FUZZ_CHECK(picture.width() == g.imageWidth && picture.height() == g.imageHeight);

    const _PRNFILE_INFO second = Request(*worker, path);
    FUZZ_CHECK(second.nFileState == PrnStatePreviewReady);
    FUZZ_CHECK(second.PreviewFileInfo.absoluteFilePath() == first.PreviewFileInfo.absoluteFilePath());
    return 0;
}
