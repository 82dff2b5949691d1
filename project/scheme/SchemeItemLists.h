#pragma once
// Lists of scheme items or cutters as JSON arrays, in list order.

#include "model/JsonFields.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>

namespace SchemeItemLists {

template <class Item> QJsonArray toJson(const QList<Item>& items)
{
    QJsonArray array;
    for (const Item& item : items)
        array.append(item.toJson());
    return array;
}

// A fresh list: every element becomes a newly constructed item (or cutter)
// filled by its reader; an element that is not an object reads as an empty object.
template <class Item> QList<Item> fromJson(const QJsonValue& value)
{
    QList<Item> items;
    for (const QJsonValue element : JsonFields::toArray(value)) {
        Item item;
        item.fromJson(JsonFields::toObject(element));
        items.append(item);
    }
    return items;
}

} // namespace SchemeItemLists
