// Which card type a choose-objects button uses, which layout the selection
// card shows for it, and which popup the factory makes.

#include "tests/ui/objects/OperationOf.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/Drill3DPath.h"
#include "model/Paths.h"
#include "ui/objects/ChooseObj3DChamferDlg.h"
#include "ui/objects/ChooseObj3DChamferSchemeDlg.h"
#include "ui/objects/ChooseObj3DContourDlg.h"
#include "ui/objects/SelectObject3DCard.h"
#include "ui/objects/SelectObjectPopupFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using chooseops::operationOf;

// Feeds tables of operations and card numbers to the factory's static functions and compares what
// comes back. The first two tests check plain number mappings; the last two build real widgets, so
// they need a running QApplication. Where an operation takes part, operationOf makes a fresh one
// for the row, and kind -1 stands for a null pointer. Rows share no state, as operation and popup
// are both freed when the row ends.
TEST(SelectPopupFactory, CardTypeOfAnOperation)
{
    struct Case
    {
        int kind; // -1: no operation
        // With 0 the operation decides, while a set card is returned as it is: Chamfer3D gives 6
        // for card 0 but 7 for card 7.
        int card;
        int expected;
    };
    const Case cases[] = {
        {-1, 0, 1},
        {int(PathType::Pocket3D), 0, 9},
        {int(PathType::Contour3D), 0, 5},
        {int(PathType::Thread2D), 0, 1},
        {int(PathType::Drill3D), 0, 4},
        {int(PathType::RotationRelief), 0, 1},
        {int(PathType::Thread3D), 0, 3},
        {int(PathType::Chamfer2D), 0, 1},
        {int(PathType::Chamfer3D), 0, 6},
        // Outside the table.
        {int(PathType::Relief3D), 0, 1},
        {int(PathType::Pocket2D), 0, 1},
        {int(PathType::Rotation4D), 0, 1},
        // A set card type stays, whatever the operation.
        {int(PathType::Chamfer3D), 7, 7},
        {-1, 7, 7},
        {int(PathType::Pocket3D), 12, 12},
    };
    for (const Case& c : cases) {
        // The -1 is tested before the cast, so it never becomes a PathType. The pointer owns the
        // operation until the row ends, as the factory gets only a raw pointer.
        std::unique_ptr<Paths> path = c.kind < 0 ? nullptr : operationOf(PathType(c.kind));
        EXPECT_EQ(SelectObjectPopupFactory::resolveCardType(path.get(), CurrentCard(c.card)),
                  c.expected)
            << "kind " << c.kind << " card " << c.card;
    }
}

TEST(SelectPopupFactory, DisplayTypeOfEveryCardType)
{
    // Indexed by card number, so card 4 shows layout 4 while card 5 falls back to 1. A new entry
    // here also needs a higher loop bound.
    const int expected[] = {1, 1, 2, 3, 4, 1, 1, 1, 2, 2, 1, 1, 12, 13, 14, 1};
    for (int card = 0; card <= 15; ++card)
        EXPECT_EQ(SelectObjectPopupFactory::resolveDisplayCardType(CurrentCard(card)),
                  expected[card])
            << "card " << card;
    EXPECT_EQ(SelectObjectPopupFactory::resolveDisplayCardType(CurrentCard(-3)), CardObjects);
}

TEST(SelectPopupFactory, PopupOfAButton)
{
    enum Made { Card, ContourPanel, ChamferPanel, SchemePanel };
    struct Case
    {
        int kind; // -1: no operation
        int card;
        Made made;
        // Read only in the Card rows; the 0 in the panel rows is a filler.
        int cardType; // of a made selection card
    };
    const int contour = int(PathType::Contour3D);
    const int chamfer = int(PathType::Chamfer3D);
    // The same card can lead to different popups: 11 gives the contour panel for a contour but the
    // scheme panel for a chamfer, and 10 gives a plain card for a contour but the chamfer panel
    // for a chamfer.
    const Case cases[] = {
        {contour, 0, ContourPanel, 0},
        {contour, 5, ContourPanel, 0},
        {contour, 11, ContourPanel, 0},
        {contour, 1, Card, 1},
        {contour, 10, Card, 10},
        {chamfer, 11, SchemePanel, 0},
        {chamfer, 0, ChamferPanel, 0},
        {chamfer, 6, ChamferPanel, 0},
        {chamfer, 10, ChamferPanel, 0},
        {chamfer, 1, Card, 1},
        {-1, 0, Card, 1},
        {-1, 5, Card, 5},
        {int(PathType::Drill3D), 0, Card, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " card " << c.card);
        std::unique_ptr<Paths> path = c.kind < 0 ? nullptr : operationOf(PathType(c.kind));
        std::unique_ptr<SelectObjectPopupBase> popup(
            SelectObjectPopupFactory::create(path.get(), CurrentCard(c.card), nullptr));
        // A failed ASSERT leaves the whole test, so later rows are not run; the EXPECT checks let
        // the loop go on.
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(popup->isVisible());
        switch (c.made) {
        case Card: {
            auto* card = qobject_cast<SelectObject3DCard*>(popup.get());
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->cardType(), c.cardType);
            EXPECT_TRUE(card->windowFlags().testFlag(Qt::FramelessWindowHint));
            // Qt's window types share bits, so the type is masked out and compared whole instead
            // of being tested as a flag.
            EXPECT_EQ(card->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
            break;
        }
        case ContourPanel:
            EXPECT_NE(qobject_cast<ChooseObj3DContourDlg*>(popup.get()), nullptr);
            EXPECT_TRUE(popup->windowFlags().testFlag(Qt::FramelessWindowHint));
            break;
        case ChamferPanel:
            ASSERT_NE(qobject_cast<ChooseObj3DChamferDlg*>(popup.get()), nullptr);
            // A framed window until it first opens.
            EXPECT_FALSE(popup->windowFlags().testFlag(Qt::FramelessWindowHint));
            EXPECT_EQ(popup->windowTitle(), QStringLiteral("Choose Object"));
            break;
        case SchemePanel:
            EXPECT_NE(qobject_cast<ChooseObj3DChamferSchemeDlg*>(popup.get()), nullptr);
            EXPECT_TRUE(popup->windowFlags().testFlag(Qt::FramelessWindowHint));
            break;
        }
    }
}

TEST(SelectPopupFactory, ACardOfTypeFiveShowsThePlainLayout)
{
    // Card 5 gives the contour panel only together with a contour operation; with none, a
    // selection card is made that keeps type 5 and merely displays another layout.
    std::unique_ptr<SelectObjectPopupBase> popup(
        SelectObjectPopupFactory::create(nullptr, Card3DContour, nullptr));
    auto* card = qobject_cast<SelectObject3DCard*>(popup.get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->cardType(), Card3DContour);
    EXPECT_EQ(card->displayCardType(), CardObjects);
}

} // namespace
