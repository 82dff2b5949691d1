// The drill dialogs on a headless workspace with the real facade: their
// kind titles and retract panels; the 3D dialog's end depth from the faces
// picked on the operation's models (its models replacing the selection,
// the faces counted once, depths in the active coordinate system, C-locale
// text for the depth field); the 2D dialog's toolpath marked shown on every
// apply; and face picking back to whole models on every way out of the 3D
// dialog.
#include "tests/model/AppDataSandbox.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/HeadlessWorkspace.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/ui/operations/dialogs/DialogFacade.h"
#include "tests/ui/operations/dialogs/FaceModelKit.h"
#include "tests/ui/operations/panels/PanelTestKit.h"

#include "model/Drill2DPath.h"
#include "model/Drill3DPath.h"
#include "model/Tool.h"
#include "ui/operations/dialogs/ChosenFaceBoxes.h"
#include "ui/operations/dialogs/Drill2DPathWgt.h"
#include "ui/operations/dialogs/Drill3DPathWgt.h"
#include "ui/operations/panels/PathDepthWidget.h"
#include "ui/operations/panels/PathRetractStrategyWidget.h"
#include "ui/operations/panels/PathTitleWidget.h"
#include "workspace/Interaction.h"

#include <QApplication>
#include <QJsonDocument>
#include <QRadioButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace panelkit;
using facemodels::Face;
using facemodels::isSelected;

Tool* drillBit(int number)
{
    auto* tool = new Tool;
    tool->setToolName(QStringLiteral("Drill %1").arg(number));
    tool->setToolNumber(number);
    tool->setFeedrate(1000);
    return tool;
}

// What a depth field holds: "-" or its value with six significant digits
// (the field keeps three decimals).
QString shown(const PathDepthWidget* panel, const char* name)
{
    const UnitDoubleSpinBox* box = field(panel, name);
    return box->isNotSet() ? QStringLiteral("-") : QString::number(box->getValue(), 'g', 6);
}

class DrillDialogs : public testing::Test
{
protected:
    void SetUp() override
    {
        for (BasePathWgt* dialog :
             {static_cast<BasePathWgt*>(&flat), static_cast<BasePathWgt*>(&solid)})
            QObject::connect(dialog, &BasePathWgt::sigApplyPath, [this](Paths*) {
                ++applies;
                return answer;
            });
    }

    Scene& scene() { return *workspace.mainScene; }

    // A 3D drill on `models` with end depth 7 and one cutter.
    void prepare3D(const std::vector<std::string>& models)
    {
        drill3D.setType(PathType::Drill3D);
        drill3D.setPathName(QStringLiteral("[T1]Holes"));
        drill3D.getDepth()->setEndDepth(7.0);
        drill3D.setSelectedMeshesUuid(models);
        drill3D.appendTool(drillBit(1));
    }

    QString endShown() { return shown(solid.depthPanel(), "lineEditEndDepth"); }

    AppDataSandbox sandbox; // no kind defaults
    HeadlessWorkspace workspace;
    FreshFacadeState facadeState; // ahead of the dialogs handed the facade
    ModalScript script;
    Drill2DPath drill2D;
    Drill3DPath drill3D;
    Drill2DPathWgt flat;
    Drill3DPathWgt solid{dialogFacade()};
    int applies = 0;
    int answer = 0;
};

TEST_F(DrillDialogs, KindTitlesPanelsAndKinds)
{
    EXPECT_EQ(flat.titlePanel()->getTitle(), "2D Drilling");
    EXPECT_EQ(solid.titlePanel()->getTitle(), "3D Drilling");
    EXPECT_EQ(flat.getPathType(), PathType::Drill2D);
    EXPECT_EQ(solid.getPathType(), PathType::Drill3D);
    for (BasePathWgt* dialog :
         {static_cast<BasePathWgt*>(&flat), static_cast<BasePathWgt*>(&solid)}) {
        EXPECT_NE(child<PathRetractStrategyWidget>(dialog, "widget_RetractStrategy"), nullptr);
        EXPECT_NE(child<QPushButton>(dialog, "pushButton_cancel"), nullptr);
        EXPECT_EQ(dialog->strategyPanel(), nullptr);
    }

    // Each loads only its own class.
    flat.setPathInfo(&drill3D);
    solid.setPathInfo(&drill2D);
    EXPECT_EQ(flat.getPathInfo(), nullptr);
    EXPECT_EQ(solid.getPathInfo(), nullptr);
}

