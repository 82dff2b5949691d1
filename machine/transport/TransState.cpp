/*
 * Registers the transfer result type by name, so queued signals can carry it.
 */
#include "machine/transport/TransState.h"

void registerTransStateMetaType()
{
    qRegisterMetaType<TransState>("TransState");
}
