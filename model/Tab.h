#pragma once
// Holding-tab settings of a contour operation.

#include <QJsonObject>

#include <cstdint>

// 0 no tabs, 1 automatic tabs, 2 tabs placed by the user.
enum SupportTabs : int32_t {};
// 0 triangle, 1 rectangle.
enum TabsShape : int32_t {};
// 0 spread by distance, 1 by number.
enum TabLayout : int32_t {};

class Tab
{
public:
    Tab() = default;
    Tab(const Tab& other) = default;
    explicit Tab(const Tab* other);
    Tab& operator=(const Tab& other) = default;

    SupportTabs getSupportTabs() const { return supportTabs; }
    void setSupportTabs(const SupportTabs& value) { supportTabs = value; }
    TabsShape getTabsShape() const { return tabsShape; }
    void setTabsShape(const TabsShape& value) { tabsShape = value; }
    TabLayout getTabsLayout() const { return tabsLayout; }
    void setTabelsLayout(const TabLayout& value) { tabsLayout = value; }
    double getTabsDistance() const { return tabsDistance; }
    void setTabsDistance(double value) { tabsDistance = value; }
    double getTabsWidth() const { return tabsWidth; }
    void setTabsWidth(double value) { tabsWidth = value; }
    double getTabsHeight() const { return tabsHeight; }
    void setTabsHeight(double value) { tabsHeight = value; }

    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);

    // Carried through copies and JSON only.
    int32_t tabsAutoNums = 0;

private:
    SupportTabs supportTabs{};
    TabsShape tabsShape{};
    TabLayout tabsLayout{};
    double tabsDistance = 0.0;
    double tabsWidth = 0.0;
    double tabsHeight = 0.0;
};
