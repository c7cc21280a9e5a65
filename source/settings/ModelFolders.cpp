/*
 * Maps a printer ID to its model folder through a linear search of a fixed table and joins that
 * folder into a path below the program's ini folder.
 */
#include "ModelFolders.h"

#include "PrinterGlobals.h"

namespace {

struct ModelFolderEntry
{
    int nPrinterId;
    const char* folder;
};

// Fixed data, one entry per supported printer model; every other ID has no folder of its own.
constexpr ModelFolderEntry kModelFolders[] = {
    {0, "Model00/"},
    {1, "Model01/"},
    {2, "Model02/"},
    {3, "Model03/"},
    {4, "Model04/"},
    {5, "Model05/"},
    {6, "Model06/"},
    {7, "Model07/"},
    {8, "Model08/"},
    {9, "Model09/"},
    {10, "Model10/"},
    {11, "Model11/"},
    {12, "Model12/"},
    {13, "Model13/"},
    {14, "Model14/"},
    {15, "Model15/"},
    {16, "Model16/"},
    {17, "Model17/"},
    {18, "Model18/"},
    {19, "Model19/"},
    {20, "Model20/"},
    {21, "Model21/"},
    {22, "Model22/"},
    {23, "Model23/"},
    {24, "Model24/"},
    {25, "Model25/"},
    {55, "Model55/"},
    {56, "Model56/"},
    {57, "Model57/"},
    {58, "Model58/"},
    {59, "Model59/"},
    {100, "/Model100/"},
    {101, "/Model101/"},
    {102, "/ini/Model102/"},
    {103, "/ini/Model103/"},
    {104, "/ini/Model104/"},
    {105, "/ini/Model105/"},
    {110, "/ini/Model110/"},
    {202, "/Model202/"},
    {203, "/Model203/"},
    {204, "/Model204/"},
    {205, "/Model205/"},
    {206, "/Model206/"},
    {250, "/Model250/"},
};

// Adding or dropping a table entry fails to compile until this count is changed too.
static_assert(sizeof(kModelFolders) / sizeof(kModelFolders[0]) == 44, "44 printer models");

} // namespace

// The first matching entry wins; an ID not in the table, such as 30 or -1, gives an empty string.
QString PrinterModelFolder(int nPrinterId)
{
    for (const ModelFolderEntry& entry : kModelFolders) {
        if (entry.nPrinterId == nPrinterId)
            return QString::fromLatin1(entry.folder);
    }
    return QString();
}

// Example: ID 3 with "a.ini" gives program folder + "/ini/Model03/a.ini"; ID 30 gives program
// folder + "/ini/a.ini".
QString PrinterModelFilePath(int nPrinterId, const QString& fileName)
{
    return GetProgramDir() + QStringLiteral("/ini/") + PrinterModelFolder(nPrinterId) + fileName;
}
