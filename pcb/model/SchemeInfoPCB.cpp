#include "pcb/model/SchemeInfoPCB.h"

void SchemeInfoPCB::fromJson(const QJsonObject& object)
{
    *this = SchemeInfoPCB();
    stored = object;
}
