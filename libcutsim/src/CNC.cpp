// cutsim::CNC: a thin facade; the reading lives in ProgramReader.cpp.
#include "cutsim/CNC.h"

#include "libcutsim/src/ProgramReader.h"

#include <cfloat>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace cutsim {

namespace {

// A program with this one's options and nothing read.
CNC freshProgram(const CNC& options)
{
    // Only the options are carried over; everything else starts as the default constructor leaves
    // it, so no result of an earlier load remains.
    CNC fresh;
    fresh.yUp = options.yUp;
    fresh.forceCylinderStock = options.forceCylinderStock;
    fresh.flipStock = options.flipStock;
    fresh.fourAxis = options.fourAxis;
    fresh.cylinderStock = options.forceCylinderStock;
    return fresh;
}

} // namespace

// The bounds start inside out, so the first point folded in with min and max sets both ends.
CNC::CNC() : toolpathMin(FLT_MAX), toolpathMax(-FLT_MAX), stockMin(FLT_MAX), stockMax(-FLT_MAX)
{
}

CNC::CNC(const std::string& path, bool yUpOption, bool forceCylinder, bool fourAxisOption) : CNC()
{
    yUp = yUpOption;
    forceCylinderStock = forceCylinder;
    fourAxis = fourAxisOption;
    LoadFile(path);
}

CNC::CNC(const std::string& content, const std::string& name, bool yUpOption, bool flip,
         bool fourAxisOption, bool forceCylinder)
    : CNC()
{
    // The options must be in place before loading, because freshProgram copies them from this
    // object into the one being read.
    yUp = yUpOption;
    flipStock = flip;
    fourAxis = fourAxisOption;
    forceCylinderStock = forceCylinder;
    LoadContent(content, name);
}

CNC::~CNC() = default;

void CNC::LoadFile(const std::string& path)
{
    // Binary mode passes the bytes on unchanged, line endings included.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("failed to open CNC file: " + path);
    // The program is read into a separate object and moved over this one only after readProgram
    // returns. If reading throws, the program held before stays whole.
    CNC fresh = freshProgram(*this);
    fresh.fourAxis = false;
    fresh.sourceName = path;
    readProgram(in, fresh, 0);
    *this = std::move(fresh);
}

void CNC::LoadContent(const std::string& content, const std::string& name)
{
    std::istringstream in(content);
    ParseStream(in, name, 0);
}

void CNC::ParseStream(std::istream& in, const std::string& name, std::int32_t rotaryExpansion)
{
    CNC fresh = freshProgram(*this);
    fresh.sourceName = name;
    readProgram(in, fresh, rotaryExpansion);
    *this = std::move(fresh);
}

} // namespace cutsim
