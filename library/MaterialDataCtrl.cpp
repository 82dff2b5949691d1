/*
 * Builds the shared cache as a function-local static, which callers must not delete.
 */
#include "library/MaterialDataCtrl.h"

MaterialDataCtrl* MaterialDataCtrl::getInstance()
{
    static MaterialDataCtrl instance;
    return &instance;
}
