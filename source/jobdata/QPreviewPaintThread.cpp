#include "QPreviewPaintThread.h"

#include "InkDropCount.h"
#include "ModelFolders.h"
#include "PrinterGlobals.h"
#include "ProgramLog.h"
#include "PrtFile.h"
#include "QPrinterCfgParam.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int kMinPlanes = 4;
constexpr int kMaxPlanes = 8;
// A band or an image beyond these sizes is refused rather than risked.
constexpr int64_t kMaxBandBytes = int64_t(1) << 30;
constexpr int64_t kMaxImageBytes = int64_t(512) << 20;
// Bytes read at a time within a band: small enough to stay in the processor's cache.
constexpr int64_t kPieceBytes = 512 * 1024;
constexpr size_t kCacheLine = 64;
// Raster of the drawn bands from which a second thread takes part.
constexpr int64_t kSplitBytes = int64_t(16) << 20;
// QImage's quality scale: 0 is the smallest PNG file, 100 no compression at all.
constexpr int kPngQuality = 80;

// Drawn planes, cyan, magenta, yellow, black.
constexpr int kPlanesOf4[4] = {2, 1, 0, 3};
constexpr int kPlanesOf8[4] = {6, 1, 3, 7};
// Extra colours of eight-plane files and what each adds to cyan, magenta, yellow, black.
constexpr int kExtraPlanes[4] = {0, 2, 5, 4};
constexpr double kExtraWeights[4][4] = {
    {0.0, 0.7, 0.9, 0.0},
    {0.0, 1.0, 1.0, 0.0},
    {0.94, 0.73, 0.0, 0.0},
    {0.0, 0.0, 0.0, 0.5},
};

// Drop-size kind of each printer ID 0..250; -1 for the unlisted ones.
int DropKind(int id)
{
    switch (id) {
    case 0: case 1: case 2: case 54:
        return 0;
    case 3: case 4: case 5: case 6: case 7: case 10: case 12: case 13:
        return 1;
    case 14:
        return -6;
    case 55:
        return 2;
    case 56: case 58: case 101: case 202: case 203: case 204: case 205: case 206: case 250:
        return 4;
    case 100: case 102: case 103: case 104: case 105:
        return 3;
    default:
        return -1;
    }
}

// One thread's buffers and counts while the bands are drawn.
struct BandWork
{
    std::unique_ptr<uint8_t[]> buffer;
    uint8_t* data = nullptr; // the piece, on a cache line
    std::vector<int64_t> sums;
    std::vector<uint16_t> workspace;
    inkcount::BandSamples samples; // its sums are the band's colour sums, drawn or not
    uint64_t counts[8] = {};
};

// The folder a search or save uses: the one PreviewFileInfo names, the folder of the file it
// names, or the current folder when it names nothing.
QString PreviewFolderOf(const _PRNFILE_INFO* rec)
{
    const QFileInfo& info = rec->PreviewFileInfo;
    if (info.filePath().isEmpty())
        return QDir::currentPath();
    QFileInfo fresh(info.filePath());
    return fresh.isDir() ? fresh.absoluteFilePath() : fresh.absolutePath();
}

