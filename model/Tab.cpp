#include "model/Tab.h"

#include "model/JsonFields.h"

#include <cmath>
#include <limits>

Tab::Tab(const Tab* other) : Tab(other ? *other : Tab())
{
}

QJsonObject Tab::toJson() const
{
    QJsonObject object;
    object["supportTabs"] = static_cast<int>(supportTabs);
    object["tabsShape"] = static_cast<int>(tabsShape);
    object["tabsLayout"] = static_cast<int>(tabsLayout);
    object["tabsDistance"] = tabsDistance;
    object["tabsWidth"] = tabsWidth;
    object["tabsHeight"] = tabsHeight;
    object["tabsAutoNums"] = tabsAutoNums;
    return object;
}

namespace {

// The automatic tab count is read as a double and truncated toward zero;
// values outside the 32-bit range (and NaN) give 0 rather than overflow.
int32_t truncatedCount(double value)
{
    const double truncated = std::trunc(value);
    if (!std::isfinite(truncated) || truncated < std::numeric_limits<int32_t>::min() ||
        truncated > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(truncated);
}

} // namespace

void Tab::fromJson(const QJsonObject& object)
{
    supportTabs = static_cast<SupportTabs>(JsonFields::toInt32(object["supportTabs"]));
    tabsShape = static_cast<TabsShape>(JsonFields::toInt32(object["tabsShape"]));
    tabsLayout = static_cast<TabLayout>(JsonFields::toInt32(object["tabsLayout"]));
    tabsDistance = JsonFields::toDouble(object["tabsDistance"]);
    tabsWidth = JsonFields::toDouble(object["tabsWidth"]);
    tabsHeight = JsonFields::toDouble(object["tabsHeight"]);
    tabsAutoNums = truncatedCount(JsonFields::toDouble(object["tabsAutoNums"]));
}
