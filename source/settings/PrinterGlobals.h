#pragma once

#include <QString>

// Printer in use, taken from Printerlist.xml at start-up. -2 until the list was read,
// -1 when the list names no printer.
extern int g_nPrinterId;
extern QString g_strPrinterName;
