#pragma once
// Cutting along 2D outlines with a tangential knife (kind 17). The same
// fields and JSON form as the 2D contour (see Contour2DBasePath), but a class
// of its own.

#include "model/Contour2DBasePath.h"

class TangentialCutPath : public Contour2DBasePath
{
public:
    TangentialCutPath() = default;
    TangentialCutPath(const TangentialCutPath& other) = default;
    explicit TangentialCutPath(const TangentialCutPath* other);
    TangentialCutPath& operator=(const TangentialCutPath& other) = default;
    ~TangentialCutPath() override = default;

    void Func() override {}
};
