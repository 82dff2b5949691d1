#include "SchemeInfoPCB.h"

void SchemeInfoPCB::fromJson(const QJsonObject& object)
{
    *this = SchemeInfoPCB();
    stored = object;
}
