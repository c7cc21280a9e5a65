#pragma once

#include <QString>

// Printer in use, taken from Printerlist.xml at start-up. -2 until the list was read,
// -1 when the list names no printer.
extern int g_nPrinterId;
extern QString g_strPrinterName;

// The folder of the running program (QCoreApplication::applicationDirPath()), where the files
// that live beside the program are found, unless SetProgramDirOverride() named another one.
QString GetProgramDir();

// Makes GetProgramDir() answer with dir instead; an empty dir returns to the program's own folder.
// Tests use it to run against a folder of their own.
void SetProgramDirOverride(const QString& dir);
