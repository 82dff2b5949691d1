#include "Thread2DPath.h"

#include "ThreadKeys.h"

Thread2DPath::Thread2DPath(const Thread2DPath* other) : Thread2DPath(other ? *other : Thread2DPath()) {}

QJsonObject Thread2DPath::toJson() const
{
    QJsonObject object = Paths::toJson();
    ThreadKeys::write(*this, object);
    return object;
}

void Thread2DPath::fromJson(QJsonObject object)
{
    Paths::fromJson(object);
    ThreadKeys::read(*this, object);
}
