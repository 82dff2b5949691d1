/*
 * Answers the mode questions from one table, in which each row ties a mode to its scheme, its axis
 * group and the file kinds it takes. schemeFor and acceptsSuffix look up a single row, while
 * anyModeAccepts and offerFor walk them all, so a new mode needs its row here and nowhere else in
 * these functions.
 */
#include "app/window/MachiningModes.h"

#include "widgets/DragFileType.h"

#include <vector>

namespace MachiningModes {

namespace {

struct ModeRow
{
    ModeSelectorType mode;
    SchemeType scheme;
    bool fourAxis;
    std::vector<DragFileType> kinds;
};

// In the order the modes are tested.
const std::vector<ModeRow>& modeRows()
{
    // Built once and never changed, so the row pointers that rowOf hands out stay valid.
    static const std::vector<ModeRow> rows = {
        {ModeSelectorType::Mode2DVector, SchemeType::CNC2D, false, {ImageVector}},
        {ModeSelectorType::Mode3DModel, SchemeType::CNC3D, false, {Step}},
        {ModeSelectorType::ModeLaser, SchemeType::Laser, false, {ImageVector}},
        {ModeSelectorType::ModePCB, SchemeType::PCB, false, {Pcb}},
        {ModeSelectorType::Mode3AxisRelief, SchemeType::Relief3D, false, {Cad}},
        {ModeSelectorType::Mode4AxisRotary, SchemeType::Relief4D, true, {Cad}},
        {ModeSelectorType::ModeCustom3Axis, SchemeType::Custom3D, false, {ImageVector, Cad}},
        {ModeSelectorType::ModeCustom4Axis, SchemeType::Custom4D, true, {Cad}},
    };
    return rows;
}

const ModeRow* rowOf(ModeSelectorType mode)
{
    for (const ModeRow& row : modeRows())
        if (row.mode == mode)
            return &row;
    return nullptr;
}

} // namespace

SchemeType schemeFor(int mode)
{
    if (mode < 0 || mode >= kModeSelectorTypeCount)
        return SchemeType::None;
    // The row is used without a null test: each mode value below kModeSelectorTypeCount must have
    // a row in modeRows.
    return rowOf(static_cast<ModeSelectorType>(mode))->scheme;
}

bool acceptsSuffix(ModeSelectorType mode, const QString& suffix)
{
    const ModeRow* row = rowOf(mode);
    if (!row || suffix.isEmpty())
        return false;
    for (DragFileType kind : row->kinds)
        if (DragFileTypes::supportedExtensions(kind).contains(suffix))
            return true;
    return false;
}

bool anyModeAccepts(const QString& suffix)
{
    for (const ModeRow& row : modeRows())
        if (acceptsSuffix(row.mode, suffix))
            return true;
    return false;
}

Offer offerFor(SchemeAxisFilter filter, bool fileGiven, const QString& suffix)
{
    Offer offer;
    const bool threeAxis = filter == SchemeAxisFilter::ThreeAxis;
    const bool fourAxis = filter == SchemeAxisFilter::FourAxis;
    for (const ModeRow& row : modeRows()) {
        // The two filters differ. ThreeAxis hides the four-axis modes, while FourAxis leaves the
        // three-axis ones visible but not offered. For ThreeAxis and a suffix that only Cad lists,
        // Mode3AxisRelief and ModeCustom3Axis are offered, and Mode4AxisRotary and ModeCustom4Axis
        // are hidden.
        if (threeAxis && row.fourAxis) {
            offer.hidden.insert(row.mode);
            continue;
        }
        if (fourAxis && !row.fourAxis)
            continue;
        if (!fileGiven || acceptsSuffix(row.mode, suffix))
            offer.offered.insert(row.mode);
    }
    return offer;
}

} // namespace MachiningModes
