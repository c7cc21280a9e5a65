/*
 * Writes images as BMP, ICO and GIF files. Each writer builds the whole file in a QByteArray and
 * saves it through QSaveFile, which replaces the target only when commit succeeds. Multi-byte
 * fields go through put16 and put32 in little-endian order. BMP and ICO pixels come from dibPixels
 * and andMask as bottom-up rows padded by rowBytes. ICO entries 256 or more pixels wide and all
 * GIF frames are reduced to 256 colours by frequentPalette and toIndices, and GIF frames are then
 * packed by lzw through BitWriter. Each public writer returns false on rejected arguments or a
 * failed save.
 */
#include "Writers.h"

#include <QByteArray>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <unordered_map>

namespace picgen {
namespace {

// Low byte first, and bits above 16 are dropped: 0x1234 becomes 34 12.
void put16(QByteArray& out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray& out, quint32 v)
{
    // Low half first, so 0x00FF0000 becomes 00 00 FF 00.
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

bool saveBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // On any failure the QSaveFile is never committed, so the target file is left as it was.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

// The most frequent opaque colours of the images, after `reserved` leading entries, 256 in all.
QVector<QRgb> frequentPalette(const QVector<QImage>& images, int reserved)
{
    // Pixels count as opaque at alpha 128 or more. Alpha is forced to 255 so the same colour at
    // different partial alphas is counted once.
    QHash<QRgb, int> counts;
    for (const QImage& image : images) {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x)
                if (qAlpha(line[x]) >= 128)
                    ++counts[line[x] | 0xFF000000u];
        }
    }
    QVector<QPair<int, QRgb>> byCount;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        byCount.append(qMakePair(it.value(), it.key()));
    // Highest count first. Equal counts fall back to the smaller RGB value, so the palette does
    // not depend on hash order.
    std::sort(byCount.begin(), byCount.end(), [](const QPair<int, QRgb>& a, const QPair<int, QRgb>& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    // Reserved entries are black. Colours follow by frequency, and if fewer than 256 entries are
    // filled, resize pads the rest with zero values. Example: three colours with reserved 1 give
    // black at 0, the colours at 1 to 3 and zeros from 4 to 255.
    QVector<QRgb> palette(reserved, qRgb(0, 0, 0));
    for (int i = 0; i < byCount.size() && palette.size() < 256; ++i)
        palette.append(byCount.at(i).second);
    palette.resize(256);
    return palette;
}

// One palette index per pixel, rows top-down; pixels with alpha below 128 get `transparent`.
QByteArray toIndices(const QImage& image, const QVector<QRgb>& palette, int firstIndex, char transparent)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> cache;
    // Uses squared RGB distance and searches only from firstIndex, so reserved entries such as
    // GIF's transparent index 0 are never chosen for an opaque pixel. Ties keep the lower index.
    auto nearest = [&](QRgb c) {
        int best = firstIndex;
        int bestDist = INT_MAX;
        for (int i = firstIndex; i < palette.size(); ++i) {
            const int dr = qRed(c) - qRed(palette[i]);
            const int dg = qGreen(c) - qGreen(palette[i]);
            const int db = qBlue(c) - qBlue(palette[i]);
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDist) {
                bestDist = d;
                best = i;
            }
        }
        return best;
    };
    QByteArray indices;
    indices.reserve(argb.width() * argb.height());
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) < 128) {
                indices.append(transparent);
                continue;
            }
            const QRgb c = line[x] | 0xFF000000u;
            // Each distinct colour is matched against the palette only once per image.
            auto it = cache.find(c);
            if (it == cache.end())
                it = cache.insert(c, nearest(c));
            indices.append(char(it.value()));
        }
    }
    return indices;
}

int rowBytes(int width, int bits)
{
    // Rounds a row up to whole 32-bit words. Example: 5 pixels at 24 bits take 15 bytes, padded to
    // 16; 5 pixels at 1 bit take 4 bytes.
    return ((width * bits + 31) / 32) * 4;
}