// Modification time of a folder in nanoseconds, -1 when it cannot be had.
int64_t FolderTime(const QString& folder)
{
    struct stat st;
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return -1;
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// A listing is settled when the folder's last change is at least this old.
constexpr int64_t kSettledNs = int64_t(1000000000);

QString CompleteBaseName(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

// Limit of the preview threshold in bytes: whole GiB, truncated toward zero.
int64_t ThresholdBytes(double gib)
{
    if (std::isnan(gib))
        return 0;
    const double whole = std::trunc(std::max(-8.0e9, std::min(8.0e9, gib)));
    return int64_t(whole) * (int64_t(1) << 30);
}

} // namespace

PreviewGeometry ComputePreviewGeometry(int width, int lines, int bitsPerPixel, int xdpi, int ydpi, int maxSize)
{
    PreviewGeometry g;
    if (width <= 0 || lines <= 0 || xdpi <= 0 || ydpi <= 0 || maxSize <= 0)
        return g;
    const int64_t W = width;
    const int64_t L = lines;
    const int64_t X = xdpi;
    const int64_t Y = ydpi;
    const int64_t q = bitsPerPixel == 1 ? 8 : 4;
    g.pixelsPerByte = int(q);
    const double r = double(std::max(X, Y)) / double(std::min(X, Y));
    const int64_t wI = W / X;
    const int64_t hI = L / Y;

    const double wInch = double(W) / double(X);
    const double hInch = double(L) / double(Y);
    g.elongated = std::max(wInch, hInch) / std::min(wInch, hInch) > 3.0;
    g.horizontal = (!g.elongated && wI >= hI) || (g.elongated && wI <= hI);

    const int64_t dim = g.horizontal ? W : L;
    int64_t s = 1;
    int64_t k = 0;
    while (dim / s > maxSize) {
        ++k;
        s = k * q;
    }
    g.step = s;

    double dy = 0.0;
    if (g.horizontal) {
        g.sampleWidth = s;
        dy = Y >= X ? double(s) * r : double(s) / r;
    } else {
        const double v = X >= Y ? double(s) * r : double(s) / r;
        int64_t sw = std::max<int64_t>(1, int64_t(std::min(v, 4.0e18)));
        sw = (sw + 7) / 8 * 8;
        g.sampleWidth = sw;
        dy = X >= Y ? double(sw) / r : double(sw) * r;
    }
    g.sampleHeight = dy;
    g.rows = std::max<int64_t>(1, int64_t(std::min(dy, 4.0e18)));
    g.bytesPerSample = g.sampleWidth == 1 ? 0 : g.sampleWidth / q;
    g.imageWidth = W / g.sampleWidth;
    g.imageHeight = int64_t(std::min(double(L) / dy, 4.0e18));

    const int64_t m = bitsPerPixel == 1 ? 1 : 3;
    const double f = bitsPerPixel == 1 ? 1.0 : double(std::min(X, Y)) / double(std::max(X, Y));
    const double product = double(g.sampleWidth) * double(g.rows) * double(m);
    g.fullScale = product * f < 4.0e18 ? int64_t(double(g.sampleWidth * g.rows * m) * f) : INT64_MAX;
    g.remainder = L - g.imageHeight * g.rows;
    return g;
}

void PreviewDropSizes(int nPrinterId, int dropSizes[3])
{
    dropSizes[0] = dropSizes[1] = dropSizes[2] = -1;
    if (!IsValidPrinterId(nPrinterId))
        return;
    switch (DropKind(nPrinterId)) {
    case 1:
    case 4:
        dropSizes[0] = 7;
        dropSizes[1] = 14;
        dropSizes[2] = 21;
        break;
    case 3:
        dropSizes[0] = 5;
        dropSizes[1] = 7;
        dropSizes[2] = 12;
        break;
    default:
        break;
    }
}

QPreviewPaintThread::QPreviewPaintThread(QObject* /*parent*/) : QObject(nullptr)
{
    RegisterPrnFileInfoMetaType();
    int err = 0;
    m_pCfgParam = QPrinterCfgParam::GetInstance(&err, 0);
}

QPreviewPaintThread::~QPreviewPaintThread()
{
    if (m_pCfgParam)
        m_pCfgParam->Release();
    m_pCfgParam = nullptr;
}

bool QPreviewPaintThread::LastInkCost(PreviewInkCost* out) const
{
    QMutexLocker lock(&m_inkMutex);
    if (!m_bHasInkCost)
        return false;
    if (out)
        *out = m_lastInkCost;
    return true;
}

bool QPreviewPaintThread::CreatePreviewFolder(_PRNFILE_INFO* pPrnFile)
{
    if (!pPrnFile)
        return false;
    // A cleaned absolute path has no "..", so the mirror below stays inside preview/.
    const QString folder = QDir::cleanPath(pPrnFile->PrnFileInfo.absolutePath());
    static const QRegularExpression kDrive(QStringLiteral("[a-zA-Z ](?=:/)"));
    static const QRegularExpression kFromSlash(QStringLiteral("/+.*$"));
    QString relative;
    const QRegularExpressionMatch drive = kDrive.match(folder);
    if (drive.hasMatch()) {
        const QRegularExpressionMatch rest = kFromSlash.match(folder);
        if (!rest.hasMatch())
            return false;
        relative = QStringLiteral("preview/") + drive.captured(0) + rest.captured(0);
    } else {
        if (!folder.startsWith(QLatin1Char('/')))
            return false;
        relative = QStringLiteral("preview") + folder;
    }
    relative = QDir::cleanPath(relative);
    const QDir current = QDir::current();
    if (!QFileInfo(current, relative).isDir() && !current.mkpath(relative))
        return false;
    pPrnFile->PreviewFileInfo = QFileInfo(relative);
    return true;
}

bool QPreviewPaintThread::calcuInkCost(unsigned char* data, int lineBytes, int lines, int planes, int* dropSizes,
                                       int bits)
{
    if (!CountingAllowed(dropSizes, bits, data && lineBytes > 0 && lines > 0 && planes > 0))
        return false;
    if (!data || lineBytes <= 0 || lines <= 0 || planes <= 0)
        return true;
    inkcount::CountDrops(data, size_t(lineBytes), size_t(lines), planes, dropSizes, bits, m_nInkCost);
    return true;
}

bool QPreviewPaintThread::CanCount(const int* dropSizes, int bits)
{
    return dropSizes && dropSizes[0] != -1 && (bits == 1 || bits == 2);
}

bool QPreviewPaintThread::CountingAllowed(const int* dropSizes, int bits, bool hasBytes) const
{
    if (!dropSizes || dropSizes[0] == -1) {
        LOG4CPLUS_ERROR(g_logger, LOG4CPLUS_TEXT("[UI]Error: drop size is undefined."));
        return false;
    }
    if (hasBytes && bits != 1 && bits != 2) {
        LOG4CPLUS_ERROR_FMT(g_logger, LOG4CPLUS_TEXT("[UI]Error: grey level is invalid, %d"), bits);
        return false;
    }
    return true;
}

void QPreviewPaintThread::StoreInkCost(const QString& path, int planes)
{
    PreviewInkCost cost;
    cost.filePath = path;
    cost.planes = planes;
    std::memcpy(cost.counters, m_nInkCost, sizeof cost.counters);
    QByteArray block;
    auto put32 = [&block](uint32_t v) {
        const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
        block.append(bytes, 4);
    };
    put32(kInkCostLabel);
    put32(kInkCostLabel);
    for (int j = 0; j < planes; ++j)
        put32(uint32_t(m_nInkCost[j] / 1000000u));
    cost.block = block;

    QMutexLocker lock(&m_inkMutex);
    m_lastInkCost = cost;
    m_bHasInkCost = true;
}

void QPreviewPaintThread::slot_updatePreviewInfo(_PRNFILE_INFO* pPrnFile)
{
    if (!pPrnFile)
        return;
    const QString path = pPrnFile->PrnFileInfo.absoluteFilePath();

    // 1. The file: missing, or not readable and writable (it is only ever read).
    int code = 0;
    QFile file(path);
    if (QFileInfo::exists(path)) {
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !QFileInfo(path).isWritable())
            code = PrnStateUnreadable;
    } else {
        code = PrnStateMissing;
    }

    // 2. The resolution of the header copy must be one of the printer's.
    bool resolutionKnown = false;
    if (m_pCfgParam) {
        const int count = m_pCfgParam->get_cntofres();
        for (int i = 0; i < count && !resolutionKnown; ++i) {
            resolutionKnown = m_pCfgParam->get_resolutionXDPI(i) == pPrnFile->PrtHeader.nXDPI
                              && m_pCfgParam->get_resolutionYDPI(i) == pPrnFile->PrtHeader.nYDPI;
        }
    }
    if (!resolutionKnown)
        code = PrnStateResolution;

    if (code != 0) {
        pPrnFile->nFileState = code;
        emit signal_PreviewUpdateResult(pPrnFile);
        return;
    }

    int dropSizes[3];
    PreviewDropSizes(g_nPrinterId, dropSizes);

    CreatePreviewFolder(pPrnFile);
    const QString folder = PreviewFolderOf(pPrnFile);

    // An existing picture of the same base name is taken as it is, the newest first.
    const QString picture = FindPicture(folder, pPrnFile->PrnFileInfo.completeBaseName());
    if (!picture.isEmpty()) {
        pPrnFile->PreviewFileInfo = QFileInfo(picture);
        pPrnFile->nFileState = PrnStatePreviewReady;
        emit signal_PreviewUpdateResult(pPrnFile);
        return;
    }

    if (m_pCfgParam && m_pCfgParam->get_previewautooff() != 0
        && file.size() > ThresholdBytes(m_pCfgParam->get_previewthreshold())) {
        pPrnFile->nFileState = PrnStatePreviewOff;
        emit signal_PreviewUpdateResult(pPrnFile);
        return;
    }

    const int state = MakePreview(pPrnFile, file, folder, dropSizes);
    file.close();
    if (state >= 0)
        pPrnFile->nFileState = state;
    emit signal_PreviewUpdateResult(pPrnFile);
}

