// The object panel on its own, offscreen, over a project made in code: its
// height rule, the refill's visibility reports, the master boxes, Insert
// and the add button, the tab of a file, and the layer order after a drop
// when rows and project have drifted apart.
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "tests/support/MenuScript.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/objects/ListDrop.h"
#include "ui/objects/ObjectDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One sigObjectIsShow report as it arrived. Keeping the reports as values lets a test compare the
// whole sequence, order included, in a single check.
struct Shown
{
    int id;
    bool show;
    bool model;
    // std::vector's own comparison calls this, so EXPECT_EQ on two lists of reports needs it.
    bool operator==(const Shown& o) const
    {
        return id == o.id && show == o.show && model == o.model;
    }
};

// Returns a bare pointer with no owner. A test either puts the object into the project or has to
// delete it itself.
Graphics* object(int id, bool shown = true)
{
    auto* made = new Graphics();
    made->setId(id);
    made->setName(QStringLiteral("object %1").arg(id));
    made->setShowState(shown);
    return made;
}

class ObjectListPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The project is one instance shared by the whole process, so it is emptied before a test
        // as well as after it. Leftover layers or models would change rows, heights and reports.
        ProjectManager::getInstance().resetProjectInfo();
        system = new Coordinates();
        // Stored under the angle the project names as current. The tests keep the pointer and swap
        // its layers through it.
        project().lstCoordinate.insert(project().emCurMachiningAngle, system);
        panel = std::make_unique<ObjectDlg>(nullptr);
        // Connected before the first refill, so no report is missed. The panel is sender and
        // context at once, so the lambda, which captures the fixture, is cut off when the panel
        // goes.
        QObject::connect(panel.get(), &ObjectDlg::sigObjectIsShow, panel.get(),
                         [this](int id, bool show, bool model) {
                             shown.push_back({id, show, model});
                         });
        QObject::connect(panel.get(), &ObjectDlg::sigAddNewLayer, panel.get(),
                         [this](int at) { inserts.push_back(at); });
        QObject::connect(panel.get(), &ObjectDlg::sigUpdateLayersOrder, panel.get(),
                         [this] { ++reorders; });
        panel->show();
    }
    void TearDown() override
    {
        // The panel goes first, while the objects its rows were filled from still exist.
        panel.reset();
        ProjectManager::getInstance().resetProjectInfo();
    }
    static ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }

    // Changes the project alone. The rows follow at the next updateCurrentItems, and the drop test
    // uses that gap on purpose.
    void layers(const QList<Graphics*>& list) { system->setGraphics(list); }
    // Looks a widget up by its object name. The check is an EXPECT because gtest's fatal ASSERT
    // macros cannot be used in a function that returns a value, so a missing widget is reported by
    // name and comes back as null.
    template <class W> W* child(const char* name)
    {
        W* found = panel->findChild<W*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void rightClick(CustomListWidget* list, int row)
    {
        // An item view gets its mouse input through its viewport, and visualItemRect is in
        // viewport coordinates too, so all the events go there.
        QWidget* viewport = list->viewport();
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at);
        // QTest's press does not produce a context menu event by itself, so one is sent by hand
        // while the button is down, with the same point in local and global form.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &menu);
        QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, at);
    }

    ModalScript boxes;
    MenuScript menus;
    Coordinates* system = nullptr;
    std::unique_ptr<ObjectDlg> panel;
    std::vector<Shown> shown;
    std::vector<int> inserts;
    int reorders = 0;
};

TEST_F(ObjectListPanel, ThePanelIsAsHighAsTheShownList)
{
    panel->updateAllItemFromPrj();
    EXPECT_EQ(panel->height(), 125);
    // Changing the tab is enough to change the height, from 125 to 115, with nothing yet put into
    // the project.
    QTest::mouseClick(child<QPushButton>("btn_ObjectLayer"), Qt::LeftButton);
    EXPECT_EQ(panel->height(), 115);

    layers({object(1), object(2), object(3)});
    panel->updateCurrentItems();
    EXPECT_EQ(panel->height(), 222);

    // These 25 layers, ids 10 to 34, go straight into the panel and never into the project.
    QList<Graphics*> many;
    for (int id = 10; id < 35; ++id)
        many << object(id);
    panel->clear2DLayer();
    for (Graphics* layer : many)
        panel->add2DLayer(layer, -1);
    EXPECT_EQ(panel->height(), 814);
    // No project list ever held these objects, so the test frees them.
    qDeleteAll(many);
}

