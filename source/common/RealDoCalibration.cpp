// Calibration printing.
//
// Not built yet: the board is never asked, and the print ends at once as one the board did not
// accept (the completion still goes out, so the engine returns to idle).

#include "RealDo.h"

bool RealDo::do_calibrationPrint()
{
    emit signal_printCompleted();
    return false;
}
