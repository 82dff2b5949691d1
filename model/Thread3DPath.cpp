#include "model/Thread3DPath.h"

#include "model/JsonFields.h"

Thread3DPath::Thread3DPath(const Thread3DPath* other)
    : Thread3DPath(other ? *other : Thread3DPath())
{
}

QJsonObject Thread3DPath::toJson() const
{
    QJsonObject object = ThreadBasePath::toJson();
    object.insert(QStringLiteral("offset"), offset);
    return object;
}

void Thread3DPath::fromJson(QJsonObject object)
{
    ThreadBasePath::fromJson(object);
    offset = JsonFields::toDouble(object[QStringLiteral("offset")]);
}
