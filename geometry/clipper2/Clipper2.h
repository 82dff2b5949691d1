#pragma once
// The program's Clipper2 subset: include this, never Clipper 1 directly.

#include "geometry/clipper2/Clipper2Core.h"
#include "geometry/clipper2/Clipper2Engine.h"
#include "geometry/clipper2/Clipper2Offset.h"
#include "geometry/clipper2/Clipper2Simplify.h"
