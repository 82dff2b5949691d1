/*
 * Holds named numbers in a map filled from a fixed list of defaults. The public methods lock
 * before they touch the map. The six bounds entries are ordinary names that value and set also
 * reach, and the bounds methods treat them as one group under a single lock. The mutex is not
 * recursive, so a method must not call another locking one while it holds the lock.
 */
#include "render/gcodepreview/CncVariables.h"

#include <algorithm>
#include <utility>

namespace {

const std::pair<const char*, double> kDefaults[] = {
    {"prbx", 0.0},
    {"prby", 0.0},
    {"prbz", 0.0},
    {"prbcmd", 0.0},
    {"prbfeed", 10.0},
    {"wx", 0.0},
    {"wy", 0.0},
    {"wz", 0.0},
    {"wa", 0.0},
    {"mx", 0.0},
    {"my", 0.0},
    {"mz", 0.0},
    {"ma", 0.0},
    {"wcox", 0.0},
    {"wcoy", 0.0},
    {"wcoz", 0.0},
    {"curfeed", 0.0},
    {"curspindle", 0.0},
    {"spindletemp", 0.0},
    {"lasermode", 0.0},
    {"laserstate", 0.0},
    {"lasertesting", 0.0},
    {"laserpower", 0.0},
    {"laserscale", 0.0},
    {"max_delta", 0.0},
    {"laser_module_offset_x", -37.3},
    {"laser_module_offset_y", 4.8},
    {"anchor1_x", -360.158},
    {"anchor1_y", -234.568},
    {"anchor2_offset_x", 90.0},
    {"anchor2_offset_y", 45.0},
    {"anchor_width", 15.0},
    {"anchor_length", 100.0},
    {"worksize_x", 340.0},
    {"worksize_y", 240.0},
    {"xmin", 0.0},
    {"ymin", 0.0},
    {"zmin", 0.0},
    {"xmax", 0.0},
    {"ymax", 0.0},
    {"zmax", 0.0},
};

} // namespace

CncVariables::CncVariables()
{
    resetDefaults();
}

void CncVariables::resetDefaults()
{
    std::lock_guard<std::mutex> guard(lock);
    // Names that set has added go too, since the map is emptied before the defaults return.
    entries.clear();
    for (const auto& [name, value] : kDefaults)
        entries.emplace(name, value);
}

double CncVariables::value(const std::string& name) const
{
    std::lock_guard<std::mutex> guard(lock);
    // A find, as operator[] would add the missing name.
    const auto found = entries.find(name);
    return found == entries.end() ? 0.0 : found->second;
}

void CncVariables::set(const std::string& name, double value)
{
    std::lock_guard<std::mutex> guard(lock);
    entries[name] = value;
}

bool CncVariables::contains(const std::string& name) const
{
    std::lock_guard<std::mutex> guard(lock);
    return entries.count(name) != 0;
}

std::size_t CncVariables::size() const
{
    std::lock_guard<std::mutex> guard(lock);
    return entries.size();
}

// Takes no lock itself: the caller must already hold it.
void CncVariables::writeBounds(const CutBounds& b)
{
    entries["xmin"] = b.xmin;
    entries["xmax"] = b.xmax;
    entries["ymin"] = b.ymin;
    entries["ymax"] = b.ymax;
    entries["zmin"] = b.zmin;
    entries["zmax"] = b.zmax;
}

void CncVariables::setBounds(const CutBounds& bounds)
{
    std::lock_guard<std::mutex> guard(lock);
    writeBounds(bounds);
}

CutBounds CncVariables::bounds() const
{
    std::lock_guard<std::mutex> guard(lock);
    const auto at = [this](const char* name) {
        const auto found = entries.find(name);
        return found == entries.end() ? 0.0 : found->second;
    };
    // Filled by position, so the order must match the fields of CutBounds.
    return {at("xmin"), at("xmax"), at("ymin"), at("ymax"), at("zmin"), at("zmax")};
}

void CncVariables::widenBounds(const CutBounds& box)
{
    // Held from the read to the write, so no other write falls between and gets lost. Bounds of 0
    // to 10 in x widened by a box of -5 to 8 become -5 to 10.
    std::lock_guard<std::mutex> guard(lock);
    CutBounds b{entries["xmin"], entries["xmax"], entries["ymin"],
                entries["ymax"], entries["zmin"], entries["zmax"]};
    b.xmin = std::min(b.xmin, box.xmin);
    b.xmax = std::max(b.xmax, box.xmax);
    b.ymin = std::min(b.ymin, box.ymin);
    b.ymax = std::max(b.ymax, box.ymax);
    b.zmin = std::min(b.zmin, box.zmin);
    b.zmax = std::max(b.zmax, box.zmax);
    writeBounds(b);
}