TEST_F(ObjectListPanel, ARefillReportsEveryObjectInListOrder)
{
    project().lst3DModels = {object(7, false), object(8)};
    layers({object(1), object(2, false), object(3)});
    panel->updateCurrentItems();
    // Models come before layers, each group in its list's order. Hidden objects are reported as
    // well: model 7 gives {7, false, true}.
    EXPECT_EQ(shown, (std::vector<Shown>{{7, false, true},
                                         {8, true, true},
                                         {1, true, false},
                                         {2, false, false},
                                         {3, true, false}}));
    // Both boxes are ticked although model 7 and layer 2 are hidden, so one hidden object does not
    // clear them.
    EXPECT_TRUE(child<QCheckBox>("checkBox_ObjectMoel")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("checkBox_ObjectLayers")->isChecked());
    EXPECT_EQ(panel->layerIds(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(panel->modelIds(), (QList<int>{7, 8}));
}

TEST_F(ObjectListPanel, TheMasterBoxesShowAndHideATabsObjects)
{
    // No models: checked; no layers: unchecked.
    panel->updateCurrentItems();
    EXPECT_TRUE(child<QCheckBox>("checkBox_ObjectMoel")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("checkBox_ObjectLayers")->isChecked());

    layers({object(1), object(2, false), object(3)});
    panel->updateCurrentItems();
    QTest::mouseClick(child<QPushButton>("btn_ObjectLayer"), Qt::LeftButton);
    // Drops the reports of the refill, so the comparison below sees those of the click alone.
    shown.clear();
    QCheckBox* master = child<QCheckBox>("checkBox_ObjectLayers");
    // The point lies near the left edge, on the box itself. The middle of a wide check box can
    // fall to the right of its label, where a click does not toggle it.
    QTest::mouseClick(master, Qt::LeftButton, Qt::NoModifier, QPoint(8, master->height() / 2));
    EXPECT_FALSE(master->isChecked());
    // Layer 2 was hidden already and is still reported: the master box reports the whole tab, not
    // just what changed.
    EXPECT_EQ(shown, (std::vector<Shown>{{1, false, false}, {2, false, false}, {3, false, false}}));
    CustomListWidget* rows = panel->layerList();
    for (int row = 0; row < rows->count(); ++row)
        EXPECT_FALSE(rows->rowWidget(rows->item(row))
                         ->findChild<QCheckBox*>("checkBox_ObjectOpen")
                         ->isChecked());
}

TEST_F(ObjectListPanel, InsertAndTheAddButtonAskForANewLayer)
{
    layers({object(1), object(2), object(3)});
    panel->updateCurrentItems();
    QTest::mouseClick(child<QPushButton>("btn_ObjectLayer"), Qt::LeftButton);
    // The choice is set up before the right click, because the click is what brings the menu up.
    menus.choose(QStringLiteral("Insert"));
    CustomListWidget* rows = panel->layerList();
    rows->setCurrentRow(1);
    rightClick(rows, 1);
    // The signal carries the row, not the id: row 1 holds layer 2, and 1 is sent.
    EXPECT_EQ(inserts, (std::vector<int>{1}));

    QTest::mouseClick(child<QPushButton>("btn_ObjectModel"), Qt::LeftButton);
    EXPECT_EQ(panel->currentTab(), 0);
    QTest::mouseClick(child<QPushButton>("btnAddLayer"), Qt::LeftButton);
    // The add button has no row to insert at and sends -1. It also moves the panel from the model
    // tab (0) to the layer tab (1).
    EXPECT_EQ(inserts, (std::vector<int>{1, -1}));
    EXPECT_EQ(panel->currentTab(), 1);

    panel->setPickMode(true);
    EXPECT_FALSE(child<QPushButton>("btnAddLayer")->isEnabled());
    EXPECT_FALSE(rows->dragEnabled());
}

TEST_F(ObjectListPanel, AFileOpensTheTabOfItsKind)
{
    struct Case
    {
        const char* path;
        int tab;
    };
    // Upper-case endings are recognised. A path with an unknown ending, with none at all, or an
    // empty path gives -1, meaning neither tab.
    for (const Case& c :
         {Case{"/d/outline.SVG", 1}, Case{"/d/board.GTL", 0}, Case{"/d/drill.txt", 0},
          Case{"/d/notes.pdf", -1}, Case{"/d/README", -1}, Case{"", -1}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ObjectDlg::getLastFileModel(QString::fromLatin1(c.path)), c.tab);
    }
}

TEST_F(ObjectListPanel, ADropReordersTheSystemsOwnLayersByTheRowsIds)
{
    Graphics* one = object(1);
    Graphics* two = object(2);
    Graphics* three = object(3);
    layers({one, two, three});
    panel->updateCurrentItems();
    // Meanwhile layer 3 left the project and layer 4 came without a row.
    Graphics* four = object(4);
    layers({one, two, four});
    // Deleted once the project no longer lists it. The row with id 3 stays in the panel, so the
    // reorder must go by ids and may not follow the row back to its object.
    delete three;

    CustomListWidget* rows = panel->layerList();
    QTest::mouseClick(child<QPushButton>("btn_ObjectLayer"), Qt::LeftButton);
    objecttest::dropRow(*rows, 0, rows->visualItemRect(rows->item(2)).center());
    EXPECT_EQ(panel->layerIds(), (QList<int>{2, 3, 1}));
    // The rows now read 2, 3, 1. Id 3 has no layer in the project and is passed over, 2 and 1 take
    // the order of their rows, and layer 4, which has no row, stays at the end.
    EXPECT_EQ(system->getGraphics(), (QList<Graphics*>{two, one, four}));
    EXPECT_EQ(reorders, 1);
}

TEST_F(ObjectListPanel, SelectReportsEverySelectedModelOnce)
{
    project().lst3DModels = {object(7), object(8), object(9)};
    panel->updateCurrentItems();
    std::vector<QList<int>> selected;
    QObject::connect(panel.get(), &ObjectDlg::sigSelectLayerOrModel, panel.get(),
                     [&](QList<int> ids, bool model) {
                         EXPECT_TRUE(model);
                         selected.push_back(ids);
                     });
    CustomListWidget* rows = panel->modelList();
    // Selected out of row order, to make a difference between the two orders possible. The
    // expected ids are read from selectedItems below, so the test demands that list's order and
    // not one of its own.
    for (int row : {2, 0, 1})
        rows->item(row)->setSelected(true);
    menus.choose(QStringLiteral("Select"));
    // Row 0 is already part of the selection, and the right click must leave all three rows
    // selected.
    rightClick(rows, 0);
    // Stops here on a wrong count, since selected[0] is read below.
    ASSERT_EQ(selected.size(), 1u);
    QList<int> ids;
    for (const QListWidgetItem* item : rows->selectedItems())
        ids << item->data(CustomListWidget::kIdRole).toInt();
    EXPECT_EQ(selected[0], ids);
    EXPECT_EQ(selected[0].size(), 3);
}

} // namespace
