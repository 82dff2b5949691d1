#pragma once
// The second base of every scheme item card and of the four-axis relief
// page: the item's stage (passed to the tool recommender, for example
// "roughing" or "finishing") and its title as the page numbers it. Both
// start empty. Widget-free, so records and checks can name an item without
// knowing its widget.

#include <QString>

class BaseItem
{
public:
    BaseItem() = default;
    BaseItem(const BaseItem&) = default;
    BaseItem& operator=(const BaseItem&) = default;
    virtual ~BaseItem();

    const QString& itemStage() const { return stage; }
    void setItemStage(const QString& value) { stage = value; }
    const QString& itemTitle() const { return title; }
    void setItemTitle(const QString& value) { title = value; }

private:
    QString stage;
    QString title;
};