QString QPreviewPaintThread::FindPicture(const QString& folder, const QString& baseName)
{
    const QString key = QDir(folder).absolutePath();
    const int64_t now = FolderTime(key);
    PictureFolder& listing = m_pictureFolders[key];
    if (now < 0 || listing.folderTime != now || !listing.settled) {
        listing.pictures.clear();
        const QStringList names =
            QDir(key).entryList({QStringLiteral("*.bmp"), QStringLiteral("*.png")}, QDir::Files, QDir::NoSort);
        for (const QString& name : names)
            listing.pictures[CompleteBaseName(name)] << name;
        const int64_t wallNs = QDateTime::currentMSecsSinceEpoch() * 1000000;
        listing.folderTime = now;
        listing.settled = wallNs - now >= kSettledNs;
    }

    // The few names of this base name are looked at afresh: one may have changed or gone.
    QString newest;
    QDateTime newestTime;
    for (const QString& name : listing.pictures.value(baseName)) {
        const QFileInfo info(key + QLatin1Char('/') + name);
        if (!info.isFile())
            continue;
        const QDateTime time = info.lastModified();
        if (newest.isEmpty() || time > newestTime || (time == newestTime && info.absoluteFilePath() < newest)) {
            newest = info.absoluteFilePath();
            newestTime = time;
        }
    }
    return newest;
}

