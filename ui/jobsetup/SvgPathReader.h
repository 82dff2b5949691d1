#pragma once

#include <QPainterPath>
#include <QString>

// Reads outline text in SVG path syntax (M L H V C S Z, absolute upper case
// and relative lower case) into a painter path. Numbers are read in the C
// locale whatever the user's locale. Reading ends at any other letter, at a
// number that cannot be read, or at numbers following Z, keeping what came
// before.
namespace svg_path_reader {

QPainterPath parsePathData(const QString& text);

} // namespace svg_path_reader
