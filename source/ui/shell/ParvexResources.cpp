/*
 * Registers the WBParvex resources at most once per process.
 */
#include "ParvexResources.h"

#include <QtGlobal>

void ParvexInitResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(WBParvex);
        return true;
    }();
    Q_UNUSED(registered);
}