// The text has six significant digits in C-locale form, which the depth
// field reads whatever the user's locale.
TEST_F(DrillDialogs, EndDepthIsTheNegatedLowestFaceHeight)
{
    const struct
    {
        float lowest;
        const char* text;
        const char* field;
    } cases[] = {{-12.5f, "12.5", "12.5"}, {-3.1234567f, "3.12346", "3.123"}, {2.0f, "-2", "-2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const glm::AABB box(glm::vec3(0.0f, 0.0f, c.lowest), glm::vec3(1.0f, 1.0f, 20.0f));
        EXPECT_EQ(faceDepthText({box}, false, "-"), c.text);

        const std::string uuid = std::string("model-") + c.text;
        Mesh* model = facemodels::stepModel(scene(), uuid, {{3, c.lowest, c.lowest + 4.0f}});
        model->pickedFace = 3;
        Drill3DPath drill;
        drill.setType(PathType::Drill3D);
        drill.getDepth()->setEndDepth(7.0);
        drill.setSelectedMeshesUuid({uuid});
        solid.setPathInfo(&drill);
        EXPECT_EQ(endShown(), c.field);
        solid.setPathInfo(nullptr);
    }
    EXPECT_TRUE(faceDepthText({}, false, "-").isEmpty());
}

TEST_F(DrillDialogs, BottomsAgreeingGiveOneDepthDifferingOnesTheMark)
{
    Mesh* even = facemodels::stepModel(scene(), "even", {{1, -6.0f, 0.0f}, {2, -6.0f, -2.0f}});
    even->selectedFaces = {1, 2};
    Mesh* uneven = facemodels::stepModel(scene(), "uneven", {{1, -6.0f, 0.0f}, {2, -9.0f, 0.0f}});
    uneven->selectedFaces = {1, 2};

    prepare3D({"even"});
    solid.setPathInfo(&drill3D);
    EXPECT_EQ(endShown(), "6");

    Drill3DPath apart;
    apart.setType(PathType::Drill3D);
    apart.setPathName(QStringLiteral("[T1]Apart"));
    apart.appendTool(drillBit(1));
    apart.setSelectedMeshesUuid({"uneven"});
    solid.setPathInfo(&apart);
    EXPECT_EQ(endShown(), "-");
    showSettled(&solid);
    click(child<QPushButton>(&solid, "btnMainCalculate"));
    EXPECT_EQ(applies, 1);
    EXPECT_EQ(apart.getDepth()->getEndDepth(), Interaction::kDifferentDepths);
}

TEST_F(DrillDialogs, FacesAreTheSelectedAndThePickedOnesAboveZeroEachOnce)
{
    // Faces 0 and -3 carry triangles too: were they taken, their bottoms
    // would disagree with face 4's.
    Mesh* model = facemodels::stepModel(
        scene(), "faces",
        {{0, -20.0f, 0.0f}, {-3, -30.0f, 0.0f}, {4, -5.0f, 0.0f}, {6, -5.0f, -1.0f}});
    model->selectedFaces = {0, -3, 4};
    model->pickedFace = 4;
    Drill3DPath drill;
    drill.setSelectedMeshesUuid({"faces"});
    EXPECT_EQ(chosenFaceBoxes(dialogFacade(), drill).size(), 1u);

    model->pickedFace = 6;
    EXPECT_EQ(chosenFaceBoxes(dialogFacade(), drill).size(), 2u);
    model->pickedFace = -1;
    model->selectedFaces = {};
    EXPECT_TRUE(chosenFaceBoxes(dialogFacade(), drill).empty());

    model->selectedFaces = {4};
    model->pickedFace = 4;
    prepare3D({"faces"});
    solid.setPathInfo(&drill3D);
    EXPECT_EQ(endShown(), "5");
}

TEST_F(DrillDialogs, TheModelsReplaceTheSelectionHiddenAndDeletedOnesClearIt)
{
    Mesh* other = facemodels::stepModel(scene(), "other", {{1, -1.0f, 0.0f}});
    Mesh* hidden = facemodels::stepModel(scene(), "hidden", {{1, -9.0f, 0.0f}});
    Mesh* shownModel = facemodels::stepModel(scene(), "shown", {{1, -4.0f, 0.0f}});
    hidden->pickedFace = 1;
    hidden->show(false);
    shownModel->pickedFace = 1;

    scene().selectMesh(other, true);
    prepare3D({"hidden", "gone"});
    solid.setPathInfo(&drill3D);
    EXPECT_TRUE(scene().selectedMeshes.empty());
    EXPECT_EQ(endShown(), "7"); // as loaded from the operation

    scene().selectMesh(other, true);
    Drill3DPath visible;
    visible.setType(PathType::Drill3D);
    visible.setSelectedMeshesUuid({"gone", "shown", "hidden"});
    solid.setPathInfo(&visible);
    EXPECT_EQ(scene().selectedMeshes, std::vector<Mesh*>{shownModel});
    EXPECT_FALSE(isSelected(scene(), other));
    EXPECT_EQ(shownModel->pickedFace, 1); // selecting keeps the picked face
    EXPECT_EQ(endShown(), "4");
}

// The depth is measured in the active coordinate system, as the
// computation measures it, whatever system the model sits in.
TEST_F(DrillDialogs, DepthsAreMeasuredInTheActiveCoordinateSystem)
{
    const std::string raised = scene().addCoordinate(
        glm::vec3(0.0f, 0.0f, 10.0f), glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f), "");
    ASSERT_TRUE(scene().activateCoordinate(raised));
    Mesh* model = facemodels::stepModel(scene(), "raised", {{2, -12.5f, 0.0f}});
    model->pickedFace = 2;
    prepare3D({"raised"});
    solid.setPathInfo(&drill3D);
    EXPECT_EQ(endShown(), "12.5");
}

