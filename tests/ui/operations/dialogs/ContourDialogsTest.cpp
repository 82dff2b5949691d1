// The 2D contour and tangential cut dialogs: the tab section's start, its
// automatic and hand-placed tabs through the real facade on a real
// Application (whose placement callbacks stand in for a view click), the
// add-tab mode and its cursor on every way out, a language change and a
// deletion while adding, and the tangential cut written as kind 17.
#include "tests/model/AppDataSandbox.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/operations/panels/PanelTestKit.h"

#include "model/Contour2DPath.h"
#include "model/Contour3DPath.h"
#include "model/TangentialCutPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "render/Application.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "ui/operations/dialogs/Contour2DPathWgt.h"
#include "ui/operations/dialogs/HoldingTabSection.h"
#include "ui/operations/dialogs/TangentialCutPathWgt.h"
#include "ui/operations/panels/PathTitleWidget.h"
#include "widgets/CusComboBox.h"
#include "widgets/UnitDoubleSpinBox.h"
#include "workspace/Interaction.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace panelkit;

Tool* cutter(int number)
{
    auto* tool = new Tool;
    tool->setToolName(QStringLiteral("Flat %1").arg(number));
    tool->setToolNumber(number);
    tool->setFeedrate(1000);
    return tool;
}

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

bool overridden()
{
    return QGuiApplication::overrideCursor() != nullptr;
}

// The dialog's widgets by object name.
struct Form
{
    QWidget* dialog;
    template <typename T> T* get(const char* name) const
    {
        T* found = child<T>(dialog, name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QRadioButton* radio(const char* name) const { return get<QRadioButton>(name); }
    QPushButton* add() const { return get<QPushButton>("pushButton_add_tab"); }
    UnitDoubleSpinBox* box(const char* name) const { return get<UnitDoubleSpinBox>(name); }
    QString caption() const { return add()->text(); }
};

// An Application as the view makes it: the facade's tab calls reach its
// scene and placement callbacks.
class Contour2DDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        resetFacadeState();
        const std::string work = app.getScene()->addCoordinate(
            glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f), "Work");
        app.getScene()->activateCoordinate(work);
        outline = rectangle(0, 0, 40, 30);
        contour.setType(PathType::Contour2D);
        contour.setPathName(QStringLiteral("[T3]Outline"));
        contour.appendTool(cutter(3));
        contour.setSelectedMeshesUuid({outline->uuid});
        ProjectManager::getInstance().setCurPath(&contour);
        QObject::connect(dialog.get(), &BasePathWgt::sigApplyPath, [this](Paths*) {
            ++applies;
            return 0;
        });
    }
    void TearDown() override
    {
        dialog.reset();
        Interaction::getInstance()->exitAddSupportMode();
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        ProjectManager::getInstance().setCurPath(nullptr);
        resetFacadeState();
    }

    Mesh* rectangle(float x, float y, float width, float height)
    {
        const glm::vec3 corners[] = {
            {x, y, 0}, {x + width, y, 0}, {x + width, y + height, 0}, {x, y + height, 0}};
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        for (int i = 0; i < 4; ++i) {
            geometry->position.data.push_back(corners[i]);
            geometry->position.data.push_back(corners[(i + 1) % 4]);
        }
        auto* mesh =
            new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
        mesh->kind = MeshType::Vector2D;
        app.getScene()->addToCoordinate(mesh);
        return mesh;
    }

    // The workspace's part of an accepted click on the outline's lower edge.
    void clickEdge(float x)
    {
        Utility::ClosetSegInfo segment;
        segment.meshId = outline->uuid;
        segment.segStart = glm::vec3(0, 0, 0);
        segment.segEnd = glm::vec3(40, 0, 0);
        segment.closestPoint = glm::vec3(x, 0, 0);
        segment.direction = glm::vec3(1, 0, 0);
        const auto handlers = app.supportPlacementCallbacks;
        for (const auto& handler : handlers)
            handler(x, 0, 0, segment, app.graphicParameters[0], app.graphicParameters[1]);
    }

    Mesh* marker(const support& tab) const { return app.getScene()->getMeshById(tab.idmesh); }

    void show(Paths& operation)
    {
        dialog->setPathInfo(&operation);
        showSettled(dialog.get());
    }

    // Hand placement chosen, adding, with two tabs clicked in.
    void addTwoByHand()
    {
        contour.setTab(tabOf(2, 4.0));
        show(contour);
        click(form.add());
        clickEdge(10);
        clickEdge(30);
        ASSERT_EQ(contour.getSupportList().size(), 2);
    }

    AppDataSandbox sandbox;
    ModalScript script;
    Application app{800, 600};
    Mesh* outline = nullptr;
    Contour2DPath contour;
    std::unique_ptr<Contour2DPathWgt> dialog = std::make_unique<Contour2DPathWgt>();
    Form form{dialog.get()};
    int applies = 0;
};

