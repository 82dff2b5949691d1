/*
 * Renders each step object as text and joins the steps into one program. The helper owns its
 * objects and calls their virtual toString in list order, so the order of adding is the order of
 * machine moves.
 */
#include "toolpath/engine/GCodeObjects.h"

#include <fmt/format.h>

#include <stdexcept>

// fmt's "{}" of a float is the shortest text that reads back to the same
// float and never follows the locale.

std::string GCodeStart::toString() const
{
    // Position (1, 2, 3) with feed 100 ends in "G0 X1 Y3 Z2 F100": the second component is the
    // height.
    return fmt::format("G90 G21\nG0 X{} Y{} Z{} F{}\n", position.x, position.z, position.y, feed);
}

std::string GCodeLine::toString() const
{
    std::string text;
    // An empty point list yields no text.
    for (const glm::vec3& p : points) {
        if (rapid)
            text += fmt::format("G0 X{} Y{} Z{}\n", p.x, p.z, p.y);
        else
            text += fmt::format("G01 X{} Y{} Z{} F{}\n", p.x, p.z, p.y, feed);
    }
    return text;
}

std::string GCodeArc::toString() const
{
    return fmt::format("{} X{} Y{} Z{} i{} j{} f{}\n", clockwise ? "G02" : "G03", position.x,
                       position.z, position.y, centerOffset.x, centerOffset.z, feed);
}

std::string GImageCodeStart::toString() const
{
    // This F word is the only one the raster objects write; their later G1 moves carry none and
    // rely on the feed staying in force.
    return fmt::format("G90 G17 G21\nM05\nG0 X{} Y{} Z{} F{}\n", position.x, position.y, position.z,
                       feed);
}

std::string GImageCodeMove::toString() const
{
    return fmt::format("M05 S0\nG0 X{} Y{} Z{}\n", position.x, position.y, position.z);
}

std::string GImageCodeLaserON::toString() const
{
    return fmt::format("M03 S1\nG1 X{} Y{} Z{}\n", position.x, position.y, position.z);
}

std::string GImageCodeLaserOff::toString() const
{
    return fmt::format("M05 S0\nG1 X{} Y{} Z{}\n", position.x, position.y, position.z);
}

void GCodeHelper::addGCodeObject(GCodeObject* object)
{
    if (object == nullptr)
        throw std::invalid_argument("A G-code object to add must not be null.");
    // Ownership is taken before the list can grow, so the object is freed if push_back throws.
    std::unique_ptr<GCodeObject> owned(object);
    if (dynamic_cast<GImageCodeStart*>(object) != nullptr)
        objects.clear();
    objects.push_back(std::move(owned));
}

void GCodeHelper::clearGcodeObject()
{
    objects.clear();
}

std::string GCodeHelper::toString() const
{
    std::string text;
    for (const auto& object : objects)
        text += object->toString();
    return text;
}
