// The widget half of SchemeCommFunc, kept out of the widget-free library.
#include "recommend/strategies/SchemeCommFunc.h"

#include <QListWidget>
#include <QListWidgetItem>
#include <QWidget>

void SchemeCommFunc::clearListWidget(QListWidget* list)
{
    if (!list)
        return;
    while (list->count() > 0) {
        QListWidgetItem* item = list->item(0);
        QWidget* card = list->itemWidget(item);
        list->setItemWidget(item, nullptr);
        delete list->takeItem(0);
        // Deferred: a card may be the sender of the signal being handled.
        if (card)
            card->deleteLater();
    }
    list->clear();
}
