#pragma once

#include <QString>

// Removes the temporary files that saves of the file at path left beside it when the program
// was stopped between writing and renaming: "<name>.XXXXXX" with six letters, as the atomic
// writer names them. Only regular files are touched. Returns how many were removed.
int RemoveSaveLeftovers(const QString& path);