// The kind's defaults are the operation last saved as such: they fill the
// panels of a new dialog (the retract panel too), but their models belong
// to that other operation and stay as they are.
TEST_F(DrillDialogs, TheKindsDefaultsFillThePanelsAndTouchNoModel)
{
    Mesh* saved = facemodels::stepModel(scene(), "saved", {{1, -9.0f, 0.0f}});
    saved->pickedFace = 1;
    Mesh* other = facemodels::stepModel(scene(), "other", {{1, -1.0f, 0.0f}});
    scene().selectMesh(other, true);

    Drill3DPath solidDefaults;
    solidDefaults.setType(PathType::Drill3D);
    solidDefaults.setPathName(QStringLiteral("[T1]Saved"));
    solidDefaults.getDepth()->setEndDepth(3.0);
    solidDefaults.setSelectedMeshesUuid({"saved"});
    sandbox.writeFile("PrjPathConfig/Drill3DPath.json",
                      QJsonDocument(solidDefaults.toJson()).toJson());
    Drill2DPath flatDefaults;
    flatDefaults.setType(PathType::Drill2D);
    flatDefaults.setRetractPosition(RetractPosition(1));
    flatDefaults.setRetractZ(4.0);
    sandbox.writeFile("PrjPathConfig/Drill2DPath.json",
                      QJsonDocument(flatDefaults.toJson()).toJson());

    Drill3DPathWgt freshSolid(dialogFacade());
    ASSERT_NE(freshSolid.getPathInfo(), nullptr);
    EXPECT_EQ(freshSolid.titlePanel()->getTitle(), "Saved");
    EXPECT_EQ(shown(freshSolid.depthPanel(), "lineEditEndDepth"), "3");
    EXPECT_EQ(scene().selectedMeshes, std::vector<Mesh*>{other});
    EXPECT_EQ(saved->pickedFace, 1);

    Drill2DPathWgt freshFlat;
    ASSERT_NE(freshFlat.getPathInfo(), nullptr);
    EXPECT_TRUE(child<QRadioButton>(freshFlat.retractPanel(), "radioButton_fixedZ")->isChecked());
    EXPECT_DOUBLE_EQ(field(freshFlat.retractPanel(), "lineEdit_fixedZ")->getValue(), 4.0);
}

