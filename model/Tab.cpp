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
    object.insert(QStringLiteral("supportTabs"), static_cast<int>(supportTabs));
    object.insert(QStringLiteral("tabsShape"), static_cast<int>(tabsShape));
    object.insert(QStringLiteral("tabsLayout"), static_cast<int>(tabsLayout));
    object.insert(QStringLiteral("tabsDistance"), tabsDistance);
    object.insert(QStringLiteral("tabsWidth"), tabsWidth);
    object.insert(QStringLiteral("tabsHeight"), tabsHeight);
    object.insert(QStringLiteral("tabsAutoNums"), tabsAutoNums);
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
    supportTabs =
        static_cast<SupportTabs>(JsonFields::toInt32(object[QStringLiteral("supportTabs")]));
    tabsShape = static_cast<TabsShape>(JsonFields::toInt32(object[QStringLiteral("tabsShape")]));
    tabsLayout = static_cast<TabLayout>(JsonFields::toInt32(object[QStringLiteral("tabsLayout")]));
    tabsDistance = JsonFields::toDouble(object[QStringLiteral("tabsDistance")]);
    tabsWidth = JsonFields::toDouble(object[QStringLiteral("tabsWidth")]);
    tabsHeight = JsonFields::toDouble(object[QStringLiteral("tabsHeight")]);
    tabsAutoNums = truncatedCount(JsonFields::toDouble(object[QStringLiteral("tabsAutoNums")]));
}
