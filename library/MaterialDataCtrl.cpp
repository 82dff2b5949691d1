#include "MaterialDataCtrl.h"

MaterialDataCtrl* MaterialDataCtrl::getInstance()
{
    static MaterialDataCtrl instance;
    return &instance;
}