TEST_F(DrillDialogs, The2DDrillIsMarkedShownOnEveryApplyThe3DDrillNever)
{
    drill2D.setType(PathType::Drill2D);
    drill2D.setPathName(QStringLiteral("[T1]Holes"));
    drill2D.appendTool(drillBit(1));
    drill2D.setRetractPosition(RetractPosition(1));
    drill2D.setRetractZ(4.0);
    flat.setPathInfo(&drill2D);
    prepare3D({});
    solid.setPathInfo(&drill3D);
    showSettled(&flat);
    showSettled(&solid);

    int backs = 0;
    for (BasePathWgt* dialog :
         {static_cast<BasePathWgt*>(&flat), static_cast<BasePathWgt*>(&solid)})
        QObject::connect(dialog, &BasePathWgt::sigBackToPathList, [&backs](Paths* p) {
            if (p)
                ++backs;
        });
    answer = 1; // the page refuses
    drill2D.setShowState(false);
    drill3D.setShowState(false);
    click(child<QPushButton>(&flat, "btnMainCalculate"));
    click(child<QPushButton>(&solid, "btnMainCalculate"));
    EXPECT_EQ(applies, 2);
    EXPECT_EQ(backs, 0);
    EXPECT_TRUE(drill2D.getShowState());
    EXPECT_FALSE(drill3D.getShowState());
    EXPECT_EQ(drill2D.getRetractPosition(), RetractPosition(1));
    EXPECT_DOUBLE_EQ(drill2D.getRetractZ(), 4.0);
    EXPECT_EQ(drill2D.getPathName(), "[T1]Holes");

    answer = 0;
    click(child<QPushButton>(&flat, "btnMainCalculate"));
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(flat.isVisible()); // applying never leaves
}

TEST_F(DrillDialogs, EveryWayOutOfThe3DDialogLeavesWholeModelPicking)
{
    prepare3D({});
    solid.setPathInfo(&drill3D);
    const std::vector<std::pair<const char*, std::function<void()>>> exits = {
        {"Close", [this] { click(child<QPushButton>(&solid, "pushButton_cancel")); }},
        // Taken by the Close button's shortcut, which clicks it a moment later.
        {"Escape",
         [this] {
             QApplication::setActiveWindow(&solid);
             QTest::keyClick(child<QPushButton>(&solid, "btnMainCalculate"), Qt::Key_Escape);
         }},
        {"back", [this] { click(child<QPushButton>(solid.titlePanel(), "btnImgReturn")); }},
        {"Quit", [this] { solid.Quit(); }},
        {"window close", [this] { solid.close(); }},
    };
    for (const auto& [name, leave] : exits) {
        SCOPED_TRACE(name);
        showSettled(&solid);
        scene().stepSelectAll = false;
        leave();
        ASSERT_TRUE(testwait::pumpUntil("the leave", [this] { return solid.isHidden(); }));
        EXPECT_TRUE(scene().stepSelectAll);
    }

    // The 2D dialog leaves picking as it is.
    drill2D.setType(PathType::Drill2D);
    flat.setPathInfo(&drill2D);
    showSettled(&flat);
    scene().stepSelectAll = false;
    click(child<QPushButton>(&flat, "pushButton_cancel"));
    EXPECT_FALSE(scene().stepSelectAll);
}

// Every text of the dialogs' own buttons in another language.
class GermanButtons : public QTranslator
{
public:
    QString translate(const char*, const char* source, const char*, int) const override
    {
        const QString text = QString::fromUtf8(source);
        if (text == "Calculate")
            return QStringLiteral("Berechnen");
        if (text == "Close")
            return QStringLiteral("Schließen");
        return QString();
    }
    bool isEmpty() const override { return false; }
};

TEST_F(DrillDialogs, BothRetranslateTheTitleKeepsTheName)
{
    drill2D.setType(PathType::Drill2D);
    drill2D.setPathName(QStringLiteral("[T1]Holes"));
    flat.setPathInfo(&drill2D);
    GermanButtons german;
    QCoreApplication::installTranslator(&german);
    QCoreApplication::processEvents();
    for (BasePathWgt* dialog :
         {static_cast<BasePathWgt*>(&flat), static_cast<BasePathWgt*>(&solid)}) {
        EXPECT_EQ(child<QPushButton>(dialog, "btnMainCalculate")->text(), "Berechnen");
        EXPECT_EQ(child<QPushButton>(dialog, "pushButton_cancel")->text(), "Schließen");
    }
    EXPECT_EQ(flat.titlePanel()->getTitle(), "Holes");
    QCoreApplication::removeTranslator(&german);
}

} // namespace
