#include "Thread3DPath.h"

#include "ThreadKeys.h"

Thread3DPath::Thread3DPath(const Thread3DPath* other) : Thread3DPath(other ? *other : Thread3DPath()) {}

QJsonObject Thread3DPath::toJson() const
{
    QJsonObject object = Paths::toJson();
    ThreadKeys::write(*this, object);
    object["offset"] = offset;
    return object;
}

void Thread3DPath::fromJson(QJsonObject object)
{
    Paths::fromJson(object);
    ThreadKeys::read(*this, object);
    offset = JsonFields::toDouble(object["offset"]);
}
