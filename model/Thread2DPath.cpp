#include "model/Thread2DPath.h"

Thread2DPath::Thread2DPath(const Thread2DPath* other)
    : Thread2DPath(other ? *other : Thread2DPath())
{
}
