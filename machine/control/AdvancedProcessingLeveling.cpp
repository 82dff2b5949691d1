// Auto-levelling of AdvancedProcessingManager: the grid, its check, the
// start command and the point count.
#include "machine/control/AdvancedProcessingManager.h"

#include "machine/control/ConfigManager.h"
#include "machine/protocol/CommandNumberText.h"

#include <string>

// Starts a run with new point counts but the stored height. validateLevelingGrid checks all three,
// so a stored height outside the limits refuses the run too. The counts set here also decide what
// generateProbePoints returns.
void AdvancedProcessingManager::autoLevelCommand(int xPoints, int yPoints, bool buffer)
{
    if (m_levelingInProgress) {
        logError("Leveling already in progress");
        return;
    }
    m_levelingGrid.xPoints = xPoints;
    m_levelingGrid.yPoints = yPoints;
    if (!validateLevelingGrid(m_levelingGrid))
        return;
    const std::string text = std::string(buffer ? "buffer " : "") + "M495 X0 Y0 A100 B100 I" +
                             std::to_string(xPoints) + " J" + std::to_string(yPoints) + "\n";
    // Marked as running only once the command went out: a failed send
    // must not block the next run.
    executeCommand(text);
    m_levelingInProgress = true;
    // Progress starts at zero of the full product, so a 3 by 4 grid takes 12 steps in
    // onLevelingTimeout.
    m_currentPoint = 0;
    m_totalPoints = xPoints * yPoints;
    emit levelingStarted();
    emit levelingProgress(0, m_totalPoints);
    logInfo("Auto leveling started: grid=" + std::to_string(xPoints) + "x" +
            std::to_string(yPoints));
}

// Each timer tick during a run counts one point; nothing from the machine is consulted here. The
// timer also runs between runs, so idle ticks must return at once, and the first step can come
// sooner than a full interval after the start. With 9 points the ninth tick reports 9/9 and
// finishes in the same call.
void AdvancedProcessingManager::onLevelingTimeout()
{
    if (!m_levelingInProgress)
        return;
    if (m_currentPoint < m_totalPoints) {
        ++m_currentPoint;
        emit levelingProgress(m_currentPoint, m_totalPoints);
        logDebug("Leveling progress: " + std::to_string(m_currentPoint) + "/" +
                 std::to_string(m_totalPoints));
    }
    if (m_currentPoint >= m_totalPoints)
        finishLeveling();
}

// The flag is cleared before the signal, so a directly connected slot can start the next run
// without being refused as already in progress.
void AdvancedProcessingManager::finishLeveling()
{
    m_levelingInProgress = false;
    logInfo("Auto leveling completed");
    emit levelingCompleted(m_levelingResult);
}

// The limits are read on each call, so a changed setting applies to the next check. Both ends are
// valid: with the defaults, 2 and 10 points pass while 1 and 11 are refused.
bool AdvancedProcessingManager::validateLevelingGrid(const LevelingGrid& grid)
{
    const ConfigManager& config = ConfigManager::instance();
    const int minPoints = config.getInt(QStringLiteral("leveling/grid/min_points"), 2);
    const int maxPoints = config.getInt(QStringLiteral("leveling/grid/max_points"), 10);
    const double maxHeight = config.getDouble(QStringLiteral("leveling/grid/max_height"), 50.0);
    const std::string range = std::to_string(minPoints) + " and " + std::to_string(maxPoints);
    if (grid.xPoints < minPoints || grid.xPoints > maxPoints) {
        logError("Leveling grid X points must be between " + range);
        return false;
    }
    if (grid.yPoints < minPoints || grid.yPoints > maxPoints) {
        logError("Leveling grid Y points must be between " + range);
        return false;
    }
    // Written so that a NaN height is refused as well.
    if (!(grid.height >= 0.1 && grid.height <= maxHeight)) {
        logError("Leveling probe height must be between 0.1 and " +
                 command_number::fixedDecimals(maxHeight, 6) + "mm");
        return false;
    }
    return true;
}

void AdvancedProcessingManager::setLevelingGrid(const LevelingGrid& grid)
{
    if (!validateLevelingGrid(grid))
        return;
    m_levelingGrid = grid;
    logInfo("Leveling grid set: " + std::to_string(grid.xPoints) + "x" +
            std::to_string(grid.yPoints) +
            ", height=" + command_number::fixedDecimals(grid.height, 6));
}

// Spreads the points evenly over 0 to 100 on each axis, both ends included, so three points land
// on 0, 50 and 100. Y runs fastest: a 3 by 3 grid begins (0,0), (0,50), (0,100), (50,0).
QList<ProbePoint> AdvancedProcessingManager::generateProbePoints() const
{
    QList<ProbePoint> points;
    const int xPoints = m_levelingGrid.xPoints;
    const int yPoints = m_levelingGrid.yPoints;
    if (xPoints <= 0 || yPoints <= 0)
        return points;
    // A single point on an axis stands at 0 rather than dividing by zero.
    const auto at = [](int index, int count) {
        return count > 1 ? index * 100.0 / (count - 1) : 0.0;
    };
    for (int i = 0; i < xPoints; ++i)
        for (int j = 0; j < yPoints; ++j)
            points.append(ProbePoint{at(i, xPoints), at(j, yPoints)});
    return points;
}

// Sends the single byte 0x18 with no prefix or line end. levelingCompleted is not emitted, and the
// counters keep their values until the next start.
void AdvancedProcessingManager::cancelLeveling()
{
    if (!m_levelingInProgress)
        return;
    executeCommand(std::string(1, '\x18'));
    m_levelingInProgress = false;
    logInfo("Leveling cancelled");
}
