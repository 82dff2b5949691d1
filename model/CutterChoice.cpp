/*
 * Decides from an operation's kind and its tool list whether it still needs a cutter.
 */
#include "model/CutterChoice.h"

#include "model/RotationV4DPath.h"

#include <typeinfo>

bool cutsWithListedCutter(const Paths& path)
{
    const PathType type = path.getType();
    if (type == PathType::LaserImage || type == PathType::LaserVector)
        return false;
    // Compares the exact class, so a class derived from RotationV4DPath would count as cutting
    // with its listed cutters.
    return typeid(path) != typeid(RotationV4DPath);
}

bool lacksCutter(const Paths& path)
{
    if (!cutsWithListedCutter(path))
        return false;
    for (const Tool* tool : path.getTools())
        if (isChosenCutter(tool))
            return false;
    return true;
}
