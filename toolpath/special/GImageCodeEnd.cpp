/*
 * Builds the closing two lines, each with its own newline.
 */
#include "toolpath/special/GImageCodeEnd.h"

std::string GImageCodeEnd::toString() const
{
    return "M05 S0\nM02\n";
}
