// The operation list reached by hand: "Add Toolpath" asks for the kind
// chooser, and every operation gets a row that opens its dialog.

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

#include <vector>

namespace {

using machiningpage::MachiningPageTest;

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

TEST_F(MachiningPageTest, OperationListCopiesAndDeletesOnThePageAndRefusesAFaceWithoutOrigin)
{
    auto* list = page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
    ASSERT_NE(list, nullptr);
    list->show();
    list->sltAddCutterPath(PathType::Pocket2D, {});
    ASSERT_EQ(system->getPath().size(), 1);
    Paths* source = system->getPath().first();

    // The copy button: a second operation of the page's face, its card last.
    QTest::mouseClick(list->cardOf(source->getId())->findChild<QPushButton*>("btnImgCopyPath"),
                      Qt::LeftButton);
    ASSERT_EQ(system->getPath().size(), 2);
    Paths* copy = system->getPath().last();
    EXPECT_EQ(copy->getPathName(), source->getPathName());
    EXPECT_EQ(list->cards().last()->getPathInfo(), copy);
    // Deleting the copy on its card: the page removes it from the project.
    const std::string copyId = copy->getId();
    boxes->answer(QMessageBox::Ok);
    QTest::mouseClick(list->cardOf(copyId)->findChild<QPushButton*>("btnImgDelPath"),
                      Qt::LeftButton);
    EXPECT_EQ(system->getPath(), (QList<Paths*>{source}));
    EXPECT_EQ(ProjectManager::getInstance().getPathFromID(copyId), nullptr);
    EXPECT_EQ(list->cardOf(copyId), nullptr);

    // A face without a work coordinate system: the chooser's kind makes
    // nothing and opens no dialog.
    project().emCurMachiningAngle = 1;
    boxes->boxes.clear();
    emit list->sigOpenKnifeTypeDlg();
    auto* chooser = page->findChild<AddKnifeTypeDlg*>();
    ASSERT_NE(chooser, nullptr);
    std::vector<Paths*> shown;
    QObject::connect(list, &KnifePathControl::sigShowPathInfoWgt,
                     [&](Paths* path) { shown.push_back(path); });
    chooser->chooseKind(PathType::Contour2D);
    EXPECT_EQ(shownTexts(), (QStringList{"This machining face has no work coordinate system. Set "
                                         "the origin and machining faces first."}));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(system->getPath(), (QList<Paths*>{source}));
}

} // namespace