// Pixel rows bottom-up, each padded to four bytes.
QByteArray dibPixels(const QImage& argb, int bits)
{
    const int stride = rowBytes(argb.width(), bits);
    QByteArray out;
    out.reserve(stride * argb.height());
    for (int y = argb.height() - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        QByteArray row;
        for (int x = 0; x < argb.width(); ++x) {
            // Blue, green, red order, with alpha appended only at 32 bits.
            row.append(char(qBlue(line[x])));
            row.append(char(qGreen(line[x])));
            row.append(char(qRed(line[x])));
            if (bits == 32)
                row.append(char(qAlpha(line[x])));
        }
        row.append(QByteArray(stride - row.size(), '\0'));
        out.append(row);
    }
    return out;
}

// 1-bit mask rows bottom-up; a set bit marks a transparent pixel.
QByteArray andMask(const QImage& argb)
{
    const int stride = rowBytes(argb.width(), 1);
    QByteArray out;
    for (int y = argb.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) < 128)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

QByteArray icoEntryData(const QImage& source)
{
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    // Wide entries get 8-bit indices and a 256-colour table; smaller ones are stored as 32-bit
    // BGRA.
    const bool paletted = argb.width() >= 256;
    QByteArray out;
    // A 40-byte info header follows. Its height is doubled because an icon entry stores the colour
    // image and then the AND mask. The compression, size and resolution fields are zero, and the
    // colour count is 256 only for the paletted form.
    put32(out, 40);
    put32(out, quint32(argb.width()));
    put32(out, quint32(argb.height() * 2));
    put16(out, 1);
    put16(out, paletted ? 8 : 32);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, paletted ? 256 : 0);
    put32(out, 0);
    if (paletted) {
        const QVector<QRgb> table = frequentPalette(QVector<QImage>{argb}, 0);
        // Each table entry is blue, green, red and a zero byte.
        for (QRgb c : table) {
            out.append(char(qBlue(c)));
            out.append(char(qGreen(c)));
            out.append(char(qRed(c)));
            out.append('\0');
        }
        // Transparent pixels take index 0; the mask hides them.
        const QByteArray indices = toIndices(argb, table, 0, '\0');
        const int stride = rowBytes(argb.width(), 8);
        // Index rows are taken bottom-up and padded to four bytes; a width of 257 gets 3 zero
        // bytes to reach 260.
        for (int y = argb.height() - 1; y >= 0; --y) {
            QByteArray row = indices.mid(y * argb.width(), argb.width());
            row.append(QByteArray(stride - row.size(), '\0'));
            out.append(row);
        }
    } else {
        out.append(dibPixels(argb, 32));
    }
    // Both forms end with the mask.
    out.append(andMask(argb));
    return out;
}

