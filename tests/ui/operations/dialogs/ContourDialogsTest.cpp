// The contour dialogs (2D contour, tangential cut, 3D contour): the tab
// section's start, its automatic and hand-placed tabs through the real
// facade on a real Application (whose placement callbacks stand in for a
// view click), the add-tab mode and its cursor on every way out, a language
// change and a deletion while adding, the tangential cut written as kind
// 17, and the 3D contour's pocket mode, spiral questions and editing view.
#include "tests/model/AppDataSandbox.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/operations/dialogs/DialogFacade.h"
#include "tests/ui/operations/panels/PanelTestKit.h"

#include "model/Contour2DPath.h"
#include "model/Contour3DPath.h"
#include "model/TangentialCutPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "ui/operations/dialogs/Contour2DPathWgt.h"
#include "ui/operations/dialogs/Contour3DPathWgt.h"
#include "ui/operations/dialogs/HoldingTabSection.h"
#include "ui/operations/dialogs/TangentialCutPathWgt.h"
#include "ui/operations/panels/PathTitleWidget.h"
#include "widgets/CusComboBox.h"
#include "widgets/UnitDoubleSpinBox.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace panelkit;

// The number matters beyond the label: an apply puts the first tool's number in the operation's
// name, as in "[T4]Rim". The feed is nonzero because the panel refuses 0.
Tool* cutter(int number)
{
    auto* tool = new Tool;
    tool->setToolName(QStringLiteral("Flat %1").arg(number));
    tool->setToolNumber(number);
    tool->setFeedrate(1000);
    return tool;
}

// Mode 0 is no tabs, 1 automatic and 2 placed by hand; the layout value 1 reads "Number" in the
// combo box and 0 "Distance". The count matters to automatic tabs, of which Generate places that
// many.
Tab tabOf(int mode, double width, int count = 4)
{
    Tab tab;
    tab.setSupportTabs(SupportTabs(mode));
    tab.setTabsWidth(width);
    tab.setTabsHeight(1.5);
    tab.setTabsDistance(30);
    tab.setTabelsLayout(TabLayout(1));
    tab.tabsAutoNums = count;
    return tab;
}

// Override cursors form one stack for the whole application, and Qt returns null when it is empty.
// A true result therefore means that somebody still holds the cursor.
bool overridden()
{
    return QGuiApplication::overrideCursor() != nullptr;
}

// The dialog's widgets by object name.
struct Form
{
    QWidget* dialog;
    // A missing widget is reported under its object name, and the null is returned all the same
    // because the expectation does not end the test.
    template <typename T> T* get(const char* name) const
    {
        T* found = child<T>(dialog, name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QRadioButton* radio(const char* name) const { return get<QRadioButton>(name); }
    // One button serves both ways of placing: its caption is "Generate" for automatic tabs, and
    // "Add" or "Exit Add" for tabs placed by hand.
    QPushButton* add() const { return get<QPushButton>("pushButton_add_tab"); }
    UnitDoubleSpinBox* box(const char* name) const { return get<UnitDoubleSpinBox>(name); }
    QString caption() const { return add()->text(); }
    // The tab section before any operation: no tabs, triangle, distance
    // 30, width 5, thickness 1, the layout fixed at "Number".
    void expectFreshTabs() const
    {
        EXPECT_TRUE(radio("radioButton_none")->isChecked());
        EXPECT_EQ(get<CusComboBox>("comboBox_tabs_shape")->currentText(), "Triangle");
        EXPECT_EQ(box("lineEdit_tabs_distance")->getValue(), 30.0);
        EXPECT_EQ(box("lineEdit_tabs_width")->getValue(), 5.0);
        EXPECT_EQ(box("lineEdit_tabs_height")->getValue(), 1.0);
        auto* layout = get<CusComboBox>("comboBox_tab");
        // The combo box is disabled, so its text is the one sign of which layout is in force.
        EXPECT_EQ(layout->currentText(), "Number");
        EXPECT_FALSE(layout->isEnabled());
    }
};

// An Application as the view makes it: the facade's tab calls reach its
// scene and placement callbacks. One outline, a 40 x 30 rectangle.
class TabScene : public testing::Test
{
protected:
    // A coordinate system has to exist and be active before rectangle() adds its mesh to it.
    // Derived fixtures call this first, since they need the outline.
    void SetUp() override
    {
        const std::string work = app.getScene()->addCoordinate(
            glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f), "Work");
        app.getScene()->activateCoordinate(work);
        outline = rectangle(0, 0, 40, 30);
    }
    // Runs after failed tests too, which may stop while adding. The mode and the cursor stack
    // reach beyond the dialog, so both are cleared here for the tests that follow.
    void TearDown() override
    {
        dialogFacade().exitAddSupportMode();
        // A loop, because each restore takes one cursor off the stack.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        // The current operation is a member of the derived fixture and is destroyed soon after
        // this, so the project must not keep its pointer.
        ProjectManager::getInstance().setCurPath(nullptr);
    }

    // Draws the four sides as separate segments, which is why each corner is stored twice: eight
    // points in all.
    Mesh* rectangle(float x, float y, float width, float height)
    {
        const glm::vec3 corners[] = {
            {x, y, 0}, {x + width, y, 0}, {x + width, y + height, 0}, {x, y + height, 0}};
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        // The remainder closes the outline: for i = 3 the second point is corner (3 + 1) % 4 = 0.
        for (int i = 0; i < 4; ++i) {
            geometry->position.data.push_back(corners[i]);
            geometry->position.data.push_back(corners[(i + 1) % 4]);
        }
        auto* mesh =
            new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
        // Replaces the Model kind given to the constructor, so that the mesh counts as a 2D
        // vector.
        mesh->kind = MeshType::Vector2D;
        app.getScene()->addToCoordinate(mesh);
        return mesh;
    }

    // The workspace's part of an accepted click on the outline's lower edge.
    void clickEdge(float x)
    {
        // Describes the hit as the view would report it: the lower edge from (0, 0, 0) to (40, 0,
        // 0) and the closest point on it. x therefore has to lie between 0 and 40.
        Utility::ClosetSegInfo segment;
        segment.meshId = outline->uuid;
        segment.segStart = glm::vec3(0, 0, 0);
        segment.segEnd = glm::vec3(40, 0, 0);
        segment.closestPoint = glm::vec3(x, 0, 0);
        segment.direction = glm::vec3(1, 0, 0);
        // Goes through a copy, so a handler may add or remove callbacks without disturbing the
        // loop. Outside the adding mode the list is empty and a click does nothing.
        const auto handlers = app.supportPlacementCallbacks;
        for (const auto& handler : handlers)
            handler(x, 0, 0, segment, app.graphicParameters[0], app.graphicParameters[1]);
    }

    // A tab refers to its mesh by id, so the lookup gives null once the marker has left the scene.
    // The tests use that to prove a removal.
    Mesh* marker(const support& tab) const { return app.getScene()->getMeshById(tab.idmesh); }

    // Declared first, so that it is in place before the Application is built and outlasts it.
    AppDataSandbox sandbox;
    ModalScript script;
    Application app{800, 600};
    FreshFacadeState facadeState; // ahead of the dialogs handed the facade
    Mesh* outline = nullptr;
};

// The operation and its dialog on top of the scene. Most cases go through show() or
// addTwoByHand(), and applies counts the computations asked for; each of them is answered with 0.
class Contour2DDialog : public TabScene
{
protected:
    void SetUp() override
    {
        TabScene::SetUp();
        contour.setType(PathType::Contour2D);
        contour.setPathName(QStringLiteral("[T3]Outline"));
        contour.appendTool(cutter(3));
        contour.setSelectedMeshesUuid({outline->uuid});
        // Made the project's current operation as well as the dialog's; the base TearDown takes
        // the pointer back.
        ProjectManager::getInstance().setCurPath(&contour);
        QObject::connect(dialog.get(), &BasePathWgt::sigApplyPath, [this](Paths*) {
            ++applies;
            return 0;
        });
    }
    void TearDown() override
    {
        // The dialog goes first, while the scene and the facade it works on are still whole. After
        // a test that destroyed it itself, the reset does nothing.
        dialog.reset();
        TabScene::TearDown();
    }

