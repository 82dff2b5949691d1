/*
 * Extends the JSON of ReliefBasePath with the per-stage side allowances, running the base
 * conversion first in both directions.
 */
#include "model/Relief3DPath.h"

#include "model/JsonFields.h"

// Null copies a default-constructed operation.
Relief3DPath::Relief3DPath(const Relief3DPath* other)
    : Relief3DPath(other ? *other : Relief3DPath())
{
}

QJsonObject Relief3DPath::toJson() const
{
    QJsonObject o = ReliefBasePath::toJson();
    o.insert(QStringLiteral("lstSideAllowance"), JsonFields::fromDoubleList(sideAllowance));
    return o;
}

void Relief3DPath::fromJson(QJsonObject o)
{
    ReliefBasePath::fromJson(o);
    sideAllowance = JsonFields::toDoubleList(o[QStringLiteral("lstSideAllowance")]);
}
