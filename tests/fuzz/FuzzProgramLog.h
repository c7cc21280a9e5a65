#pragma once

// For targets of the job data: the program folder of FuzzSupport.h with the program log set up
// in it, as the job page finds it.

#include "FuzzSupport.h"
#include "ProgramLog.h"

namespace fuzz {

inline Program& ProgramWithLog()
{
    Program& program = Program::Get();
    static const bool logging = (InitLogger(program.path()), true);
    (void)logging;
    return program;
}

} // namespace fuzz
