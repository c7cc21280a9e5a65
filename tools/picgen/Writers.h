#pragma once

#include <QImage>
#include <QString>
#include <QVector>

// File formats that Qt's own image writers cannot produce the way the resource tree needs them.
namespace picgen {

// Windows bitmap, bottom-up. 24 bits: no alpha (the picture is flattened first).
// 32 bits: BGRA with an alpha mask in a version 4 header, so readers keep the transparency.
bool WriteBmp(const QString& path, const QImage& image, int bitsPerPixel);

// Icon file holding every given image. Images of 256 pixels are stored with an 8-bit palette,
// the others as 32-bit BGRA; each carries the 1-bit transparency mask.
bool WriteIco(const QString& path, const QVector<QImage>& images);

// Animated GIF that loops forever. All frames share one palette, built from the frames;
// pixels with alpha below 128 become the transparent index. delay in hundredths of a second.
bool WriteGif(const QString& path, const QVector<QImage>& frames, int delayCs);

} // namespace picgen
