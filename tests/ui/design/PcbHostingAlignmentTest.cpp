// The Design page hosting the PCB wizard's alignment pages: its edit menu
// keeps Move, Undo and Redo there (Mirror on the Bottom page only) and gets
// its states back on leaving, and the move dialog the Move button opens on
// the Bottom page stays hidden until Escape closes it.
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"
#include "tests/ui/design/DesignPageFixture.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

namespace {

using designpage::DesignPageTest;

class PcbHostingAlignment : public DesignPageTest
{
protected:
    void SetUp() override
    {
        DesignPageTest::SetUp();
        project().emSchemeType = SchemeType::PCB;
        project().SchemeInfoPCB.boardMode = PCBBoardMode::DoubleSided;
        showPageWithoutView();
        for (PCBExecutionSide side : {PCBExecutionSide::Top, PCBExecutionSide::Bottom}) {
            auto* alignment = new PCBAlignmentWidget();
            alignment->setContext(PCBBoardMode::DoubleSided, side, side == PCBExecutionSide::Top);
            page->addSchemeWidget(alignment, false);
            (side == PCBExecutionSide::Top ? top : bottom) = alignment;
        }
        pages = page->findChild<QStackedWidget*>(QStringLiteral("stackedWidgetScheme"));
        move = page->findChild<MoveDlg*>();
        auto* rightPanel = page->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
        ASSERT_TRUE(pages && move && rightPanel);
        // The scheme's pages (after its stock page) shown in the right panel,
        // as a chosen scheme shows them; the stock page entered once.
        page->findChild<QWidget*>(QStringLiteral("widgetRight"))->show();
        rightPanel->setCurrentIndex(0);
        pages->setCurrentWidget(top);
        pages->setCurrentIndex(0);
        ASSERT_TRUE(pages->isVisible());
    }

    QAbstractButton* menuButton(const char* name) const
    {
        return page->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }

    QStackedWidget* pages = nullptr;
    PCBAlignmentWidget* top = nullptr;
    PCBAlignmentWidget* bottom = nullptr;
    MoveDlg* move = nullptr;
};

TEST_F(PcbHostingAlignment, MirrorIsUsableOnTheBottomPageOnlyAndTheMenuComesBack)
{
    const char* const names[] = {"MenuBtn_Move", "MenuBtn_Mirror", "MenuBtn_Rotation",
                                 "MenuBtn_Undo"};
    QMap<QString, bool> onSetup;
    for (const char* name : names) {
        ASSERT_NE(menuButton(name), nullptr) << name;
        onSetup.insert(name, menuButton(name)->isEnabled());
    }

    struct Case
    {
        const char* what;
        QWidget* shown;
        bool mirror;
    };
    const Case cases[] = {
        {"Top alignment page", top, false},
        {"Bottom alignment page", bottom, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pages->setCurrentWidget(c.shown);
        EXPECT_EQ(menuButton("MenuBtn_Mirror")->isEnabled(), c.mirror);
        EXPECT_TRUE(menuButton("MenuBtn_Move")->isEnabled());
        EXPECT_FALSE(menuButton("MenuBtn_Rotation")->isEnabled());
    }
    pages->setCurrentIndex(0);
    for (const char* name : names)
        EXPECT_EQ(menuButton(name)->isEnabled(), onSetup.value(name)) << name;
}

TEST_F(PcbHostingAlignment, TheMoveDialogOfTheBottomPageStaysHiddenUntilEscape)
{
    pages->setCurrentWidget(bottom);
    QAbstractButton* moveButton = menuButton("MenuBtn_Move");
    ASSERT_TRUE(moveButton && moveButton->isEnabled());
    QSignalSpy closed(move, &MoveDlg::sigcloseBtnCheckable);
    QTest::mouseClick(moveButton, Qt::LeftButton);
    EXPECT_FALSE(move->isVisible());
    EXPECT_TRUE(closed.isEmpty());

    QTest::keyClick(bottom, Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(move->isVisible());
    EXPECT_FALSE(moveButton->isChecked());

    // On the setup page the same button opens the dialog as always.
    pages->setCurrentIndex(0);
    QTest::mouseClick(moveButton, Qt::LeftButton);
    EXPECT_TRUE(move->isVisible());
}

} // namespace
