#pragma once
// The jog pad's step, chosen as a user does: a click opens the box's list,
// the arrow keys walk to the entry, Return takes it.

#include "tests/app/window/ByHand.h"
#include "tests/support/WaitFor.h"
#include "widgets/CusComboBox.h"

#include <QAbstractItemView>
#include <QTest>

namespace jogpad {

inline bool chooseStep(CusComboBox* box, const QString& text)
{
    const int wanted = box ? box->findText(text) : -1;
    if (wanted < 0 || !byhand::click(box))
        return false;
    QAbstractItemView* list = box->view();
    if (!testwait::pumpUntil("the step list", [&] { return list->isVisible(); }))
        return false;
    for (int step = 0; step < box->count() && list->currentIndex().row() != wanted; ++step)
        QTest::keyClick(list, list->currentIndex().row() < wanted ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    return testwait::pumpUntil("the step chosen",
                               [&] { return box->currentText() == text && !list->isVisible(); });
}

} // namespace jogpad
