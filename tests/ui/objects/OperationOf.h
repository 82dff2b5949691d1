#pragma once
// An operation of a kind, of the class the choosing widgets expect for it.

#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/Paths.h"

#include <memory>

namespace chooseops {

inline std::unique_ptr<Paths> operationOf(PathType type)
{
    std::unique_ptr<Paths> path;
    if (type == PathType::Contour3D)
        path = std::make_unique<Contour3DPath>();
    else if (type == PathType::Chamfer3D)
        path = std::make_unique<Chamfer3DPath>();
    else
        path = std::make_unique<Paths>();
    path->setType(type);
    return path;
}

} // namespace chooseops