    void show(Paths& operation)
    {
        dialog->setPathInfo(&operation);
        showSettled(dialog.get());
    }

    // Hand placement chosen, adding, with two tabs clicked in.
    void addTwoByHand()
    {
        // Width 4 and mode 2 make the button an "Add" button, whose click registers the placement
        // callbacks. The clicks at 10 and 30 need them, so the order is fixed.
        contour.setTab(tabOf(2, 4.0));
        show(contour);
        click(form.add());
        clickEdge(10);
        clickEdge(30);
        // The assertion leaves this helper alone and not the calling test, which goes on with its
        // own checks.
        ASSERT_EQ(contour.getSupportList().size(), 2);
    }

    // Declared ahead of the dialog and so destroyed after it, as the dialog keeps a pointer to the
    // operation.
    Contour2DPath contour;
    std::unique_ptr<Contour2DPathWgt> dialog = std::make_unique<Contour2DPathWgt>(dialogFacade());
    // Holds the plain pointer, so it must not be used once dialog.reset() has run.
    Form form{dialog.get()};
    int applies = 0;
};

TEST_F(Contour2DDialog, StartsWithNoTabsAndTheLayoutFixedAtNumber)
{
    EXPECT_EQ(dialog->getPathType(), PathType::Contour2D);
    form.expectFreshTabs();
    // isVisible() is false for the children of a window not yet shown, so the checks of visible
    // rows wait for this.
    showSettled(dialog.get());
    EXPECT_TRUE(form.get<QWidget>("widget_6")->isVisible());
    EXPECT_FALSE(form.get<QLabel>("label_tip_tab")->isVisible());
    EXPECT_EQ(dialog->tabSection().mode(), HoldingTabSection::Mode::None);
    // Without tabs there is nothing to generate or add, so the button is hidden as well.
    EXPECT_FALSE(form.add()->isVisible());
}

TEST_F(Contour2DDialog, NamesAndForeignOperations)
{
    show(contour);
    // The tool tag at the front of the name is not part of the title: "[T3]Outline" shows as
    // "Outline".
    EXPECT_EQ(child<PathTitleWidget>(dialog.get(), "widget_pathTitle")->getTitle(), "Outline");
    Contour3DPath solid;
    solid.setType(PathType::Contour3D);
    solid.setPathName(QStringLiteral("[T1]Rim"));
    // An operation of another kind is ignored, which leaves both the held pointer and the shown
    // title at the contour.
    dialog->setPathInfo(&solid);
    EXPECT_EQ(dialog->getPathInfo(), &contour);
    EXPECT_EQ(child<PathTitleWidget>(dialog.get(), "widget_pathTitle")->getTitle(), "Outline");
}

TEST_F(Contour2DDialog, AutomaticTabsArePlacedOnLoadHiddenUntilShownAndGeneratedOnce)
{
    contour.setTab(tabOf(1, 6.0, 4));
    dialog->setPathInfo(&contour);
    // The tabs are placed by setPathInfo itself, before the dialog is shown; asserting the count
    // also keeps the loop below from passing on an empty list.
    ASSERT_EQ(contour.getSupportList().size(), 4);
    for (const support& tab : contour.getSupportList()) {
        ASSERT_NE(marker(tab), nullptr);
        EXPECT_FALSE(marker(tab)->visible);
    }
    EXPECT_EQ(form.caption(), "Generate");
    showSettled(dialog.get());
    for (const support& tab : contour.getSupportList())
        EXPECT_TRUE(marker(tab)->visible);

    // Twice: one set, the first set's markers gone.
    const QList<support> first = contour.getSupportList();
    // Two clicks follow the set placed on loading. Each has to remove the set before it, or the
    // outline would end up with 4 + 4 + 4 = 12 markers.
    click(form.add());
    click(form.add());
    ASSERT_EQ(contour.getSupportList().size(), 4);
    for (const support& old : first)
        EXPECT_EQ(marker(old), nullptr);
    // Markers are children of the mesh they sit on, so counting them also finds markers that the
    // operation's list no longer names.
    EXPECT_EQ(outline->children.size(), 4u);

    // A width change waits for the next Generate.
    typeInto(form.box("lineEdit_tabs_width"), "8");
    // The placed tabs keep length 6 although the field already reads 8; the next Generate reads
    // the field.
    EXPECT_EQ(contour.getSupportList().first().length, 6.0f);
    click(form.add());
    EXPECT_EQ(contour.getSupportList().first().length, 8.0f);
}

// Choosing how tabs are placed shows or hides the section's rows; the
// panels above must keep their place, not be overlapped by those below
// when the scroll contents stay fitted to the section's old size (the
// strategy panel's cutting direction buttons and cutting order went under
// the layer strategy so).
TEST_F(Contour2DDialog, EveryTabChoiceLeavesEachPanelClearOfTheNext)
{
    // As tall as the window's side column, so that the contents scroll.
    dialog->resize(360, 700);
    show(contour);
    // The scroll area's contents hold the panels, so positions are compared inside that widget and
    // do not depend on how far it is scrolled.
    auto* area = dialog->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    QWidget* contents = area->widget();
    ASSERT_NE(contents, nullptr);
    // The order passes from automatic to custom, to none and back to automatic, so rows are both
    // hidden and shown again.
    for (const char* name :
         {"radioButton_default", "radioButton_custom", "radioButton_none", "radioButton_default"}) {
        click(form.radio(name));
        // Qt posts layout requests as events, so they have to be delivered before the positions
        // are read.
        QCoreApplication::processEvents();
        QList<QWidget*> panels;
        // Direct children are the panels themselves; hidden ones are left out, because their old
        // geometry says nothing about the present layout.
        for (QWidget* panel :
             contents->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (panel->isVisible())
                panels.append(panel);
        // Child order need not be the order on screen, and the comparison below takes neighbours
        // from top to bottom.
        std::sort(panels.begin(), panels.end(),
                  [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
        // bottom() is the last row inside a rectangle: a panel at y 0 with height 100 ends at 99.
        // The next one at 100 passes, while one at 98 is reported.
        for (int i = 1; i < panels.size(); ++i)
            EXPECT_GE(panels[i]->y(), panels[i - 1]->geometry().bottom())
                << name << ": " << panels[i]->objectName().toStdString() << " over "
                << panels[i - 1]->objectName().toStdString();
    }
}

TEST_F(Contour2DDialog, AddingHoldsTheCursorAndEveryWayOutGivesItBack)
{
    // One pass for each way of leaving. Close comes last, so the applies counted after the loop
    // include any that closing might cause.
    enum Way { ExitAdd, Calculate, Close };
    for (Way way : {ExitAdd, Calculate, Close}) {
        SCOPED_TRACE(way);
        addTwoByHand();
        EXPECT_EQ(form.caption(), "Exit Add");
        EXPECT_EQ(dialog->tabSection().mode(), HoldingTabSection::Mode::Adding);
        EXPECT_EQ(app.placementMode, Application::PlacementSupport);
        EXPECT_TRUE(overridden());
        // The way of placing cannot be changed while adding, so the three buttons are locked until
        // the mode ends.
        for (const char* name : {"radioButton_none", "radioButton_default", "radioButton_custom"})
            EXPECT_FALSE(form.radio(name)->isEnabled()) << name;
        if (way == ExitAdd)
            click(form.add());
        else if (way == Calculate)
            click(form.get<QPushButton>("btnMainCalculate"));
        else
            click(form.get<QPushButton>("pushButton_cancel"));
        EXPECT_FALSE(overridden());
        EXPECT_EQ(app.placementMode, Application::PlacementNone);
        // A callback left behind would go on placing tabs from later clicks in the view.
        EXPECT_TRUE(app.supportPlacementCallbacks.empty());
        EXPECT_EQ(form.caption(), "Add");
        for (const char* name : {"radioButton_none", "radioButton_default", "radioButton_custom"})
            EXPECT_TRUE(form.radio(name)->isEnabled()) << name;
        // Leaving the mode ends the adding but keeps the tabs already placed.
        EXPECT_EQ(contour.getSupportList().size(), 2);
        // Markers go before the list, since the list holds their ids. With both empty, the next
        // pass starts from no tabs and its count of 2 holds again.
        dialogFacade().clearSupportFromMeshes(&contour);
        contour.setSupportList({});
    }
    // Calculate accounts for the one apply; exiting the mode and closing ask for no computation.
    EXPECT_EQ(applies, 1);
    EXPECT_EQ(contour.getTab().getSupportTabs(), 2);
}

TEST_F(Contour2DDialog, AWidthChangeRebuildsHandPlacedTabsAtOnceAnEmptiedOneNothing)
{
    addTwoByHand();
    // Tabs placed by hand follow the field at once, unlike automatic ones, which wait for
    // Generate.
    typeInto(form.box("lineEdit_tabs_width"), "7");
    for (const support& tab : contour.getSupportList())
        EXPECT_EQ(tab.length, 7.0f);
    // Adding goes on with the new size.
    clickEdge(20);
    ASSERT_EQ(contour.getSupportList().size(), 3);
    EXPECT_EQ(contour.getSupportList().last().length, 7.0f);

    // The inner line edit is used directly, since the case needs a field with no text in it rather
    // than a new value.
    auto* edit = form.box("lineEdit_tabs_width")->findChild<QLineEdit*>();
    edit->setFocus();
    edit->selectAll();
    // One key press clears the selected text. An empty field is no width, so the tabs stay at 7
    // and do not shrink to 0.
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const support& tab : contour.getSupportList())
        EXPECT_EQ(tab.length, 7.0f);
}

TEST_F(Contour2DDialog, ALanguageChangeWhileAddingKeepsExitAdd)
{
    addTwoByHand();
    // Sent straight to the dialog, so its texts are set again before sendEvent returns. The
    // caption has to follow the current mode and not fall back to "Add".
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(dialog.get(), &change);
    EXPECT_EQ(form.caption(), "Exit Add");
    EXPECT_EQ(dialog->tabSection().mode(), HoldingTabSection::Mode::Adding);
    // The button still has to work as the way out, so the mode itself survived and not just its
    // caption.
    click(form.add());
    EXPECT_EQ(form.caption(), "Add");
    EXPECT_FALSE(overridden());
}

TEST_F(Contour2DDialog, DestroyedWhileAddingRestoresTheCursorAndLeavesTheMode)
{
    addTwoByHand();
    // Destroyed with the mode still on and no click to end it, so the cursor and the callbacks
    // have to be given back during destruction.
    dialog.reset();
    EXPECT_FALSE(overridden());
    EXPECT_EQ(app.placementMode, Application::PlacementNone);
    EXPECT_TRUE(app.supportPlacementCallbacks.empty());
    EXPECT_EQ(contour.getSupportList().size(), 2);
}

TEST_F(Contour2DDialog, ApplyWithNoTabRemovesEveryTabAndStoresModeZero)
{
    addTwoByHand();
    // Leaves the adding mode first, because the radio buttons are disabled while it lasts.
    click(form.add());
    // Keeps the marker ids, as the operation's own list is empty after the apply.
    const QList<support> placed = contour.getSupportList();
    click(form.radio("radioButton_none"));
    click(form.get<QPushButton>("btnMainCalculate"));
    EXPECT_EQ(applies, 1);
    EXPECT_EQ(contour.getTab().getSupportTabs(), 0);
    EXPECT_TRUE(contour.getSupportList().isEmpty());
    for (const support& tab : placed)
        EXPECT_EQ(marker(tab), nullptr);
    // The first tool is number 3, so the name written back carries the same tag as before.
    EXPECT_EQ(contour.getPathName(), "[T3]Outline");
    EXPECT_EQ(contour.getType(), PathType::Contour2D);
}

TEST_F(Contour2DDialog, StoredWidthsLoadBySixDigitsThenThreeDecimals)
{
    // By hand, 1234.5678 is rounded to the field's three decimals, 1234.568. Automatic tabs go
    // through six significant digits first, 1234.57, which the field then shows as 1234.570.
    for (const auto& c : {std::make_pair(2, 1234.568), std::make_pair(1, 1234.570)}) {
        SCOPED_TRACE(c.first);
        contour.setTab(tabOf(c.first, 1234.5678));
        // Emptied so that each pass loads its width without tabs left over from the one before.
        contour.setSupportList({});
        dialog->setPathInfo(&contour);
        EXPECT_DOUBLE_EQ(form.box("lineEdit_tabs_width")->getValue(), c.second);
        // The text is compared too, because the value alone would not show the trailing zero of
        // 1234.570.
        EXPECT_EQ(form.box("lineEdit_tabs_width")->text(), QString::number(c.second, 'f', 3));
    }
}

TEST_F(Contour2DDialog, TheCustomSummaryIsFrozenUntilFoldedAgain)
{
    contour.setTab(tabOf(2, 4.0));
    show(contour);
    auto* fold = form.get<QPushButton>("pushButton_fold_tab");
    auto* summary = form.get<QLabel>("label_tip_tab");
    // The first click folds the section: the summary label takes the place of the rows. A custom
    // summary names no tab count, unlike that of automatic tabs.
    click(fold);
    EXPECT_TRUE(summary->isVisible());
    EXPECT_FALSE(form.get<QWidget>("widget_6")->isVisible());
    const QString frozen =
        "Mode:Custom | Tab Shape:Triangle | Tab Width:4.000 | Tab Thickness:1.500";
    EXPECT_EQ(summary->text(), frozen);
    // Changes the hidden field behind the summary, whose text was made at the moment of folding.
    form.box("lineEdit_tabs_width")->setText("9");
    EXPECT_EQ(summary->text(), frozen);
    // Unfolds, and the click after the next check folds again; that second folding is what picks
    // up the 9.
    click(fold);
    EXPECT_FALSE(summary->isVisible());
    click(fold);
    EXPECT_EQ(summary->text(),
              "Mode:Custom | Tab Shape:Triangle | Tab Width:9.000 | Tab Thickness:1.500");
}

// The tangential cut on a headless scene: written as itself, kind 17.
class TangentialDialog : public testing::Test
{
protected:
    // The sandbox and the facade state come ahead of the dialog and outlast it.
    AppDataSandbox sandbox;
    FreshFacadeState facadeState; // ahead of the dialog handed the facade
    ModalScript script;
    TangentialCutPathWgt dialog{dialogFacade()};
    Form form{&dialog};
};

// Follows one operation from loading through an edit to the apply, checking that its kind and name
// and the values left alone come back unchanged.
TEST_F(TangentialDialog, ATangentialOperationStaysKind17WithItsValuesWritten)
{
    EXPECT_EQ(dialog.getPathType(), PathType::TangentialCut);
    TangentialCutPath cut;
    cut.setType(PathType::TangentialCut);
    cut.setPathName(QStringLiteral("[T2]Knife"));
    cut.appendTool(cutter(2));
    cut.setTab(tabOf(2, 4.0));
    // No field is edited for this value; it has to survive the apply, which writes the panels back
    // into the operation.
    cut.setPositionOffset(0.25);
    dialog.setPathInfo(&cut);
    ASSERT_EQ(dialog.getPathInfo(), &cut);
    showSettled(&dialog);
    EXPECT_TRUE(form.radio("radioButton_custom")->isChecked());
    EXPECT_EQ(form.box("lineEdit_tabs_width")->getValue(), 4.0);
    int applies = 0;
    QObject::connect(&dialog, &BasePathWgt::sigApplyPath, [&](Paths* path) {
        EXPECT_EQ(path, &cut);
        ++applies;
        return 0;
    });
    // An ordinary edit first, so that there is a known 6 for the refused key to leave alone.
    typeInto(form.box("lineEdit_tabs_width"), "6");
    // "-" is refused in the tab width, thickness and count.
    for (const char* name : {"lineEdit_tabs_width", "lineEdit_tabs_height", "lineEdit_nums"})
        EXPECT_FALSE(form.box(name)->getAllowNegative()) << name;
    auto* edit = form.box("lineEdit_tabs_width")->findChild<QLineEdit*>();
    edit->setFocus();
    // Moves the caret to the front without selecting. An accepted minus would then turn 6 into -6
    // instead of replacing the text.
    edit->home(false);
    QTest::keyClick(edit, Qt::Key_Minus);
    // Return commits whatever the line edit holds, so the value read next is the final one.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(form.box("lineEdit_tabs_width")->getValue(), 6.0);

    click(form.get<QPushButton>("btnMainCalculate"));
    EXPECT_EQ(applies, 1);
    EXPECT_EQ(cut.getType(), PathType::TangentialCut);
    EXPECT_EQ(cut.getPathName(), "[T2]Knife");
    EXPECT_EQ(cut.getTab().getSupportTabs(), 2);
    // The edited width reaches the operation through the apply, while the offset below keeps the
    // value it was loaded with.
    EXPECT_EQ(cut.getTab().getTabsWidth(), 6.0);
    EXPECT_EQ(cut.getPositionOffset(), 0.25);
}

// The match is by exact kind: a 2D contour is refused although both dialogs have the same tab
// section.
TEST_F(TangentialDialog, A2DContourIsNotItsOperation)
{
    Contour2DPath contour;
    contour.setType(PathType::Contour2D);
    dialog.setPathInfo(&contour);
    EXPECT_NE(dialog.getPathInfo(), &contour);
}

// The 3D contour: a model with the outline generated from it, both among
// the operation's selected meshes, as the 3D scheme leaves them.
class Contour3DDialog : public TabScene
{
protected:
    // Sets up two meshes with different parts: the outline is the contour that carries tabs, the
    // triangle is the model that gets ghosted. The numbers 4 and 7 differ from the name's T9, so a
    // renaming shows.
    void SetUp() override
    {
        TabScene::SetUp();
        auto* geometry = new Geometry();
        for (const glm::vec3& corner :
             {glm::vec3(0, 0, 0), glm::vec3(40, 0, 0), glm::vec3(40, 30, 0)})
            geometry->position.data.push_back(corner);
        model = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
        app.getScene()->addToCoordinate(model);
        solid.setType(PathType::Contour3D);
        solid.setPathName(QStringLiteral("[T9]Rim"));
        solid.appendTool(cutter(4));
        solid.appendTool(cutter(7));
        solid.setSelectedMeshesUuid({outline->uuid, model->uuid});
        solid.setContourMeshList({outline->uuid});
        solid.setModelMeshList({model->uuid});
        ProjectManager::getInstance().setCurPath(&solid);
        // Reads the answer at each apply, so a test can switch between refusing with -1 and
        // accepting with 0 while the dialog stays open.
        QObject::connect(dialog.get(), &BasePathWgt::sigApplyPath, [this](Paths* path) {
            EXPECT_EQ(path, &solid);
            ++applies;
            return answer;
        });
        // Records each hand-back in order: the operation after an accepted apply, and null when
        // the user leaves.
        QObject::connect(dialog.get(), &BasePathWgt::sigBackToPathList,
                         [this](Paths* path) { backs.push_back(path); });
    }
    void TearDown() override
    {
        // As for the 2D dialog, this goes before the scene it works on.
        dialog.reset();
        TabScene::TearDown();
    }

    void show(Paths& operation)
    {
        dialog->setPathInfo(&operation);
        showSettled(dialog.get());
    }
    QWidget* widget(const char* name) const { return form.get<QWidget>(name); }
    void calculate() { click(form.get<QPushButton>("btnMainCalculate")); }
    QAbstractButton* pocket() const { return form.get<QAbstractButton>("chkSwitchPocket"); }

    Mesh* model = nullptr;
    Contour3DPath solid;
    // Built with the fixture's members, before SetUp runs, and declared after the operation, so it
    // is also destroyed before it.
    std::unique_ptr<Contour3DPathWgt> dialog = std::make_unique<Contour3DPathWgt>(dialogFacade());
    Form form{dialog.get()};
    int applies = 0;
    int answer = 0;
    std::vector<Paths*> backs;
};

TEST_F(Contour3DDialog, StartsWithNoTabsTheSectionExpandedAndTheContourStrategy)
{
    EXPECT_EQ(dialog->getPathType(), PathType::Contour3D);
    form.expectFreshTabs();
    EXPECT_EQ(form.get<QPushButton>("pushButton_fold_tab")->text(), "Tabs");
    showSettled(dialog.get());
    EXPECT_TRUE(widget("widget_6")->isVisible());
    EXPECT_FALSE(widget("label_tip_tab")->isVisible());
    // Two strategy panels share the place: this one for contouring, the other for clearing a
    // pocket. One of them is visible at a time.
    EXPECT_TRUE(widget("widget_Strategy")->isVisible());
    EXPECT_FALSE(widget("widget_StrategyClear")->isVisible());
    EXPECT_FALSE(dialog->isPocketMode());

    // A 2D contour is not its operation.
    Paths* before = dialog->getPathInfo();
    // The operation held before is compared by pointer, whatever it is, so the check does not
    // depend on the dialog starting with none.
    Contour2DPath flat;
    flat.setType(PathType::Contour2D);
    dialog->setPathInfo(&flat);
    EXPECT_EQ(dialog->getPathInfo(), before);
}

TEST_F(Contour3DDialog, PocketModeHidesTheTabSectionAndClearingItRestoresTheFoldState)
{
    // Pocket mode hides the section in either fold state, and leaving it has to bring back the
    // state from before, so both are tried.
    for (bool folded : {false, true}) {
        SCOPED_TRACE(folded);
        // The operation's flag for pocket mode; the previous pass may have changed it, so it is
        // set each time.
        solid.isShowStrategy2 = false;
        solid.setTab(tabOf(2, 4.0));
        show(solid);
        auto* fold = form.get<QPushButton>("pushButton_fold_tab");
        // The fold button is flat while the section is expanded. A click is needed when the wanted
        // state differs: wanted folded and still flat gives true != false, so it is clicked.
        if (folded != !fold->isFlat())
            click(fold);
        solid.isShowStrategy2 = true;
        // The same operation is loaded again with the flag changed, so pocket mode comes from the
        // data here and not from a click.
        dialog->setPathInfo(&solid);
        EXPECT_TRUE(pocket()->isChecked());
        EXPECT_TRUE(dialog->isPocketMode());
        EXPECT_TRUE(widget("widget_StrategyClear")->isVisible());
        EXPECT_FALSE(widget("widget_Strategy")->isVisible());
        // The summary label is in the list as well: a folded section must not leave it behind in
        // pocket mode.
        for (const char* name : {"pushButton_fold_tab", "label_tip_tab", "widget_6", "line_6"})
            EXPECT_FALSE(widget(name)->isVisible()) << name;

        // The checked switch is clicked off, the user's way back to contouring.
        click(pocket());
        EXPECT_FALSE(dialog->isPocketMode());
        EXPECT_TRUE(widget("widget_Strategy")->isVisible());
        EXPECT_FALSE(widget("widget_StrategyClear")->isVisible());
        EXPECT_TRUE(fold->isVisible());
        EXPECT_TRUE(widget("line_6")->isVisible());
        // Rows and summary exclude each other: expanded shows the rows, folded the summary.
        EXPECT_EQ(widget("widget_6")->isVisible(), !folded);
        EXPECT_EQ(widget("label_tip_tab")->isVisible(), folded);

        // The tab settings were kept through the pocket mode.
        calculate();
        // The apply writes both the flag and the tab settings, so this shows that hiding the
        // section did not reset them.
        EXPECT_FALSE(solid.isShowStrategy2);
        EXPECT_EQ(solid.getTab().getSupportTabs(), 2);
        EXPECT_EQ(solid.getTab().getTabsWidth(), 4.0);
    }
}

TEST_F(Contour3DDialog, AutomaticTabsLaidOutByDistanceKeepTheirLayout)
{
    Tab tab = tabOf(1, 6.0);
    // The opposite of the default "Number". The user cannot change the disabled combo box, so the
    // stored layout has to survive by itself.
    tab.setTabelsLayout(TabLayout(0));
    solid.setTab(tab);
    show(solid);
    auto* layout = form.get<CusComboBox>("comboBox_tab");
    EXPECT_EQ(layout->currentText(), "Distance");
    EXPECT_FALSE(layout->isEnabled());
    // The distance field and its label are shown in place of the count field and its label, which
    // belong to the other layout.
    EXPECT_TRUE(widget("lineEdit_tabs_distance")->isVisible());
    EXPECT_TRUE(widget("label_89")->isVisible());
    EXPECT_FALSE(widget("lineEdit_tabssss")->isVisible());
    EXPECT_FALSE(widget("label_388")->isVisible());
    calculate();
    // Still 0 after the apply: the layout is written back as loaded and not replaced by the
    // default of 1.
    EXPECT_EQ(solid.getTab().getTabsLayout(), 0);
    EXPECT_EQ(solid.getTab().getSupportTabs(), 1);
}

TEST_F(Contour3DDialog, GenerateTwiceLeavesOneSetOnTheContoursOnly)
{
    solid.setTab(tabOf(1, 6.0, 4));
    show(solid);
    // No automatic tabs on loading a 3D contour: they come with Generate.
    EXPECT_TRUE(solid.getSupportList().isEmpty());
    EXPECT_EQ(form.caption(), "Generate");
    click(form.add());
    // Taken between the two clicks, so these ids belong to markers that the second Generate has to
    // remove.
    const QList<support> first = solid.getSupportList();
    click(form.add());
    ASSERT_EQ(solid.getSupportList().size(), 4);
    for (const support& old : first)
        EXPECT_EQ(marker(old), nullptr);
    for (const support& tab : solid.getSupportList()) {
        // The model is among the selected meshes too, but tabs go on the contour list, so each one
        // names the outline.
        EXPECT_EQ(tab.mesh_uuid, outline->uuid);
        ASSERT_NE(marker(tab), nullptr);
    }
    // Four markers on the outline and none on the model: neither a leftover set nor one on the
    // wrong mesh.
    EXPECT_EQ(outline->children.size(), 4u);
    EXPECT_TRUE(model->children.empty());
}

TEST_F(Contour3DDialog, ChoicesThatExcludeASpiralAskFirst)
{
    // The questions are compared in full, so the texts here have to match the dialog's to the
    // letter.
    const QString rampingQuestion =
        "The current layer machining strategy is \"Spiral\". Selecting \"Ramping\" will use the "
        "\"Equal-Interval\" layer machining strategy. Continue with the \"Ramping\" operation?";
    const QString parallelQuestion =
        "The current layer machining strategy is \"Spiral\". Selecting \"Parallel\" will use the "
        "\"Equal-Interval\" layer machining strategy. Continue with the \"Parallel\" operation?";
    auto* spiral = form.get<QRadioButton>("radioButton_spiral");
    auto* ramping = form.get<QCheckBox>("chkSwitch_Ramping");
    // Looked up below the pocket panel, so that a button of the same name in another panel cannot
    // be taken.
    auto* parallel = child<QRadioButton>(widget("widget_StrategyClear"), "radioBtnParallel");
    auto* offset = child<QRadioButton>(widget("widget_StrategyClear"), "radioBtnOffset");
    ASSERT_NE(parallel, nullptr);
    ASSERT_NE(offset, nullptr);
    // Ramping is tried while contouring and parallel clearing in pocket mode, each with both
    // answers. The last case ends with parallel chosen, which the part after the loop relies on.
    const struct
    {
        bool pocket;
        int answer;
        bool chosen;
    } cases[] = {
        {false, QMessageBox::No, false},
        {false, QMessageBox::Yes, true},
        {true, QMessageBox::No, false},
        {true, QMessageBox::Yes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pocket << " " << c.answer);
        solid.isShowStrategy2 = c.pocket;
        Ramping off = solid.getRamping();
        // Ramping is switched off and the pocket strategy set back before each pass; a "Yes" in an
        // earlier pass would otherwise leave the choice already made.
        off.setUseRamping(false);
        solid.setRamping(off);
        solid.setPocketStrategy(PocketStrategy(0));
        show(solid);
        click(spiral);
        ASSERT_TRUE(spiral->isChecked());
        // Boxes from loading or from choosing the spiral are dropped, so the count of one below
        // belongs to the question alone.
        script.boxes.clear();
        // The answer is queued before the click, because the question opens during it and waits
        // for a reply.
        script.answer(c.answer);
        // The two buttons have different types, so one is cast to the common base to give the
        // conditional a single type.
        click(c.pocket ? static_cast<QWidget*>(parallel) : ramping);
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes.front().title, "Tips");
        EXPECT_EQ(script.boxes.front().text, c.pocket ? parallelQuestion : rampingQuestion);
        EXPECT_EQ((c.pocket ? parallel : static_cast<QAbstractButton*>(ramping))->isChecked(),
                  c.chosen);
        // "No" leaves the spiral in place and "Yes" gives it up, so the two buttons end in
        // opposite states.
        EXPECT_EQ(spiral->isChecked(), !c.chosen);
        if (c.chosen) {
            EXPECT_TRUE(form.get<QRadioButton>("radioButton_equal_interval")->isChecked());
        }
        if (c.pocket && !c.chosen) {
            // The radio button had already moved with the click; refusing has to put the clearing
            // back to offset.
            EXPECT_TRUE(offset->isChecked());
        }
    }

    // Ramping off again while the parallel clearing is in use keeps
    // "Spiral" out of reach; without it "Spiral" comes back.
    ASSERT_TRUE(parallel->isChecked());
    script.boxes.clear();
    // On and off again. Switching ramping off would free the spiral, but parallel clearing
    // excludes it as well, so it stays disabled until offset is chosen.
    click(ramping);
    ASSERT_TRUE(ramping->isChecked());
    click(ramping);
    EXPECT_FALSE(spiral->isEnabled());
    click(offset);
    EXPECT_TRUE(spiral->isEnabled());
    // The spiral was not the current strategy here, so neither choice had a reason to ask.
    EXPECT_TRUE(script.boxes.empty());
}

TEST_F(Contour3DDialog, ACollapsedSectionSummarisesTheNextOperation)
{
    solid.setTab(tabOf(2, 4.0));
    show(solid);
    // Folded while the first operation is loaded; the fold state belongs to the dialog and stays
    // for the next one.
    click(form.get<QPushButton>("pushButton_fold_tab"));
    Contour3DPath next;
    next.setType(PathType::Contour3D);
    next.setTab(tabOf(1, 6.0, 5));
    dialog->setPathInfo(&next);
    auto* summary = form.get<QLabel>("label_tip_tab");
    EXPECT_TRUE(summary->isVisible());
    EXPECT_FALSE(widget("widget_6")->isVisible());
    // Loading makes the summary anew, unlike an edit behind a folded section. Automatic mode adds
    // the count, here 5.
    EXPECT_EQ(summary->text(),
              "Mode:Auto | Tab Shape:Triangle | Tab Counts:5 | Tab Width:6.000 | Tab "
              "Thickness:1.500");
}

TEST_F(Contour3DDialog, ClosingAfterAnApplyRestoresTheModelsAndHidesTheOperationsMeshes)
{
    solid.setTab(tabOf(1, 6.0, 4));
    show(solid);
    // A 3D contour gets no automatic tabs on loading, so they are generated here to give the
    // closing something to hide.
    click(form.add());
    ASSERT_EQ(solid.getSupportList().size(), 4);
    // The editing view: models ghosted, the outline and tabs shown.
    EXPECT_FALSE(model->pickable);
    EXPECT_TRUE(outline->visible);
    for (const support& tab : solid.getSupportList())
        EXPECT_TRUE(marker(tab)->visible);
    // Set to the opposite of what closing should leave, so the later check proves that it was
    // switched back.
    app.getScene()->stepSelectAll = false;

    calculate();
    EXPECT_EQ(applies, 1);
    click(form.get<QPushButton>("pushButton_cancel"));
    EXPECT_TRUE(model->pickable);
    EXPECT_FALSE(outline->visible);
    // Ghosting is undone, and yet the model is hidden, because it is one of the operation's
    // selected meshes.
    EXPECT_FALSE(model->visible);
    for (const support& tab : solid.getSupportList())
        EXPECT_FALSE(marker(tab)->visible);
    EXPECT_TRUE(app.getScene()->stepSelectAll);
    // The apply hands back the operation and the close then sends null, in that order and once
    // each.
    EXPECT_EQ(backs, (std::vector<Paths*>{&solid, nullptr}));
}

TEST_F(Contour3DDialog, DissolvingTheTabGroupLetsTheNextCloseRestoreTheScene)
{
    // Puts the outline in a group of its own; a group id of -1 on a mesh means that it is in none.
    const int group = app.getScene()->makeGroup({outline}, -1);
    ASSERT_EQ(outline->groupId, group);
    solid.setSupportGroupId(group);
    // Loaded but never shown: the models are ghosted, nothing to undo yet.
    dialog->setPathInfo(&solid);
    EXPECT_FALSE(model->pickable);
    // Clears the outline's group, and the close that follows must still restore the scene although
    // the dialog was not shown.
    dialog->deleteGroupSupport();
    EXPECT_EQ(outline->groupId, -1);
    dialog->close();
    EXPECT_TRUE(model->pickable);
    EXPECT_FALSE(outline->visible);
}

TEST_F(Contour3DDialog, AnAcceptedApplyNamesAfterTheFirstToolAndMarksTheHandBackUntilQuit)
{
    show(solid);
    child<PathTitleWidget>(dialog.get(), "widget_pathTitle")->setTitle("Rim");
    // A refused apply still commits the panels: the name becomes "[T4]Rim" after the first tool,
    // while the mark and the hand-back do not happen.
    answer = -1;
    calculate();
    EXPECT_FALSE(solid.isReturnedToList);
    EXPECT_TRUE(backs.empty());
    EXPECT_EQ(solid.getPathName(), "[T4]Rim");
    EXPECT_EQ(solid.getType(), PathType::Contour3D);

    answer = 0;
    // Two accepted applies in a row: the dialog stays usable after the first, and each one hands
    // the operation back anew.
    for (int round = 0; round < 2; ++round) {
        calculate();
        EXPECT_TRUE(solid.isReturnedToList);
    }
    EXPECT_EQ(backs, (std::vector<Paths*>{&solid, &solid}));
    click(form.get<QPushButton>("pushButton_cancel"));
    EXPECT_FALSE(solid.isReturnedToList);
    EXPECT_EQ(backs.back(), nullptr);
    // One refused apply and two accepted ones make three.
    EXPECT_EQ(applies, 3);
}

TEST_F(Contour3DDialog, AddingSurvivesALanguageChangeAndEndsWithTheDialog)
{
    solid.setTab(tabOf(2, 4.0));
    show(solid);
    click(form.add());
    // A single click at the middle of the edge proves that the callbacks are in place before the
    // language changes.
    clickEdge(20);
    ASSERT_EQ(solid.getSupportList().size(), 1);
    EXPECT_TRUE(overridden());
    for (const char* name : {"radioButton_none", "radioButton_default", "radioButton_custom"})
        EXPECT_FALSE(form.radio(name)->isEnabled()) << name;
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(dialog.get(), &change);
    EXPECT_EQ(form.caption(), "Exit Add");
    // The caption alone could be right by chance, so the view's own mode is checked as well.
    EXPECT_EQ(app.placementMode, Application::PlacementSupport);
    // Destruction while adding has to end the mode for this dialog too, cursor and callbacks
    // included.
    dialog.reset();
    EXPECT_FALSE(overridden());
    EXPECT_EQ(app.placementMode, Application::PlacementNone);
    EXPECT_TRUE(app.supportPlacementCallbacks.empty());
}

} // namespace
