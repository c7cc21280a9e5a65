// Starts a save of the file named by its argument and dies half way through the write: the file
// size limit stops it, as a stop of the program between writing and renaming would. Ends with 3
// when the save was not stopped.

#include "SaveWholeFile.h"

#include <QByteArray>
#include <QString>

#include <csignal>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const rlimit noCore {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const rlimit small {64, 64};
    if (setrlimit(RLIMIT_FSIZE, &small) != 0)
        return 2;
    std::signal(SIGXFSZ, SIG_DFL);
    SaveWholeFile(QString::fromLocal8Bit(argv[1]), QByteArray(4096, 'x'));
    return 3;
}