void QPreviewPaintThread::NotePictureSaved(const QString& folder, const QString& fileName, int64_t timeBefore)
{
    const auto it = m_pictureFolders.find(QDir(folder).absolutePath());
    if (it == m_pictureFolders.end())
        return;
    PictureFolder& listing = it.value();
    if (listing.folderTime < 0 || listing.folderTime != timeBefore) {
        listing.folderTime = -1;
        return;
    }
    // The folder is the listing and this picture: the change of its time is this save's.
    QStringList& names = listing.pictures[CompleteBaseName(fileName)];
    if (!names.contains(fileName))
        names << fileName;
    listing.folderTime = FolderTime(it.key());
    listing.settled = true;
}

int QPreviewPaintThread::MakePreview(_PRNFILE_INFO* pPrnFile, QFile& file, const QString& folder,
                                     const int dropSizes[3])
{
    _PRT_HEADER header;
    if (ReadPrtHeader(file, &header) < kPrtHeaderSize)
        return PrnStateUnreadable;
    const PrtHeaderError headerError = CheckPrtHeader(header);
    if (headerError == PrtHeaderError::Colors
        || (headerError == PrtHeaderError::None && (header.nColors < kMinPlanes || header.nColors > kMaxPlanes)))
        return PrnStateColorCount;
    if (headerError != PrtHeaderError::None)
        return PrnStateUnreadable;

    const int planes = header.nColors;
    const int bits = header.nBitsPerPixel;
    const PreviewGeometry g =
        ComputePreviewGeometry(header.nWidth, header.nHeight, bits, header.nXDPI, header.nYDPI, m_nMaxPreviewSize);

    const int64_t lineBytes = PrtPlaneLineBytes(header);
    const int64_t rasterLineBytes = lineBytes * planes;
    if (g.rows > kMaxBandBytes / rasterLineBytes
        || g.imageWidth > kMaxImageBytes / 3 || g.imageHeight > kMaxImageBytes
        || (g.imageWidth > 0 && g.imageHeight > kMaxImageBytes / (g.imageWidth * 3))) {
        LOG4CPLUS_ERROR_FMT(g_logger, LOG4CPLUS_TEXT("[UI]Error: prn file is too large for a preview: %s"),
                            qUtf8Printable(pPrnFile->PrnFileInfo.absoluteFilePath()));
        return PrnStateUnreadable;
    }
    const int64_t imageWidth = g.imageWidth;
    const int64_t imageHeight = g.imageHeight;
    const int64_t bps = g.bytesPerSample;
    const int64_t fullScale = std::max<int64_t>(1, g.fullScale);

    std::memset(m_nInkCost, 0, sizeof m_nInkCost);
    bool countingOk = true;

    // Read front to back: the kernel reads further ahead, so a file not yet in memory comes in
    // while the pieces before it are counted.
    const int fd = file.handle();
    if (fd < 0)
        return PrnStateUnreadable;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    const int64_t rasterStart = file.pos();
    const int64_t bandBytes = g.rows * rasterLineBytes;

    // A band is read a few raster lines at a time into a buffer small enough to stay in the
    // processor's cache, and each piece is counted and summed at once. Only the piece is held.
    // A large file is shared out band by band to a second thread, each thread reading the bands
    // it counts: handing freshly read data to another processor costs more than counting it.
    const int64_t linesPerPiece = std::max<int64_t>(1, std::min<int64_t>(g.rows, kPieceBytes / rasterLineBytes));
    const bool split = imageHeight >= 2 && bandBytes * imageHeight >= kSplitBytes
                       && std::thread::hardware_concurrency() >= 2;
    std::vector<BandWork> works;
    try {
        works.resize(split ? 2 : 1);
        for (BandWork& w : works) {
            // Vector loads that straddle cache lines cost twice: the piece starts on a line.
            w.buffer.reset(new uint8_t[size_t(linesPerPiece * rasterLineBytes) + kCacheLine]);
            const size_t misalignment = reinterpret_cast<uintptr_t>(w.buffer.get()) % kCacheLine;
            w.data = w.buffer.get() + (misalignment ? kCacheLine - misalignment : 0);
            w.sums.assign(size_t(4 * imageWidth), 0);
            w.workspace.assign(inkcount::BandWorkspaceSize(size_t(imageWidth), size_t(bps)), 0);
        }
    } catch (const std::bad_alloc&) {
        LOG4CPLUS_ERROR_FMT(g_logger, LOG4CPLUS_TEXT("[UI]Error: prn file is too large for a preview: %s"),
                            qUtf8Printable(pPrnFile->PrnFileInfo.absoluteFilePath()));
        return PrnStateUnreadable;
    }

    // Rows that are never drawn stay white.
    QImage image;
    if (imageWidth > 0 && imageHeight > 0) {
        image = QImage(int(imageWidth), int(imageHeight), QImage::Format_RGB888);
        if (!image.isNull())
            image.fill(Qt::white);
    }
    // Rows are written by both threads: the image is made writable once, here.
    uchar* const pixels = image.isNull() ? nullptr : image.bits();
    const int64_t bytesPerLine = image.isNull() ? 0 : image.bytesPerLine();

    const int* drawn = planes == kMaxPlanes ? kPlanesOf8 : kPlanesOf4;
    // Per byte, what an extra colour adds to each drawn colour, each product truncated on its own.
    std::vector<int32_t> extraAdd;
    if (planes == kMaxPlanes && bps > 0) {
        const uint8_t* levels = bits == 1 ? inkcount::Tables().levelSum1 : inkcount::Tables().levelSum2;
        extraAdd.assign(4 * 4 * 256, 0);
        for (int e = 0; e < 4; ++e)
            for (int c = 0; c < 4; ++c)
                for (int v = 0; v < 256; ++v)
                    extraAdd[size_t((e * 4 + c) * 256 + v)] = int32_t(double(levels[v]) * kExtraWeights[e][c]);
    }
    const int q = g.pixelsPerByte;
    const int pixelMask = bits == 1 ? 1 : 3;
    const bool counting = CanCount(dropSizes, bits);

    const bool drawing = bps > 0 && pixels;
    for (BandWork& w : works) {
        for (int c = 0; c < 4; ++c)
            w.samples.sums[c] = w.sums.data() + c * imageWidth;
        if (drawing) {
            for (int c = 0; c < 4; ++c)
                w.samples.planes[c] = drawn[c];
            w.samples.samples = size_t(imageWidth);
            w.samples.bytesPerSample = size_t(bps);
            w.samples.workspace = w.workspace.data();
        }
    }

    // Counts and draws one band; false when it could not be read whole (nothing kept of it).
    auto drawBand = [&](BandWork& w, int64_t row) {
        inkcount::BandSamples* const draw = drawing ? &w.samples : nullptr;
        int64_t* const* const colour = w.samples.sums;
        uint64_t bandCounts[8] = {};
        std::fill(w.sums.begin(), w.sums.end(), 0);
        const int64_t bandStart = rasterStart + row * bandBytes;
        for (int64_t first = 0; first < g.rows; first += linesPerPiece) {
            const int64_t pieceLines = std::min(linesPerPiece, g.rows - first);
            const int64_t pieceBytes = pieceLines * rasterLineBytes;
            if (ReadPrtBytesAt(fd, reinterpret_cast<char*>(w.data), pieceBytes, bandStart + first * rasterLineBytes)
                != pieceBytes) {
                inkcount::DiscardSamples(draw);
                return false;
            }
            if (counting || draw)
                inkcount::CountAndSumLines(w.data, size_t(lineBytes), size_t(pieceLines), planes, dropSizes, bits,
                                           counting ? bandCounts : nullptr, draw);
            if (!pixels)
                continue;
            if (bps > 0) {
                for (int64_t l = 0; l < pieceLines && !extraAdd.empty(); ++l) {
                    const uint8_t* raster = w.data + l * rasterLineBytes;
                    for (int e = 0; e < 4; ++e) {
                        const uint8_t* extra = raster + kExtraPlanes[e] * lineBytes;
                        const int32_t* add = &extraAdd[size_t(e * 4 * 256)];
                        for (int64_t n = 0; n < imageWidth; ++n) {
                            for (int64_t j = 0; j < bps; ++j) {
                                const uint8_t v = extra[n * bps + j];
                                if (v == 0)
                                    continue;
                                for (int c = 0; c < 4; ++c)
                                    colour[c][n] += add[c * 256 + v];
                            }
                        }
                    }
                }
            } else if (first == 0) {
                // One pixel per sample, from the first raster line of the band.
                for (int c = 0; c < 4; ++c) {
                    const uint8_t* plane = w.data + drawn[c] * lineBytes;
                    for (int64_t n = 0; n < imageWidth; ++n)
                        colour[c][n] = (plane[n / q] >> ((q - 1 - n % q) * bits)) & pixelMask;
                }
            }
        }
        if (counting) {
            for (int j = 0; j < 8; ++j)
                w.counts[j] += bandCounts[j];
        }
        inkcount::FoldSamples(draw);
        if (!pixels)
            return true;

        uchar* out = pixels + row * bytesPerLine;
        for (int64_t n = 0; n < imageWidth; ++n) {
            const int64_t C = std::min(colour[0][n], fullScale);
            const int64_t M = std::min(colour[1][n], fullScale);
            const int64_t Y = std::min(colour[2][n], fullScale);
            const int64_t K = std::min(colour[3][n], fullScale);
            const double T = double(fullScale);
            out[3 * n] = uchar(int(255.0 * double(fullScale - C) / T * double(fullScale - K) / T));
            out[3 * n + 1] = uchar(int(255.0 * double(fullScale - M) / T * double(fullScale - K) / T));
            out[3 * n + 2] = uchar(int(255.0 * double(fullScale - Y) / T * double(fullScale - K) / T));
        }
        return true;
    };

    // Each thread takes the next band until none is left; after a band that could not be read
    // the later ones are not needed.
    QThread* const owner = QThread::currentThread();
    std::atomic<int64_t> nextRow{0};
    std::atomic<int64_t> firstUnread{imageHeight};
    std::atomic<bool> stopped{false};
    auto runBands = [&](BandWork& w) {
        for (;;) {
            if (owner->isInterruptionRequested()) {
                stopped = true;
                return;
            }
            const int64_t row = nextRow.fetch_add(1);
            if (row >= imageHeight || row > firstUnread.load())
                return;
            if (!drawBand(w, row)) {
                int64_t seen = firstUnread.load();
                while (row < seen && !firstUnread.compare_exchange_weak(seen, row)) {
                }
                return;
            }
        }
    };
    {
        // The helper takes the worker's scheduling as it is created: idle, beside a print.
        std::thread helper;
        if (works.size() > 1) {
            try {
                helper = std::thread(runBands, std::ref(works[1]));
            } catch (const std::system_error&) {
                // One thread does it all.
            }
        }
        runBands(works[0]);
        if (helper.joinable())
            helper.join();
    }
    if (stopped)
        return -1;

    // Every band before the first unread one was read; as with one counting call per band, a
    // refused count is logged for each of them.
    const int64_t bandsRead = firstUnread.load();
    for (int64_t b = 0; b < bandsRead; ++b) {
        if (!CountingAllowed(dropSizes, bits, true))
            countingOk = false;
    }
    if (counting) {
        for (const BandWork& w : works)
            for (int j = 0; j < 8; ++j)
                m_nInkCost[j] += w.counts[j];
    }
    if (bandsRead < imageHeight) {
        LOG4CPLUS_ERROR(g_logger, LOG4CPLUS_TEXT("[UI]Error: failed to read from prn file."));
        // The count of a file that could not be read whole is no ink cost.
        countingOk = false;
        // A later band the other thread read after the file had grown is not kept either.
        for (int64_t row = bandsRead + 1; pixels && row < imageHeight; ++row)
            std::memset(pixels + row * bytesPerLine, 0xFF, size_t(imageWidth * 3));
    }

    // The lines below the last image row are counted, not drawn: one counting call per band's
    // worth of lines, each read a piece at a time.
    int64_t remaining = g.remainder;
    if (remaining < 0) {
        LOG4CPLUS_ERROR(g_logger, LOG4CPLUS_TEXT("[UI]Error: failed to read last lines from prn file."));
        countingOk = false;
    }
    int64_t offset = rasterStart + imageHeight * bandBytes;
    uint8_t* const data = works[0].data;
    while (remaining > 0) {
        if (owner->isInterruptionRequested())
            return -1;
        const int64_t chunkLines = std::min(remaining, g.rows);
        uint64_t chunkCounts[8] = {};
        bool chunkRead = true;
        for (int64_t first = 0; first < chunkLines; first += linesPerPiece) {
            const int64_t pieceLines = std::min(linesPerPiece, chunkLines - first);
            const int64_t pieceBytes = pieceLines * rasterLineBytes;
            if (ReadPrtBytesAt(fd, reinterpret_cast<char*>(data), pieceBytes, offset) != pieceBytes) {
                chunkRead = false;
                break;
            }
            offset += pieceBytes;
            if (counting)
                inkcount::CountDrops(data, size_t(lineBytes), size_t(pieceLines), planes, dropSizes, bits, chunkCounts);
        }
        if (!chunkRead) {
            LOG4CPLUS_ERROR(g_logger, LOG4CPLUS_TEXT("[UI]Error: failed to read last lines from prn file."));
            countingOk = false;
            break;
        }
        if (!CountingAllowed(dropSizes, bits, true))
            countingOk = false;
        if (counting) {
            for (int j = 0; j < 8; ++j)
                m_nInkCost[j] += chunkCounts[j];
        }
        remaining -= chunkLines;
    }

    if (countingOk)
        StoreInkCost(pPrnFile->PrnFileInfo.absoluteFilePath(), planes);

    if (!image.isNull()) {
        const QString target = folder + QLatin1Char('/') + pPrnFile->PrnFileInfo.completeBaseName()
                               + QStringLiteral(".png");
        // The fastest compression: on a picture of this size the default level takes several
        // times as long for a file only a little smaller.
        const int64_t folderTime = FolderTime(folder);
        if (image.save(target, "PNG", kPngQuality)) {
            pPrnFile->PreviewFileInfo = QFileInfo(target);
            NotePictureSaved(folder, QFileInfo(target).fileName(), folderTime);
        }
    }
    return PrnStatePreviewReady;
}