TEST_F(Contour2DDialog, StartsWithNoTabsAndTheLayoutFixedAtNumber)
{
    EXPECT_EQ(dialog->getPathType(), PathType::Contour2D);
    EXPECT_TRUE(form.radio("radioButton_none")->isChecked());
    EXPECT_EQ(form.get<CusComboBox>("comboBox_tabs_shape")->currentText(), "Triangle");
    EXPECT_EQ(form.box("lineEdit_tabs_distance")->getValue(), 30.0);
    EXPECT_EQ(form.box("lineEdit_tabs_width")->getValue(), 5.0);
    EXPECT_EQ(form.box("lineEdit_tabs_height")->getValue(), 1.0);
    auto* layout = form.get<CusComboBox>("comboBox_tab");
    EXPECT_EQ(layout->currentText(), "Number");
    EXPECT_FALSE(layout->isEnabled());
    showSettled(dialog.get());
    EXPECT_TRUE(form.get<QWidget>("widget_6")->isVisible());
    EXPECT_FALSE(form.get<QLabel>("label_tip_tab")->isVisible());
    EXPECT_EQ(dialog->tabSection().mode(), HoldingTabSection::Mode::None);
    EXPECT_FALSE(form.add()->isVisible());
}

TEST_F(Contour2DDialog, NamesAndForeignOperations)
{
    show(contour);
    EXPECT_EQ(child<PathTitleWidget>(dialog.get(), "widget_pathTitle")->getTitle(), "Outline");
    Contour3DPath solid;
    solid.setType(PathType::Contour3D);
    solid.setPathName(QStringLiteral("[T1]Rim"));
    dialog->setPathInfo(&solid);
    EXPECT_EQ(dialog->getPathInfo(), &contour);
    EXPECT_EQ(child<PathTitleWidget>(dialog.get(), "widget_pathTitle")->getTitle(), "Outline");
}

TEST_F(Contour2DDialog, AutomaticTabsArePlacedOnLoadHiddenUntilShownAndGeneratedOnce)
{
    contour.setTab(tabOf(1, 6.0, 4));
    dialog->setPathInfo(&contour);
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
    click(form.add());
    click(form.add());
    ASSERT_EQ(contour.getSupportList().size(), 4);
    for (const support& old : first)
        EXPECT_EQ(marker(old), nullptr);
    EXPECT_EQ(outline->children.size(), 4u);

    // A width change waits for the next Generate.
    typeInto(form.box("lineEdit_tabs_width"), "8");
    EXPECT_EQ(contour.getSupportList().first().length, 6.0f);
    click(form.add());
    EXPECT_EQ(contour.getSupportList().first().length, 8.0f);
}

TEST_F(Contour2DDialog, AddingHoldsTheCursorAndEveryWayOutGivesItBack)
{
    enum Way { ExitAdd, Calculate, Close };
    for (Way way : {ExitAdd, Calculate, Close}) {
        SCOPED_TRACE(way);
        addTwoByHand();
        EXPECT_EQ(form.caption(), "Exit Add");
        EXPECT_EQ(dialog->tabSection().mode(), HoldingTabSection::Mode::Adding);
        EXPECT_EQ(app.placementMode, Application::PlacementSupport);
        EXPECT_TRUE(overridden());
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
        EXPECT_TRUE(app.supportPlacementCallbacks.empty());
        EXPECT_EQ(form.caption(), "Add");
        for (const char* name : {"radioButton_none", "radioButton_default", "radioButton_custom"})
            EXPECT_TRUE(form.radio(name)->isEnabled()) << name;
        EXPECT_EQ(contour.getSupportList().size(), 2);
        Interaction::getInstance()->clearSupportFromMeshes(&contour);
        contour.setSupportList({});
    }
    EXPECT_EQ(applies, 1);
    EXPECT_EQ(contour.getTab().getSupportTabs(), 2);
}

TEST_F(Contour2DDialog, AWidthChangeRebuildsHandPlacedTabsAtOnceAnEmptiedOneNothing)
{
    addTwoByHand();
    typeInto(form.box("lineEdit_tabs_width"), "7");
    for (const support& tab : contour.getSupportList())
        EXPECT_EQ(tab.length, 7.0f);
    // Adding goes on with the new size.
    clickEdge(20);
    ASSERT_EQ(contour.getSupportList().size(), 3);
    EXPECT_EQ(contour.getSupportList().last().length, 7.0f);

    auto* edit = form.box("lineEdit_tabs_width")->findChild<QLineEdit*>();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const support& tab : contour.getSupportList())
        EXPECT_EQ(tab.length, 7.0f);
}

TEST_F(Contour2DDialog, ALanguageChangeWhileAddingKeepsExitAdd)
{
    addTwoByHand();
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(dialog.get(), &change);
    EXPECT_EQ(form.caption(), "Exit Add");
    EXPECT_EQ(dialog->tabSection().mode(), HoldingTabSection::Mode::Adding);
    click(form.add());
    EXPECT_EQ(form.caption(), "Add");
    EXPECT_FALSE(overridden());
}

