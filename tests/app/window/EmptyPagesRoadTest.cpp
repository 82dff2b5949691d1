// Panels that are empty say so, by hand in the program's window: the
// message centre before any notice came in.
#include "tests/app/window/FirstJobRoad.h"

#include "widgets/MessageDrawerBox.h"

#include <QLabel>

namespace {

using testwait::pumpUntil;

using EmptyPagesSay = FirstJobRoad;

TEST_F(EmptyPagesSay, TheMessageCentreSaysItHoldsNoNotice)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("btnMessage")));
    MessageDrawerBox* centre = nullptr;
    ASSERT_TRUE(pumpUntil("the message centre", [&] {
        centre = window->findChild<MessageDrawerBox*>();
        return byhand::onScreen(centre);
    }));
    ASSERT_TRUE(centre->items().isEmpty());
    auto* empty = qobject_cast<QLabel*>(roadsteps::shownNamed(centre, "lblNoMessages"));
    ASSERT_NE(empty, nullptr) << "the empty centre says nothing";
    EXPECT_EQ(empty->text(), "No notifications yet.");
    EXPECT_FALSE(byhand::saveGrab(centre, QStringLiteral("message-centre")).isEmpty());

    // A notice from outside (as the update check sends one) takes the
    // words' place.
    centre->addMessage(MsgWarning, QStringLiteral("Title"), QStringLiteral("Text"), QString(),
                       QString());
    EXPECT_FALSE(byhand::onScreen(empty));
}

} // namespace
