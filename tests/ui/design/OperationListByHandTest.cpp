// The operation list and the kind chooser reached by hand: "Add Toolpath"
// asks for the chooser, a kind button sends its kind (with the selection,
// or none for the kinds that choose faces later) and closes the chooser,
// and every operation gets a row that opens its dialog.

#include "tests/ui/design/MachiningPageFixture.h"

#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "ui/operations/AddKnifeTypeDlg.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/list/KnifePathDragWdg.h"

#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <utility>
#include <vector>

namespace {

using machiningpage::MachiningPageTest;

QPushButton* kindButton(AddKnifeTypeDlg& chooser, int type)
{
    for (QPushButton* button : chooser.findChildren<QPushButton*>(QStringLiteral("pushButton")))
        if (button->property("pathType").toInt() == type)
            return button;
    return nullptr;
}

TEST(OperationListByHand, TheChooserHasOneNamedButtonPerOfferedKind)
{
    AddKnifeTypeDlg chooser;
    QStringList names;
    for (QPushButton* button : chooser.findChildren<QPushButton*>(QStringLiteral("pushButton"))) {
        EXPECT_EQ(button->text(), AddKnifeTypeDlg::__getPathTypeName(
                                      PathType(button->property("pathType").toInt())));
        names << button->text();
    }
    EXPECT_EQ(names, (QStringList{"2D Pocket", "2D Contour", "2D Drilling", "2D Thread",
                                  "2D Chamfer", "Laser Vector", "Laser Image", "VToolPath",
                                  "3D Relief", "3D Pocket", "3D Contour", "3D Drilling",
                                  "3D Chamfer", "3D Thread", "Rotary Carving"}));
    EXPECT_EQ(AddKnifeTypeDlg::__getPathTypeName(PathType(17)), "Tangential Cut");
    EXPECT_EQ(AddKnifeTypeDlg::__getPathTypeName(PathType(18)), "Toolpath");
    EXPECT_EQ(AddKnifeTypeDlg::__getPathTypeName(PathType(-1)), "Toolpath");
}

TEST(OperationListByHand, AKindButtonSendsItsKindAndClosesTheChooser)
{
    AddKnifeTypeDlg chooser;
    std::vector<std::pair<PathType, std::vector<std::string>>> chosen;
    QObject::connect(
        &chooser, &AddKnifeTypeDlg::sigAddCutterPath,
        [&](PathType type, std::vector<std::string> ids) { chosen.emplace_back(type, ids); });
    struct Case
    {
        int type;
        bool withSelection;
    };
    for (const Case& c : {Case{0, true}, Case{6, true}, Case{11, true}, Case{7, false},
                          Case{8, false}, Case{10, false}, Case{12, false}, Case{14, false}}) {
        SCOPED_TRACE(c.type);
        chooser.setCurSelectMeshes({"a", "b"});
        chooser.show();
        QPushButton* button = kindButton(chooser, c.type);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(chosen.size(), 1u);
        EXPECT_EQ(chosen[0].first, PathType(c.type));
        EXPECT_EQ(chosen[0].second, c.withSelection ? (std::vector<std::string>{"a", "b"})
                                                    : std::vector<std::string>());
        EXPECT_FALSE(chooser.isVisible());
        chosen.clear();
    }
}

TEST_F(MachiningPageTest, OperationListByHandAddsRowsThatShowTheirDialogs)
{
    auto* list = page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
    ASSERT_NE(list, nullptr);
    list->show();
    QSignalSpy asked(list, &KnifePathControl::sigOpenKnifeTypeDlg);
    auto* add = list->findChild<QPushButton*>(QStringLiteral("btnTxtAddPath"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->text(), "Add Toolpath");
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(asked.count(), 1);

    // The operations' outlines, which the new operations select and count.
    for (const char* id : {"m1", "m2"}) {
        auto* outline = new Mesh(new Geometry(), nullptr, MeshType::Vector2D);
        outline->uuid = id;
        scene()->add(outline);
    }
    std::vector<Paths*> shown;
    QObject::connect(list, &KnifePathControl::sigShowPathInfoWgt,
                     [&](Paths* path) { shown.push_back(path); });
    list->sltAddCutterPath(PathType::Pocket2D, {"m1"});
    list->sltAddCutterPath(PathType::Pocket2D, {"m2"});
    ASSERT_EQ(system->getPath().size(), 2);
    ASSERT_EQ(shown.size(), 2u);
    shown.clear();
    // Each operation's card, numbered in order; its details button shows
    // its dialog.
    int number = 1;
    for (Paths* path : system->getPath()) {
        KnifePathDragWdg* card = list->cardOf(path->getId());
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getSeqNumber(), QStringLiteral("#") + QString::number(number++));
        auto* details = card->findChild<QPushButton*>(QStringLiteral("btnImgShowDetail"));
        ASSERT_NE(details, nullptr);
        QTest::mouseClick(details, Qt::LeftButton);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], path);
        shown.clear();
    }
    // Each row stands 4 pixels taller than its card; a click in a card makes
    // it the only active one and its operation the current one.
    auto* rows = list->findChild<QListWidget*>(QStringLiteral("listWidget"));
    ASSERT_NE(rows, nullptr);
    const QList<KnifePathDragWdg*> cards = list->cards();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(rows->item(0)->sizeHint().height(), cards[0]->height() + 4);
    for (KnifePathDragWdg* card : {cards[0], cards[1]}) {
        QTest::mouseClick(card->findChild<QWidget*>(QStringLiteral("widget_body")), Qt::LeftButton);
        EXPECT_TRUE(card->isActive());
        EXPECT_EQ(cards[0]->isActive() + cards[1]->isActive(), 1);
        EXPECT_EQ(ProjectManager::getInstance().getCurPath(), card->getPathInfo());
    }
    // Deleting the first after the warning's Ok: the operation and its row
    // go, and the other card is renumbered.
    Paths* kept = cards[1]->getPathInfo();
    ProjectManager::getInstance().setIsProjectChanged(false);
    boxes->answer(QMessageBox::Ok);
    QTest::mouseClick(cards[0]->findChild<QPushButton*>(QStringLiteral("btnImgDelPath")),
                      Qt::LeftButton);
    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(boxes->boxes[0].text,
              "This action cannot be undone. Are you sure you want to delete?");
    ASSERT_EQ(system->getPath().size(), 1);
    EXPECT_EQ(system->getPath().first(), kept);
    ASSERT_EQ(list->cards().size(), 1);
    EXPECT_EQ(list->cards().first()->getPathInfo(), kept);
    EXPECT_EQ(list->cards().first()->getSeqNumber(), "#1");
    EXPECT_EQ(rows->count(), 1);
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());

    list->clearProject();
    EXPECT_TRUE(list->cards().isEmpty());
    list->openProject();
    EXPECT_EQ(list->cards().size(), 1);
}

} // namespace
