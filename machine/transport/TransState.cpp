#include "TransState.h"

void registerTransStateMetaType()
{
    qRegisterMetaType<TransState>("TransState");
}
