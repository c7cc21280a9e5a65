#pragma once

// How the settings store reads a key of printer.ini into its record, holds it and writes it back:
// the same conversions for the loader and the setters.

#include "QIniFile.h"
#include "QPrinterCfgParam.h"

#include <QMutexLocker>
#include <QReadLocker>
#include <QWriteLocker>

#include <cmath>
#include <type_traits>

namespace printer_ini {

// The groups and keys of the hand-written shapes, numbered from 0.
constexpr const char* kSpdReviseGroup = "BidirReviseDpi";
constexpr const char* kSpdReviseKey = "SpdRevise";
constexpr const char* kLayerGroup = "LayerSetting";
// The colour mode writes this layer key itself.
constexpr const char* kLayerYContinueHead = "YContinueHead";
constexpr const char* kResolutionGroup = "resolution";

inline QString IndexedKey(const char* prefix, int i)
{
    return QLatin1String(prefix) + QString::number(i);
}

template <typename Array>
bool InRange(const Array& array, int i)
{
    return i >= 0 && static_cast<size_t>(i) < array.size();
}

// Reads one value into field: an integer narrowed to the field's width as the board's layout has
// it (the low byte for a flag), a real as double or float. False when the key is missing or does
// not convert.
template <typename T>
bool ReadValue(const QIniFile& ini, const QString& group, const QString& key, T& field)
{
    if constexpr (std::is_floating_point_v<T>) {
        double value = 0.0;
        if (!ini.GetDouble(group, key, value))
            return false;
        field = static_cast<T>(value);
    } else {
        int value = 0;
        if (!ini.GetInt(group, key, value))
            return false;
        field = static_cast<T>(static_cast<std::make_unsigned_t<T>>(value));
    }
    return true;
}

// Writes one value: a real with four decimals, anything else as a decimal integer.
template <typename T>
bool WriteValue(QIniFile& ini, const QString& group, const QString& key, T value)
{
    if constexpr (std::is_floating_point_v<T>)
        return ini.SetDouble(group, key, double(value));
    else
        return ini.SetInt(group, key, int(value));
}

// The keys of a [LayerSetting%1] group in the order of the board's layer record, each with the
// field that holds it: fn(key, field) for each until one returns false.
template <typename Layer, typename Fn>
bool ForEachLayerKey(Layer& layer, Fn fn)
{
    return fn("curYinterleaveNum", layer.curYinterleaveNum) && fn(kLayerYContinueHead, layer.YContinueHead)
        && fn("curLayerType", layer.curLayerType) && fn("layerYOffset", layer.layerYOffset)
        && fn("subLayerNum", layer.subLayerNum) && fn("printColor", layer.printColor[0])
        && fn("nlayersource", layer.nlayersource) && fn("ndataSource", layer.ndataSource[0])
        && fn("columnNum", layer.columnNum) && fn("EnableColumn", layer.EnableColumn)
        && fn("nEnableLine", layer.nEnableLine);
}

} // namespace printer_ini

template <typename T>
T QPrinterCfgParam::Read(const T& field) const
{
    QReadLocker locker(&m_lock);
    return field;
}

template <typename Kind>
typename Kind::Value QPrinterCfgParam::Get(const PrinterKey<Kind>& key) const
{
    QReadLocker locker(&m_lock);
    return static_cast<typename Kind::Value>(m_info.*key.field);
}

template <typename Kind>
typename Kind::Value QPrinterCfgParam::GetAt(const PrinterKeyList<Kind>& list, int i) const
{
    QReadLocker locker(&m_lock);
    const auto& values = m_info.*list.field;
    if (!printer_ini::InRange(values, i))
        return typename Kind::Value {};
    return static_cast<typename Kind::Value>(values[static_cast<size_t>(i)]);
}

// Writes the key, then stores value where place(m_info) points (nowhere: false, and nothing
// written); a write the file refuses leaves the field as it was. Readers wait only for the store
// itself, never for the disk; the setters' mutex keeps other setters and a reload out from the
// check to the store.
template <typename Field, typename Place>
bool QPrinterCfgParam::Store(Field value, Place place, const QString& group, const QString& key)
{
    if constexpr (std::is_floating_point_v<Field>) {
        if (!std::isfinite(value))
            return false; // would leave a value in the file that no load accepts
    }
    QMutexLocker writing(&m_writeMutex);
    // What place() finds stays where it is while the mutex is held: only its holders move it.
    Field* field = nullptr;
    {
        QReadLocker locker(&m_lock);
        field = place(m_info);
    }
    if (!field || !m_pIniFile || !printer_ini::WriteValue(*m_pIniFile, group, key, value))
        return false;
    QWriteLocker locker(&m_lock);
    *field = value;
    return true;
}

template <typename Kind>
bool QPrinterCfgParam::Set(const PrinterKey<Kind>& key, typename Kind::Value value)
{
    using Field = typename Kind::Field;
    return Store(static_cast<Field>(value), [&key](_PRINTER_PARAM_INFO& info) { return &(info.*key.field); },
                 QLatin1String(key.group), QLatin1String(key.name));
}

template <typename Kind>
bool QPrinterCfgParam::SetAt(const PrinterKeyList<Kind>& list, int i, typename Kind::Value value)
{
    using Field = typename Kind::Field;
    auto place = [&list, i](_PRINTER_PARAM_INFO& info) -> Field* {
        auto& values = info.*list.field;
        return printer_ini::InRange(values, i) ? &values[static_cast<size_t>(i)] : nullptr;
    };
    return Store(static_cast<Field>(value), place, QLatin1String(list.group), printer_ini::IndexedKey(list.prefix, i));
}