TEST_F(Contour2DDialog, DestroyedWhileAddingRestoresTheCursorAndLeavesTheMode)
{
    addTwoByHand();
    dialog.reset();
    EXPECT_FALSE(overridden());
    EXPECT_EQ(app.placementMode, Application::PlacementNone);
    EXPECT_TRUE(app.supportPlacementCallbacks.empty());
    EXPECT_EQ(contour.getSupportList().size(), 2);
}

TEST_F(Contour2DDialog, ApplyWithNoTabRemovesEveryTabAndStoresModeZero)
{
    addTwoByHand();
    click(form.add());
    const QList<support> placed = contour.getSupportList();
    click(form.radio("radioButton_none"));
    click(form.get<QPushButton>("btnMainCalculate"));
    EXPECT_EQ(applies, 1);
    EXPECT_EQ(contour.getTab().getSupportTabs(), 0);
    EXPECT_TRUE(contour.getSupportList().isEmpty());
    for (const support& tab : placed)
        EXPECT_EQ(marker(tab), nullptr);
    EXPECT_EQ(contour.getPathName(), "[T3]Outline");
    EXPECT_EQ(contour.getType(), PathType::Contour2D);
}

TEST_F(Contour2DDialog, StoredWidthsLoadBySixDigitsThenThreeDecimals)
{
    for (const auto& c : {std::make_pair(2, 1234.568), std::make_pair(1, 1234.570)}) {
        SCOPED_TRACE(c.first);
        contour.setTab(tabOf(c.first, 1234.5678));
        contour.setSupportList({});
        dialog->setPathInfo(&contour);
        EXPECT_DOUBLE_EQ(form.box("lineEdit_tabs_width")->getValue(), c.second);
        EXPECT_EQ(form.box("lineEdit_tabs_width")->text(), QString::number(c.second, 'f', 3));
    }
}

TEST_F(Contour2DDialog, TheCustomSummaryIsFrozenUntilFoldedAgain)
{
    contour.setTab(tabOf(2, 4.0));
    show(contour);
    auto* fold = form.get<QPushButton>("pushButton_fold_tab");
    auto* summary = form.get<QLabel>("label_tip_tab");
    click(fold);
    EXPECT_TRUE(summary->isVisible());
    EXPECT_FALSE(form.get<QWidget>("widget_6")->isVisible());
    const QString frozen =
        "Mode:Custom | Tab Shape:Triangle | Tab Width:4.000 | Tab Thickness:1.500";
    EXPECT_EQ(summary->text(), frozen);
    form.box("lineEdit_tabs_width")->setText("9");
    EXPECT_EQ(summary->text(), frozen);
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
    void SetUp() override { resetFacadeState(); }
    void TearDown() override { resetFacadeState(); }

    AppDataSandbox sandbox;
    ModalScript script;
    TangentialCutPathWgt dialog;
    Form form{&dialog};
};

TEST_F(TangentialDialog, ATangentialOperationStaysKind17WithItsValuesWritten)
{
    EXPECT_EQ(dialog.getPathType(), PathType::TangentialCut);
    TangentialCutPath cut;
    cut.setType(PathType::TangentialCut);
    cut.setPathName(QStringLiteral("[T2]Knife"));
    cut.appendTool(cutter(2));
    cut.setTab(tabOf(2, 4.0));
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
    typeInto(form.box("lineEdit_tabs_width"), "6");
    // "-" is refused in the tab width, thickness and count.
    for (const char* name : {"lineEdit_tabs_width", "lineEdit_tabs_height", "lineEdit_nums"})
        EXPECT_FALSE(form.box(name)->getAllowNegative()) << name;
    auto* edit = form.box("lineEdit_tabs_width")->findChild<QLineEdit*>();
    edit->setFocus();
    edit->home(false);
    QTest::keyClick(edit, Qt::Key_Minus);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(form.box("lineEdit_tabs_width")->getValue(), 6.0);

    click(form.get<QPushButton>("btnMainCalculate"));
    EXPECT_EQ(applies, 1);
    EXPECT_EQ(cut.getType(), PathType::TangentialCut);
    EXPECT_EQ(cut.getPathName(), "[T2]Knife");
    EXPECT_EQ(cut.getTab().getSupportTabs(), 2);
    EXPECT_EQ(cut.getTab().getTabsWidth(), 6.0);
    EXPECT_EQ(cut.getPositionOffset(), 0.25);
}

TEST_F(TangentialDialog, A2DContourIsNotItsOperation)
{
    Contour2DPath contour;
    contour.setType(PathType::Contour2D);
    dialog.setPathInfo(&contour);
    EXPECT_NE(dialog.getPathInfo(), &contour);
}

} // namespace
