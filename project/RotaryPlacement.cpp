/*
 * Computes the stock's radius about the rotary axis and shifts a path's depths and retract heights
 * by it.
 */
#include "project/RotaryPlacement.h"

#include "model/Paths.h"
#include "project/StockInfo.h"

#include <cmath>

float rotaryStockRadius(const StockInfo& stock)
{
    if (stock.StockShape == RoundBar)
        return 0.5f * static_cast<float>(stock.diameter);
    const float width = static_cast<float>(stock.width);
    const float height = static_cast<float>(stock.height);
    // A 60 x 80 block gives 0.5 * 100 = 50, its corner's reach.
    return 0.5f * std::sqrt(width * width + height * height);
}

void placeAroundRotaryAxis(Paths& path, float radius)
{
    Depth depth = *path.getDepth();
    SafePosition safe = path.getSafePosition();
    depth.setStartDepth(-radius);
    // The end shifts relative to itself, so a second call would shift it again.
    if (path.getType() != PathType::Chamfer2D && path.getType() != PathType::Chamfer3D)
        depth.setEndDepth(depth.getEndDepth() - radius);
    safe.setSafeZ(radius + 3.0f);
    safe.setStartZ(radius + 3.0f);
    path.setDepth(depth);
    path.setSafePosition(safe);
}
