// Coordinate systems, the rotary A axis and the reference positions of
// AdvancedProcessingManager.
#include "machine/control/AdvancedProcessingManager.h"

#include "machine/protocol/CommandNumberText.h"

#include <cmath>
#include <string>
#include <utility>

using command_number::fixedDecimals;

// Builds one command from the prefix and the axis words, then mirrors the sent values into record.
// NaN means that the axis is left alone: x 5, y NaN, z 0 and a NaN send only an X and a Z word and
// change only record.x and record.z. With four NaNs the bare prefix still goes out and the result
// is true.
bool AdvancedProcessingManager::sendCoordinateSystem(const char* prefix, double x, double y,
                                                     double z, double a, AxisPosition& record)
{
    const std::pair<char, double> words[] = {{'X', x}, {'Y', y}, {'Z', z}, {'A', a}};
    std::string text = prefix;
    for (const auto& [axis, value] : words) {
        // An infinity in one axis drops the whole command, so it never goes out with part of the
        // requested axes.
        if (std::isinf(value)) {
            logWarn(std::string("Invalid numeric value for ") + prefix);
            return false;
        }
        if (!std::isnan(value))
            text += std::string(" ") + axis + fixedDecimals(value, 4);
    }
    executeCommand(text);
    // Copied after executeCommand, so an exception from it leaves record at its earlier values.
    if (!std::isnan(x))
        record.x = x;
    if (!std::isnan(y))
        record.y = y;
    if (!std::isnan(z))
        record.z = z;
    if (!std::isnan(a))
        record.a = a;
    return true;
}

void AdvancedProcessingManager::setWorkCoordinateSystem(double x, double y, double z, double a)
{
    if (sendCoordinateSystem("G10L20P0", x, y, z, a, m_workCoordinates))
        logInfo("Work coordinate system updated");
}

void AdvancedProcessingManager::setMachineCoordinateSystem(double x, double y, double z, double a)
{
    if (sendCoordinateSystem("G10L2P0", x, y, z, a, m_machineCoordinates))
        logInfo("Machine coordinate system updated");
}

// NaN selects the form without an A word here, unlike in rapidMoveAaxis, where NaN sends nothing.
void AdvancedProcessingManager::setAaxis(double a)
{
    if (std::isinf(a)) {
        logWarn("Invalid numeric value for setAaxis");
        return;
    }
    executeCommand(std::isnan(a) ? std::string("G92.4") : "G92.4 A" + fixedDecimals(a, 5));
    logDebug("A-axis set to " + fixedDecimals(a, 6));
}

void AdvancedProcessingManager::shrinkAaxis()
{
    executeCommand("G92.4 A0 S0");
    logDebug("A-axis shrunk");
}

void AdvancedProcessingManager::rapidMoveAaxis(double a)
{
    if (std::isnan(a))
        return;
    if (std::isinf(a)) {
        logWarn("Invalid numeric value for rapidMoveAaxis");
        return;
    }
    executeCommand("G92.4 A" + fixedDecimals(a, 5) + " R0");
    logDebug("A-axis rapid move to " + fixedDecimals(a, 6));
}

void AdvancedProcessingManager::gotoReferencePosition(ReferencePosition position, bool buffer)
{
    static const char* const commands[] = {"M496.1", "M496.2", "M496.3", "M496.4", "M496.5 X0 Y0"};
    const int index = static_cast<int>(position);
    // The index comes from a cast, so it is checked before it reaches the table. The 4 is the last
    // table index and must change with it, and the entries must follow the numbering of
    // ReferencePosition. Index 2 with buffer set gives "buffer M496.3" and a newline.
    if (index < 0 || index > 4) {
        logError("Unknown reference position");
        return;
    }
    executeCommand(std::string(buffer ? "buffer " : "") + commands[index] + "\n");
    emit positionReached(position);
    logInfo("Moving to reference position");
}

void AdvancedProcessingManager::pairWorkpieceCoordinates()
{
    executeCommand("M471");
    logInfo("Workpiece coordinates pairing started");
}

void AdvancedProcessingManager::clearAutoLeveling()
{
    executeCommand("M370");
    logInfo("Auto leveling data cleared");
}