class BitWriter {
public:
    // Codes are packed low bit first: each code is shifted above the bits still pending, and whole
    // bytes leave from the bottom. At most 7 bits stay pending, so a 12-bit code fits in the
    // accumulator. Writing 256 and then 65 at 9 bits emits 0x00 and 0x83 and leaves two zero bits
    // pending.
    void write(int code, int size)
    {
        m_acc |= quint32(code) << m_bits;
        m_bits += size;
        while (m_bits >= 8) {
            m_bytes.append(char(m_acc & 0xFF));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    QByteArray finish()
    {
        // Pending bits become one final byte, padded with zeros above them.
        if (m_bits > 0)
            m_bytes.append(char(m_acc & 0xFF));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_acc = 0;
    int m_bits = 0;
};

// Variable-width LZW as GIF wants it, with 8-bit minimum code size.
QByteArray lzw(const QByteArray& indices)
{
    // With 8-bit indices, 256 clears the table and 257 ends the data. New entries start at 258,
    // and codes start 9 bits wide.
    const int clearCode = 256;
    const int endCode = 257;
    BitWriter bits;
    // The key holds the prefix code above the next index in the low 8 bits, mapping a known string
    // plus one byte to its code.
    std::unordered_map<quint32, int> dict;
    int codeSize = 9;
    int next = 258;
    bits.write(clearCode, codeSize);
    int prefix = quint8(indices.at(0));
    for (int i = 1; i < indices.size(); ++i) {
        const int c = quint8(indices.at(i));
        const quint32 key = (quint32(prefix) << 8) | quint32(c);
        const auto it = dict.find(key);
        // While the prefix plus the next byte is already known, the match is extended without
        // output.
        if (it != dict.end()) {
            prefix = it->second;
            continue;
        }
        // Otherwise the longest match is emitted, and the prefix plus the byte gets the next free
        // code.
        bits.write(prefix, codeSize);
        dict.emplace(key, next);
        // The width grows once the new code no longer fits: adding code 512 at width 9 raises it
        // to 10. Growth stops at 12 bits.
        if (next >= (1 << codeSize) && codeSize < 12)
            ++codeSize;
        ++next;
        // Once code 4095 has been used the table is full. A clear code at the current width resets
        // the dictionary and the width.
        if (next >= 4096) {
            bits.write(clearCode, codeSize);
            dict.clear();
            next = 258;
            codeSize = 9;
        }
        prefix = c;
    }
    // The last pending match and then the end code finish the stream.
    bits.write(prefix, codeSize);
    bits.write(endCode, codeSize);
    return bits.finish();
}

} // namespace

bool WriteBmp(const QString& path, const QImage& image, int bitsPerPixel)
{
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        return false;
    // Only 24 and 32 bits pass the check above; other values return false before the file is
    // touched.
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    if (bitsPerPixel == 24) {
        // No alpha in the file: flatten onto the dark surface the swatches sit on.
        QImage flat(argb.size(), QImage::Format_ARGB32);
        flat.fill(QColor(28, 28, 28));
        for (int y = 0; y < argb.height(); ++y) {
            const QRgb* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            QRgb* dst = reinterpret_cast<QRgb*>(flat.scanLine(y));
            for (int x = 0; x < argb.width(); ++x) {
                const int a = qAlpha(src[x]);
                // A straight alpha blend over the background. A red 255 pixel at alpha 128 over 28
                // becomes (255 * 128 + 28 * 127) / 255 = 141.
                dst[x] = qRgb((qRed(src[x]) * a + qRed(dst[x]) * (255 - a)) / 255,
                              (qGreen(src[x]) * a + qGreen(dst[x]) * (255 - a)) / 255,
                              (qBlue(src[x]) * a + qBlue(dst[x]) * (255 - a)) / 255);
            }
        }
        argb = flat;
    }
    const QByteArray pixels = dibPixels(argb, bitsPerPixel);
    // 32-bit files use the 108-byte V4 header to carry channel masks and a colour space; 24-bit
    // files use the 40-byte header. Pixel data thus starts at byte 54 or 122.
    const quint32 infoSize = bitsPerPixel == 32 ? 108 : 40;
    const quint32 offset = 14 + infoSize;
    QByteArray out;
    out.append("BM");
    put32(out, offset + quint32(pixels.size()));
    put32(out, 0);
    put32(out, offset);
    put32(out, infoSize);
    put32(out, quint32(argb.width()));
    // A positive height marks bottom-up rows, matching dibPixels.
    put32(out, quint32(argb.height()));
    put16(out, 1);
    put16(out, quint32(bitsPerPixel));
    put32(out, bitsPerPixel == 32 ? 3 : 0); // BI_BITFIELDS : BI_RGB
    put32(out, quint32(pixels.size()));
    put32(out, 2835); // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    if (bitsPerPixel == 32) {
        // Channel masks for the BGRA byte order that dibPixels writes, with alpha in the top byte.
        put32(out, 0x00FF0000);
        put32(out, 0x0000FF00);
        put32(out, 0x000000FF);
        put32(out, 0xFF000000);
        put32(out, 0x73524742); // 'sRGB'
        out.append(QByteArray(36 + 12, '\0')); // endpoints and gamma, unused for sRGB
    }
    out.append(pixels);
    return saveBytes(path, out);
}

bool WriteIco(const QString& path, const QVector<QImage>& images)
{
    if (images.isEmpty())
        return false;
    QVector<QByteArray> data;
    for (const QImage& image : images)
        data.append(icoEntryData(image));
    QByteArray out;
    // Reserved 0, then type 1 for an icon, then the entry count.
    put16(out, 0);
    put16(out, 1);
    put16(out, quint32(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image; with two images
    // the first image begins at byte 38.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        const QImage& image = images.at(i);
        const bool paletted = image.width() >= 256;
        // A byte holds at most 255, so 256 and above are written as 0.
        out.append(char(image.width() >= 256 ? 0 : image.width()));
        out.append(char(image.height() >= 256 ? 0 : image.height()));
        out.append('\0'); // colour count: 0 for 256 colours and for true colour
        out.append('\0');
        put16(out, 1);
        // The bit depth matches the form icoEntryData chose from the same width test.
        put16(out, paletted ? 8 : 32);
        put32(out, quint32(data.at(i).size()));
        put32(out, offset);
        offset += quint32(data.at(i).size());
    }
    for (const QByteArray& d : data)
        out.append(d);
    return saveBytes(path, out);
}

bool WriteGif(const QString& path, const QVector<QImage>& frames, int delayCs)
{
    if (frames.isEmpty())
        return false;
    // The canvas size comes from the first frame, and each frame's descriptor uses that size.
    const QSize size = frames.first().size();
    // Index 0 is transparent, the rest the most frequent opaque colours of all frames.
    const QVector<QRgb> palette = frequentPalette(frames, 1);

    QByteArray out;
    out.append("GIF89a");
    put16(out, quint32(size.width()));
    put16(out, quint32(size.height()));
    out.append(char(0xF7)); // global table of 256 entries, 8 bits per primary
    out.append('\0');
    out.append('\0');
    // GIF stores red, green, blue, unlike the blue-first order of the BMP and ICO tables.
    for (QRgb c : palette) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // The 19-byte NETSCAPE2.0 application extension, which GIF viewers read for looping.
    out.append("\x21\xFF\x0B" "NETSCAPE2.0" "\x03\x01\x00\x00\x00", 19);
    for (const QImage& f : frames) {
        // A graphic control extension before each frame. The delay is in hundredths of a second,
        // and the transparent index is 0, the palette's reserved entry.
        out.append("\x21\xF9\x04", 3);
        out.append(char((2 << 2) | 1)); // restore to background, transparent index used
        put16(out, quint32(delayCs));
        out.append('\0');
        out.append('\0');
        // The image descriptor places the frame at 0,0 at full size, with no local colour table
        // and no interlacing.
        out.append(',');
        put16(out, 0);
        put16(out, 0);
        put16(out, quint32(size.width()));
        put16(out, quint32(size.height()));
        out.append('\0');
        const QByteArray indices = toIndices(f, palette, 1, '\0');
        // The minimum code size 8 matches lzw's clear code 256.
        out.append(char(8));
        const QByteArray packed = lzw(indices);
        // The data is split into sub-blocks of at most 255 bytes, each preceded by its length. 600
        // bytes become blocks of 255, 255 and 90, and a zero byte ends the frame.
        for (int pos = 0; pos < packed.size(); pos += 255) {
            const QByteArray block = packed.mid(pos, 255);
            out.append(char(block.size()));
            out.append(block);
        }
        out.append('\0');
    }
    // The trailer byte closes the file.
    out.append(';');
    return saveBytes(path, out);
}

} // namespace picgen
