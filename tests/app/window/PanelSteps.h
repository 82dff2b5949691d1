#pragma once
// Steps on the developer panel drawn inside the 3D view, taken by hand: the
// pointer onto a label of the panel's last frame, a press and a release
// there, each followed by painted frames (the panel reads the buttons once
// a frame).

#include "tests/app/window/ByHand.h"
#include "tests/support/WaitFor.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/devpanel/ImGUIHelper.h"

#include <QTest>

#include <string>

namespace panelsteps {

inline testing::AssertionResult clickLabel(MainWidget& view, const char* label)
{
    Utility::ImGUIHelper::LabelRect r;
    if (auto drawn =
            testwait::pumpUntil(std::string("the label ") + label,
                                [&] {
                                    view.update();
                                    return Utility::ImGUIHelper::existing() &&
                                           Utility::ImGUIHelper::existing()->labelRect(label, r);
                                });
        !drawn)
        return drawn;
    const QPoint at(static_cast<int>(r.centreX()), static_cast<int>(r.centreY()));
    if (!byhand::movePointer(&view, at))
        return testing::AssertionFailure() << "the pointer cannot reach the view";
    if (auto painted = byhand::framesPainted(view); !painted)
        return painted;
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, at);
    if (auto painted = byhand::framesPainted(view); !painted)
        return painted;
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, at);
    return byhand::framesPainted(view);
}

// A menu of the panel's bar, then one of its items.
inline testing::AssertionResult pick(MainWidget& view, const char* menu, const char* item)
{
    if (auto opened = clickLabel(view, menu); !opened)
        return opened;
    return clickLabel(view, item);
}

} // namespace panelsteps
