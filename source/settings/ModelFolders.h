#pragma once

#include <QString>

// Printer IDs the settings store serves; each selects a model folder below "ini".
constexpr int kMinPrinterId = 0;
constexpr int kMaxPrinterId = 250;

inline bool IsValidPrinterId(int nPrinterId)
{
    return nPrinterId >= kMinPrinterId && nPrinterId <= kMaxPrinterId;
}

// The model folder of a printer ID, a relative path that brings its own separators and ends with
// one; empty for an ID without a model of its own (its files then lie directly in "ini") or outside
// the valid range.
QString PrinterModelFolder(int nPrinterId);

// Program folder + "/ini/" + model folder + fileName.
QString PrinterModelFilePath(int nPrinterId, const QString& fileName);
