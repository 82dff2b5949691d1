#pragma once
// The base of the operations the dialog hands back to the operation list
// (3D contour and 3D chamfer). It owns the flag that marks the hand-back and
// its copy rule: copies clear the flag, assignment keeps the target's.

#include "model/Paths.h"

class ReturnableToListPath : public Paths
{
public:
    // Set by the dialog when it hands the operation back to the list.
    bool isReturnedToList = false;

protected:
    ReturnableToListPath() = default;
    ReturnableToListPath(const ReturnableToListPath& other) : Paths(other) {}
    ReturnableToListPath& operator=(const ReturnableToListPath& other)
    {
        Paths::operator=(other);
        return *this;
    }
};
