#pragma once
// Conversions between the Clipper2 vocabulary and Clipper 1's types. Private
// to the compatibility layer: nothing outside geometry/clipper2 includes it.

#include "geometry/clipper2/Clipper2Core.h"

#include <polyclipping/clipper.hpp>

namespace Clipper2Lib::bridge {

ClipperLib::Path toClipper1(const Path64& path);
ClipperLib::Paths toClipper1(const Paths64& paths);
Path64 fromClipper1(const ClipperLib::Path& path);
Paths64 fromClipper1(const ClipperLib::Paths& paths);

ClipperLib::PolyFillType toClipper1(FillRule rule);
ClipperLib::ClipType toClipper1(ClipType type);

} // namespace Clipper2Lib::bridge
