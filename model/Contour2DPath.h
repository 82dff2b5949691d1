/*
 * Turns the shared contour data into an operation that can be created, as the constructors of
 * Contour2DBasePath are protected.
 */
#pragma once
// Cutting along selected 2D outlines (kind 1).

#include "model/Contour2DBasePath.h"

class Contour2DPath : public Contour2DBasePath
{
public:
    Contour2DPath() = default;
    Contour2DPath(const Contour2DPath& other) = default;
    explicit Contour2DPath(const Contour2DPath* other);
    Contour2DPath& operator=(const Contour2DPath& other) = default;
    ~Contour2DPath() override = default;

    void Func() override {}
};
