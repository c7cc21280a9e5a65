#pragma once

// The settings store's values as text, to compare two opens of the same file; and a few setters
// driven by the input, the way the pages write.

#include "QPrinterCfgParam.h"

#include <QStringList>

#include <cstdio>
#include <cstring>

namespace fuzz {

inline QStringList StoreSnapshot(const QPrinterCfgParam& s)
{
    QStringList v;
    auto n = [&v](double value) { v << QString::number(value, 'g', 17); };
#define PRINTER_KEY(kind, group, key, field, access) n(s.get_##field());
#define PRINTER_LIST(kind, group, prefix, field, count, access) \
    for (int i = 0; i < (count); ++i) \
        n(s.get_##field(i));
#include "PrinterKeys.def"
    n(s.get_cntofcolormode());
    for (int i = 0; i < s.get_cntofres(); ++i) {
        n(s.get_resolutionXDPI(i));
        n(s.get_resolutionYDPI(i));
    }
    for (int i = 0; i < 16; ++i)
        n(s.get_SpdRevise(i / 4, i % 4));
    for (int i = 0; i < s.get_cntofcolormode(); ++i)
        v << s.get_colorModeName(i);
    return v;
}

// The layer records the store holds. Their number is the layerNum of the file as loaded, which a
// colour mode may change for the next open only.
inline QStringList LayerRecords(const QPrinterCfgParam& s)
{
    QStringList v;
    for (int i = 0; i < s.get_LayerSettingCount(); ++i) {
        const _LAYER_SETTING layer = s.get_LayerSetting(i);
        v << QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(&layer), sizeof layer).toHex());
    }
    return v;
}

inline bool SameLayers(const QStringList& a, const QStringList& b)
{
    const int n = qMin(a.size(), b.size());
    return a.mid(0, n) == b.mid(0, n);
}

// True when both are equal; otherwise false, with the values that differ on stderr.
inline bool SameSnapshot(const QStringList& a, const QStringList& b)
{
    if (a == b)
        return true;
    for (int i = 0; i < qMax(a.size(), b.size()); ++i) {
        const QString x = a.value(i, QStringLiteral("<none>"));
        const QString y = b.value(i, QStringLiteral("<none>"));
        if (x != y)
            std::fprintf(stderr, "value %d: %s -> %s\n", i, qPrintable(x), qPrintable(y));
    }
    return false;
}

// Writes a few values chosen by the input through the setters.
inline void DriveSetters(QPrinterCfgParam& s, const QByteArray& input)
{
    unsigned seed = 0;
    for (char c : input)
        seed = seed * 31 + static_cast<unsigned char>(c);
    const int value = int(seed % 2001) - 1000;
    s.set_nPass(value);
    s.set_fXOrigin(value / 8.0);
    s.set_XLeftArray(int(seed % 64), value);
    s.set_bMirrorX(seed & 1);
    s.set_LineWidth(static_cast<unsigned char>(seed));
    if (s.get_layerNum() > 0 && s.get_LayerSettingCount() > 0) {
        _LAYER_SETTING layer = s.get_LayerSetting(0);
        layer.subLayerNum = static_cast<std::uint16_t>(seed);
        layer.layerYOffset = float(value) / 4.0f;
        s.set_LayerSetting(0, layer);
    }
}

} // namespace fuzz
