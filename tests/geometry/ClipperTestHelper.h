#pragma once
// The contour facade the geometry tests call through; it holds no state, so
// one object serves every test.

#include "geometry/ClipperHelper.h"

inline const Utility::ClipperHelper helper;
