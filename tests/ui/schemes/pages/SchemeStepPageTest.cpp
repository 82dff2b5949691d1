// A scheme page's cards driven through the page's own buttons and the
// cards' headers: numbering, activation, the one-card limit, the start of
// object choosing and the relief cards' tools.

#include "tests/ui/schemes/pages/SchemePageFixture.h"

#include "tests/support/WaitFor.h"

#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/SelectObject3DCard.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

namespace {

using schemepagetest::SchemePageFixture;
using schemepagetest::tool;

using SchemeStepPage = SchemePageFixture;

// A card's number is its position on the page, not a counter that keeps growing. With three cards,
// deleting number 2 turns number 3 into number 2, and the next card added becomes 3 again instead
// of 4.
TEST_F(SchemeStepPage, CardsAreNumberedAndRenumberedAfterADeletion)
{
    auto page = makePage(SchemeType::CNC2D, PathType::Pocket2D);
    for (int i = 0; i < 3; ++i)
        clickAdd(*page);
    EXPECT_EQ(titles(*page), (QStringList{"2D Pocket-1", "2D Pocket-2", "2D Pocket-3"}));
    EXPECT_TRUE(changed());

    deleteCard(page->schemeItems().at(1));
    EXPECT_EQ(boxTexts().last(), "This action cannot be undone. Are you sure you want to delete?");
    EXPECT_EQ(titles(*page), (QStringList{"2D Pocket-1", "2D Pocket-2"}));
    clickAdd(*page);
    EXPECT_EQ(titles(*page), (QStringList{"2D Pocket-1", "2D Pocket-2", "2D Pocket-3"}));

    // A declined confirmation keeps the card.
    boxes.answer(QMessageBox::Cancel);
    // The refusal is set before the click because the size is read right after it. Three cards
    // before and three after show that Cancel stopped the deletion.
    QTest::mouseClick(headerOf(page->schemeItems().at(0))->findChild<QPushButton*>("btnImgDelPath"),
                      Qt::LeftButton);
    EXPECT_EQ(page->schemeItems().size(), 3);
}

TEST_F(SchemeStepPage, AnEditedTitleIsKeptButCountsForThePositions)
{
    auto page = makePage(SchemeType::CNC2D, PathType::Pocket2D);
    for (int i = 0; i < 3; ++i)
        clickAdd(*page);
    PathControlHeaderWgt* header = headerOf(page->schemeItems().at(0));
    // The rename follows the user's path: editing is enabled on the header, the rename button is
    // pressed, and Return ends the entry in the line edit.
    header->setEditEnabled(true);
    QTest::mouseClick(header->findChild<QPushButton*>(QStringLiteral("btnImgRenamePath")),
                      Qt::LeftButton);
    auto* edit = header->findChild<QLineEdit*>();
    // The old title is selected first so that the typed text replaces it instead of being inserted
    // into it.
    edit->selectAll();
    QTest::keyClicks(edit, "Outer pocket");
    QTest::keyClick(edit, Qt::Key_Return);
    deleteCard(page->schemeItems().at(1));
    // The renamed card still occupies the first position, so the card that was third becomes
    // number 2, not number 1.
    EXPECT_EQ(titles(*page), (QStringList{"Outer pocket", "2D Pocket-2"}));
    // A rename changes only the header; the item keeps its name.
    auto* first = dynamic_cast<BaseItem*>(page->schemeItems().at(0));
    EXPECT_EQ(first->itemTitle(), "2D Pocket-1");

    // The last card gone, numbering starts again.
    deleteCard(page->schemeItems().at(1));
    // The cards are deleted from the back. Had index 0 gone first, a single card would be left and
    // at(1) would be out of range.
    deleteCard(page->schemeItems().at(0));
    EXPECT_TRUE(page->schemeItems().isEmpty());
    clickAdd(*page);
    EXPECT_EQ(titles(*page), QStringList{"2D Pocket-1"});
}

// With cards A, B and C and B active, deleting A leaves B at index 0, and deleting C leaves B at
// index 1. Those are the new first and the new last card, which is where the expected 0 and 1 come
// from.
TEST_F(SchemeStepPage, DeletingTheFirstOrLastActivatesTheNewFirstOrLast)
{
    for (const int deleted : {0, 2}) {
        SCOPED_TRACE(deleted);
        auto page = makePage(SchemeType::CNC2D, PathType::Contour2D);
        for (int i = 0; i < 3; ++i)
            clickAdd(*page);
        EXPECT_EQ(page->activeSchemeItem(), 2) << "the new card is the active one";
        // Adding leaves the third card active, so the middle one is activated by hand. That way
        // neither case deletes the card that is active at the time.
        page->activateSchemeItem(1);
        deleteCard(page->schemeItems().at(deleted));
        EXPECT_EQ(page->activeSchemeItem(), deleted == 0 ? 0 : 1);
        // The index alone would not reveal a card that kept its highlight, so the cards' own
        // "active" properties are counted as well. Exactly one may be set.
        int active = 0;
        for (QWidget* card : page->schemeItems())
            active += card->property("active").toBool() ? 1 : 0;
        EXPECT_EQ(active, 1);
    }
}

TEST_F(SchemeStepPage, ASecondRoughPocketIsRefusedAndChangesNothing)
{
    auto page = makePage(SchemeType::CNC3D, PathType::Pocket3D);
    clickAdd(*page);
    ASSERT_EQ(page->schemeItems().size(), 1);
    // Both records are reset after the first, permitted add. The checks below then speak for the
    // refused click alone: one message box, and a project that still counts as unchanged.
    ProjectManager::getInstance().setIsProjectChanged(false);
    boxes.boxes.clear();
    clickAdd(*page);
    // This has to be an ASSERT, because the next lines index the first box and must not run on an
    // empty list.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "error");
    EXPECT_EQ(boxes.boxes[0].text, "At most one toolpath!");
    EXPECT_EQ(page->schemeItems().size(), 1);
    EXPECT_FALSE(changed());
    EXPECT_EQ(titles(*page), QStringList{"3D Pocket Rough-1"});

    // The finishing page takes any number, without the page's objects.
    auto finishing = makePage(SchemeType::CNC3D, PathType::Pocket3D, true);
    clickAdd(*finishing);
    clickAdd(*finishing);
    EXPECT_EQ(titles(*finishing), (QStringList{"3D Pocket Finishing-1", "3D Pocket Finishing-2"}));
    auto* card = dynamic_cast<BaseItem*>(finishing->schemeItems().at(0));
    // The third argument of makePage chose the finishing page, and the cards made there carry that
    // stage themselves.
    EXPECT_EQ(card->itemStage(), "finishing");
}

TEST_F(SchemeStepPage, ChoosingStartsByItselfOnlyOnTwoDLaserAndThreeDPages)
{
    struct Case
    {
        SchemeType scheme;
        PathType kind;
        bool starts;
    };
    for (const Case& c : {Case{SchemeType::CNC2D, PathType::Drill2D, true},
                          Case{SchemeType::Laser, PathType::LaserVector, true},
                          Case{SchemeType::CNC3D, PathType::Drill3D, true},
                          Case{SchemeType::Relief3D, PathType::Relief3D, false}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        auto page = makePage(c.scheme, c.kind);
        // Both variables are filled by the lambda below. Counting the signals, instead of noting
        // that one came, also catches a start that is sent twice.
        int started = 0;
        QWidget* from = nullptr;
        QObject::connect(page.get(), &SchemeStepWidget::sigStartChooseObj,
                         [&](std::vector<std::string>, QWidget* widget, int) {
                             ++started;
                             from = widget;
                         });
        clickAdd(*page);
        ASSERT_EQ(page->schemeItems().size(), 1);
        // The click has returned and the card exists, but the start is deferred to the event loop,
        // so no signal may have arrived yet.
        EXPECT_EQ(started, 0) << "not before the card is in place";
        // Two turns of the event loop: the deferred start has had its turn.
        bool turned = false;
        // The inner timer is created only when the outer one fires, so it cannot run before work
        // that was already waiting when the click returned. This gives the relief case, where no
        // start is expected, a definite point at which to check for zero without a fixed sleep.
        QTimer::singleShot(0, [&turned] { QTimer::singleShot(0, [&turned] { turned = true; }); });
        ASSERT_TRUE(testwait::pumpUntil("two event-loop turns", [&] { return turned; }));
        EXPECT_EQ(started, c.starts ? 1 : 0);
        if (c.starts) {
            // The card's button opens its selection card, whose executor
            // runs the session.
            auto* button = page->schemeItems().at(0)->findChild<ChooseObjBtnWgt*>("wgtChooseObj");
            ASSERT_NE(button, nullptr);
            auto* selectCard = qobject_cast<SelectObject3DCard*>(button->popup());
            ASSERT_NE(selectCard, nullptr);
            // The signal has to name the button belonging to the selection card, which is reached
            // through the popup of the button on the page's card.
            EXPECT_EQ(from, selectCard->chooseObjBtn());
        }
    }
}

TEST_F(SchemeStepPage, ANewReliefContourCardTakesTheLastCardsTools)
{
    auto page = makePage(SchemeType::Relief3D, PathType::Contour3D);
    clickAdd(*page);
    auto* first = qobject_cast<BasePathItemWgt*>(page->schemeItems().at(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->itemStage(), "roughing");
    // value(0) yields a default tool when the list is empty, so a missing recommendation fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(first->getCurToolList().value(0).getId(), "rec-roughing");
    // The first card gets a tool that differs from the recommended one. Otherwise the second
    // card's tool could not show whether it was copied or recommended.
    first->ChangeCurToolList({tool("picked")});

    clickAdd(*page);
    auto* second = qobject_cast<BasePathItemWgt*>(page->schemeItems().at(1));
    ASSERT_NE(second, nullptr);
    // Each of the two adds asked for a recommendation. The second card's was then replaced by the
    // first card's "picked" tool, which is why its list holds that one entry.
    EXPECT_EQ(recommendations, 2) << "it asked first";
    ASSERT_EQ(second->getCurToolList().size(), 1);
    EXPECT_EQ(second->getCurToolList()[0].getId(), "picked");
    EXPECT_EQ(titles(*page), (QStringList{"3D Contour-1", "3D Contour-2"}));
}

TEST_F(SchemeStepPage, TextsOfThePageKinds)
{
    struct Case
    {
        SchemeType scheme;
        PathType kind;
        bool finishing;
        const char* name;
        const char* button;
        const char* picture;
        bool described;
    };
    // The kind alone does not settle the texts. Contour3D has the same name and button under
    // Relief3D and CNC3D but another picture, and VCarve has neither name nor button text yet
    // still shows the 2D chamfer picture.
    for (const Case& c :
         {Case{SchemeType::CNC2D, PathType::Chamfer2D, false, "2D Chamfer", "", "2D_Chamfer",
               false},
          Case{SchemeType::CNC3D, PathType::Chamfer3D, false, "3D Chamfer", "", "3D_Chamfer",
               false},
          Case{SchemeType::Relief3D, PathType::Relief3D, true, "Create Finishing",
               "Add Finishing Path", "3D_Relief", true},
          Case{SchemeType::Relief3D, PathType::Contour3D, false, "Create Contours",
               "Add Contour Path", "3D_ReliefContour", true},
          Case{SchemeType::CNC3D, PathType::Contour3D, false, "Create Contours", "Add Contour Path",
               "3D_Contour.png", true},
          Case{SchemeType::CNC2D, PathType::VCarve, false, "", "", "2D_Chamfer", false}}) {
        SCOPED_TRACE(c.name);
        auto page = makePage(c.scheme, c.kind, c.finishing);
        EXPECT_EQ(page->findChild<QLabel*>("lblSchemeStepName")->text(), c.name);
        EXPECT_EQ(page->findChild<QPushButton*>("btnTxtAddPath")->text(), c.button);
        EXPECT_TRUE(
            page->findChild<QLabel*>("lblSchemeStepImage")->styleSheet().contains(c.picture));
        // Only the presence of a description is compared, not its wording: the label must be empty
        // exactly when the case is marked as not described.
        EXPECT_EQ(page->findChild<QLabel*>("lblSchemeStepDetail")->text().isEmpty(), !c.described);
    }
    // A kind without cards: the button makes none and changes nothing.
    auto none = makePage(SchemeType::CNC2D, PathType::VCarve);
    clickAdd(*none);
    EXPECT_TRUE(none->schemeItems().isEmpty());
    EXPECT_FALSE(changed());
}

TEST_F(SchemeStepPage, AClickOnAnyWidgetOfACardActivatesIt)
{
    auto page = makePage(SchemeType::CNC2D, PathType::Pocket2D);
    for (int i = 0; i < 3; ++i)
        clickAdd(*page);
    ASSERT_EQ(page->activeSchemeItem(), 2);
    QWidget* first = page->schemeItems().at(0);
    // The targets are a button, a line edit and a plain widget, all nested inside the card.
    // Activation must therefore work even when the click lands on a child that handles the mouse
    // itself.
    for (QWidget* target :
         {static_cast<QWidget*>(first->findChild<ChooseObjBtnWgt*>("wgtChooseObj")),
          static_cast<QWidget*>(headerOf(first)->findChild<QLineEdit*>()),
          static_cast<QWidget*>(first->findChild<QWidget*>("widget"))}) {
        // The third card is made active again before each click, otherwise the first card would
        // still be active from the previous round and the check would prove nothing.
        page->activateSchemeItem(2);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        EXPECT_EQ(page->activeSchemeItem(), 0) << target->objectName().toStdString();
    }
    // Outside the cards nothing changes.
    QTest::mouseClick(page->findChild<QLabel*>("lblSchemeStepDetail"), Qt::LeftButton);
    EXPECT_EQ(page->activeSchemeItem(), 0);
    // With three cards the valid indexes are 0 to 2. One past the end and one before the start are
    // both refused, and the active card stays as it was.
    EXPECT_FALSE(page->activateSchemeItem(3));
    EXPECT_FALSE(page->activateSchemeItem(-1));
    EXPECT_EQ(page->activeSchemeItem(), 0);
}

} // namespace
