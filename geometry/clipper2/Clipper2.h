#pragma once
// The program's Clipper2 subset: include this, never Clipper 1 directly.

#include "Clipper2Core.h"
#include "Clipper2Engine.h"
#include "Clipper2Offset.h"
#include "Clipper2Simplify.h"
