/*
 * Gives the job-record type its defaulted copy, assignment and destruction, and registers its
 * pointer type with Qt's meta-type system.
 */
#include "PrnFileInfo.h"

_PRNFILE_INFO::_PRNFILE_INFO() = default;
_PRNFILE_INFO::_PRNFILE_INFO(const _PRNFILE_INFO& other) = default;
_PRNFILE_INFO& _PRNFILE_INFO::operator=(const _PRNFILE_INFO& other) = default;
_PRNFILE_INFO::~_PRNFILE_INFO() = default;

void RegisterPrnFileInfoMetaType()
{
    qRegisterMetaType<_PRNFILE_INFO*>("_PRNFILE_INFO*");
}
