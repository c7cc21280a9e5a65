#include "PrinterGlobals.h"

int g_nPrinterId = -2;
QString g_strPrinterName;
