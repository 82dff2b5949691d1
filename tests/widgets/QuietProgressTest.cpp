// A progress dialog's bar moved without turning the event loop: a shown
// modal dialog's own setValue takes every pending event.
#include "widgets/QuietProgress.h"

#include "tests/support/WaitFor.h"

#include <QMetaObject>
#include <QProgressDialog>

#include <gtest/gtest.h>

TEST(ModalReentryQuietProgress, TheBarMovesWithoutTakingAnEventAndResetsAtItsEnd)
{
    struct Case
    {
        const char* name;
        bool autoReset;
        int value;
        int shown; // the value the dialog shows afterwards
    };
    const Case cases[] = {
        {"on its way", false, 40, 40},
        {"at its end, kept", false, 100, 100},
        {"on its way, auto-reset", true, 40, 40},
        {"at its end, auto-reset", true, 100, -1},
    };
    for (const Case& c : cases) {
        QProgressDialog dialog(QStringLiteral("Working"), QString(), 0, 100);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setAutoClose(false);
        dialog.setAutoReset(c.autoReset);
        dialog.setMinimumDuration(0);
        dialog.show();
        dialog.setValue(10); // the dialog's own move: from now on it would take events
        bool taken = false;
        QMetaObject::invokeMethod(
            &dialog, [&taken] { taken = true; }, Qt::QueuedConnection);
        setProgressQuietly(dialog, c.value);
        EXPECT_FALSE(taken) << c.name;
        EXPECT_EQ(dialog.value(), c.shown) << c.name;
        EXPECT_TRUE(testwait::pumpUntil("the posted event", [&] { return taken; })) << c.name;
    }
}
