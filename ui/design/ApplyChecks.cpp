#include "ui/design/ApplyChecks.h"

#include "model/Tool.h"
#include "model/ToolType.h"
#include "project/StockInfo.h"

#include <cmath>

namespace ApplyChecks {

namespace {

bool isVBit(const Tool* tool)
{
    return tool && isConeBit(tool->getToolType());
}

} // namespace

VToolRule vToolRule(const QList<Tool*>& tools)
{
    if (tools.size() == 1)
        return isVBit(tools[0]) ? VToolRule::Pass : VToolRule::Refuse;
    if (tools.size() != 2)
        return VToolRule::Pass;
    if (!isVBit(tools[0]) && !isVBit(tools[1]))
        return VToolRule::Refuse;
    const bool flatFirst = tools[0] && isToolType(tools[0]->getToolType(), ToolType::FlatEnd);
    return flatFirst ? VToolRule::Pass : VToolRule::Swap;
}

float rotaryStockRadius(const StockInfo& stock)
{
    if (static_cast<int>(stock.StockShape) == 0)
        return 0.5f * static_cast<float>(stock.diameter);
    const float width = static_cast<float>(stock.width);
    const float height = static_cast<float>(stock.height);
    return 0.5f * std::sqrt(width * width + height * height);
}

} // namespace ApplyChecks
