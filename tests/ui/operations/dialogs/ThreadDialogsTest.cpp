// The thread dialogs on a headless workspace with the real facade: their
// kind titles and panels; the 3D dialog's start and end depths from the
// tops and bottoms of the faces picked on the operation's models, decided
// apart; what a refused tool commit leaves (the 2D depths, nothing of the
// 3D operation); direction 2 after every apply; the cutter's thread values
// in the 3D operation only; the thread panel's summary from the cutter
// shown; texts kept after a language change; and face picking back to
// whole models on every way out of the 3D dialog.
#include "tests/model/AppDataSandbox.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/HeadlessWorkspace.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/ui/operations/dialogs/DialogFacade.h"
#include "tests/ui/operations/dialogs/FaceModelKit.h"
#include "tests/ui/operations/panels/PanelTestKit.h"

#include "model/Thread2DPath.h"
#include "model/Thread3DPath.h"
#include "model/Tool.h"
#include "ui/operations/dialogs/ChosenFaceBoxes.h"
#include "ui/operations/dialogs/Thread2DPathWgt.h"
#include "ui/operations/dialogs/Thread3DPathWgt.h"
#include "ui/operations/panels/PathDepthWidget.h"
#include "ui/operations/panels/PathThreadTypeWidget.h"
#include "ui/operations/panels/PathTitleWidget.h"
#include "ui/operations/panels/PathToolWidget.h"
#include "workspace/Interaction.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace panelkit;

// A thread mill: M8 x 1.25, 60 degrees, for a 6.8 mm pilot hole.
Tool* threadMill(int number)
{
    auto* tool = new Tool;
    tool->setToolName(QStringLiteral("Thread %1").arg(number));
    tool->setToolNumber(number);
    tool->setFeedrate(1000);
    // Differs from the feedrate of 1000 because the 3D apply stores the plunge feedrate as hangJu,
    // and the test must tell which of the two arrived.
    tool->setPlungeFeedrate(300);
    tool->setThreadSpecification(8.0);
    tool->setPitch(1.25);
    tool->setThreadAngle(55.0);
    tool->setDrillDiameter(6.8);
    return tool;
}

QString shown(const PathDepthWidget* panel, const char* name)
{
    // A box without a value reads "-", which is how a depth that differs between faces appears.
    // Otherwise up to six significant digits are given, so 5.0 reads "5".
    const UnitDoubleSpinBox* box = field(panel, name);
    return box->isNotSet() ? QStringLiteral("-") : QString::number(box->getValue(), 'g', 6);
}

// The thread values a 2D apply must leave as they are.
void markThreadValues(ThreadBasePath& thread)
{
    // None of these equals the matching value of threadMill, so a single field copied from the
    // cutter is enough to fail the 2D checks.
    thread.luoJu = 0.5;
    thread.hangJu = 11.0;
    thread.jiaJiao = 29.0;
    thread.threadDiameter = 3.0;
    thread.holeScrew = 2.5;
}

class ThreadDialogs : public testing::Test
{
protected:
    void SetUp() override
    {
        for (BasePathWgt* dialog : dialogs())
            QObject::connect(dialog, &BasePathWgt::sigApplyPath, [this](Paths*) {
                ++applies;
                // Read through the fixture at each emit, so a test can change the page's answer
                // between two applies.
                return answer;
            });
    }

    std::vector<BasePathWgt*> dialogs() { return {&flat, &solid}; }
    Scene& scene() { return *workspace.mainScene; }

    // Brings an operation to a known state: depths 1 and 7, which the tests expect back when no
    // face decides them, direction 0, which differs from the 2 an apply stores, and one cutter. It
    // appends the cutter, so call it once per operation.
    template <class Thread>
    void prepare(Thread& thread, PathType kind, const std::vector<std::string>& models = {})
    {
        thread.setType(kind);
        thread.setPathName(QStringLiteral("[T2]Thread"));
        thread.getDepth()->setStartDepth(1.0);
        thread.getDepth()->setEndDepth(7.0);
        thread.setSelectedMeshesUuid(models);
        thread.setDirection(Direction(0));
        thread.appendTool(threadMill(2));
    }

    QString startShown() { return shown(solid.depthPanel(), "lineEditStartDepth"); }
    QString endShown() { return shown(solid.depthPanel(), "lineEditEndDepth"); }

    AppDataSandbox sandbox; // no kind defaults
    HeadlessWorkspace workspace;
    FreshFacadeState facadeState; // ahead of the dialogs handed the facade
    ModalScript script;
    // Declared ahead of the dialogs, so the operations are destroyed after the dialogs that were
    // given pointers to them.
    Thread2DPath thread2D;
    Thread3DPath thread3D;
    Thread2DPathWgt flat;
    Thread3DPathWgt solid{dialogFacade()};
    int applies = 0;
    int answer = 0;
};

TEST_F(ThreadDialogs, KindTitlesPanelsAndKinds)
{
    EXPECT_EQ(flat.titlePanel()->getTitle(), "2D Thread");
    EXPECT_EQ(solid.titlePanel()->getTitle(), "3D Thread");
    EXPECT_EQ(flat.getPathType(), PathType::Thread2D);
    EXPECT_EQ(solid.getPathType(), PathType::Thread3D);
    // The Close button has a different object name in each dialog; a lookup with the other's name
    // finds nothing.
    EXPECT_NE(child<QPushButton>(&flat, "pushButton_cancel"), nullptr);
    EXPECT_NE(child<QPushButton>(&solid, "pushButton_cancel_2"), nullptr);
    for (BasePathWgt* dialog : dialogs()) {
        EXPECT_NE(child<PathThreadTypeWidget>(dialog, "widget_ThreadType"), nullptr);
        EXPECT_NE(dialog->strategyPanel(), nullptr);
    }
    // The operations are crossed over on purpose: each dialog turns down the other's and is left
    // with none.
    flat.setPathInfo(&thread3D);
    solid.setPathInfo(&thread2D);
    EXPECT_EQ(flat.getPathInfo(), nullptr);
    EXPECT_EQ(solid.getPathInfo(), nullptr);
}

TEST_F(ThreadDialogs, StartDepthFromTheTopsEndDepthFromTheBottoms)
{
    // Depths count downwards from Z 0, so the top at -5 gives "5" and the bottom at -20 gives
    // "20". The flag chooses between top and bottom.
    const glm::AABB wall(glm::vec3(0.0f, 0.0f, -20.0f), glm::vec3(1.0f, 1.0f, -5.0f));
    EXPECT_EQ(faceDepthText({wall}, true, "-"), "5");
    EXPECT_EQ(faceDepthText({wall}, false, "-"), "20");

    // A face is given as its id, bottom and top. The model's name is also the id by which the
    // operation refers to it, and the depths from face 4 replace the stored 1 and 7.
    Mesh* model = facemodels::stepModel(scene(), "bore", {{4, -20.0f, -5.0f}});
    model->pickedFace = 4;
    prepare(thread3D, PathType::Thread3D, {"bore"});
    solid.setPathInfo(&thread3D);
    EXPECT_EQ(startShown(), "5");
    EXPECT_EQ(endShown(), "20");
    EXPECT_EQ(scene().selectedMeshes, std::vector<Mesh*>{model});
}

TEST_F(ThreadDialogs, TopsAndBottomsAreDecidedApart)
{
    // A depth is shown only if all the chosen faces agree on it. In the first case both tops are
    // -5, giving "5", while the bottoms -20 and -12 differ and give "-"; the second case is the
    // reverse.
    const struct
    {
        const char* name;
        std::vector<facemodels::Face> faces;
        const char* start;
        const char* end;
    } cases[] = {
        {"same top", {{1, -20.0f, -5.0f}, {2, -12.0f, -5.0f}}, "5", "-"},
        {"same bottom", {{1, -20.0f, -5.0f}, {2, -20.0f, -2.0f}}, "-", "20"},
        {"both", {{1, -20.0f, -5.0f}, {2, -20.0f, -5.0f}}, "5", "20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh* model = facemodels::stepModel(scene(), c.name, c.faces);
        // Here the faces come from the selectedFaces set, while the previous test used the single
        // pickedFace; the dialog takes its depths from either.
        model->selectedFaces = {1, 2};
        Thread3DPath thread;
        prepare(thread, PathType::Thread3D, {c.name});
        solid.setPathInfo(&thread);
        EXPECT_EQ(startShown(), c.start);
        EXPECT_EQ(endShown(), c.end);
        showSettled(&solid);
        click(child<QPushButton>(&solid, "btnMainCalculate"));
        // A depth left at "-" is stored as this marker. Comparing two booleans checks both
        // directions: the marker is there when the box is undecided and absent when it shows a
        // number.
        const double marked = Interaction::kDifferentDepths;
        EXPECT_EQ(thread.getDepth()->getStartDepth() == marked, std::string(c.start) == "-");
        EXPECT_EQ(thread.getDepth()->getEndDepth() == marked, std::string(c.end) == "-");
        // The operation ends with this round of the loop, so the dialog must let go of it first.
        solid.setPathInfo(nullptr);
    }
    // An undecided depth does not stop an apply; all three cases reach the page.
    EXPECT_EQ(applies, 3);
}

TEST_F(ThreadDialogs, NoFaceBoxKeepsBothStoredDepths)
{
    // Three ways to end up without a face box are covered together: a picked face on a hidden
    // model, a visible model with nothing picked, and an id that matches no model.
    Mesh* hidden = facemodels::stepModel(scene(), "hidden", {{1, -20.0f, -5.0f}});
    hidden->pickedFace = 1;
    hidden->show(false);
    facemodels::stepModel(scene(), "bare", {{1, -20.0f, -5.0f}}); // nothing picked
    prepare(thread3D, PathType::Thread3D, {"hidden", "bare", "gone"});
    solid.setPathInfo(&thread3D);
    EXPECT_EQ(startShown(), "1");
    EXPECT_EQ(endShown(), "7");
}

// Without a cutter the commit refuses: the 2D thread has already stored its
// depths, the 3D thread nothing.
TEST_F(ThreadDialogs, ARefusedCommitKeepsThe2DDepthsOnly)
{
    // Set up by hand because prepare would add a cutter, and the refusal depends on there being
    // none.
    thread2D.setType(PathType::Thread2D);
    thread2D.setPathName(QStringLiteral("[T2]Thread"));
    thread3D.setType(PathType::Thread3D);
    thread3D.setPathName(QStringLiteral("[T2]Thread"));
    flat.setPathInfo(&thread2D);
    solid.setPathInfo(&thread3D);
    // Taken after the load, so only what the refused apply does can make a difference.
    const QJsonObject solidBefore = thread3D.toJson();
    for (BasePathWgt* dialog : dialogs()) {
        showSettled(dialog);
        // The text is formatted by the locale so that the box can read it back: with a decimal
        // comma it has to be "1,5".
        typeInto(field(dialog->depthPanel(), "lineEditStartDepth"), QLocale().toString(1.5));
        typeInto(field(dialog->depthPanel(), "lineEditEndDepth"), QLocale().toString(9.5));
        click(child<QPushButton>(dialog, "btnMainCalculate"));
    }
    ASSERT_EQ(script.boxes.size(), 2u);
    for (const auto& box : script.boxes)
        EXPECT_EQ(box.text, "Please select a tool before generating the toolpath.");
    EXPECT_EQ(applies, 0);
    EXPECT_DOUBLE_EQ(thread2D.getDepth()->getStartDepth(), 1.5);
    EXPECT_DOUBLE_EQ(thread2D.getDepth()->getEndDepth(), 9.5);
    EXPECT_EQ(thread2D.getPathName(), "[T2]Thread");
    // The typed 1.5 and 9.5 must not have reached the operation; comparing the whole JSON also
    // covers its name and thread values.
    EXPECT_EQ(thread3D.toJson(), solidBefore);
}

TEST_F(ThreadDialogs, EveryApplyCutsInDirectionTwo)
{
    prepare(thread2D, PathType::Thread2D);
    prepare(thread3D, PathType::Thread3D);
    flat.setPathInfo(&thread2D);
    solid.setPathInfo(&thread3D);
    for (const int page : {0, 1}) {
        SCOPED_TRACE(page);
        // The direction must be stored whether the page answers 0 or 1.
        answer = page;
        // Both directions are put back in each round, or the second would pass on the 2 left by
        // the first.
        thread2D.setDirection(Direction(1));
        thread3D.setDirection(Direction(0));
        for (BasePathWgt* dialog : dialogs()) {
            showSettled(dialog);
            click(child<QPushButton>(dialog, "btnMainCalculate"));
        }
        EXPECT_EQ(thread2D.getDirection(), Direction(2));
        EXPECT_EQ(thread3D.getDirection(), Direction(2));
    }
    EXPECT_EQ(applies, 4);
    EXPECT_EQ(thread2D.getType(), PathType::Thread2D);
    EXPECT_EQ(thread3D.getType(), PathType::Thread3D);
}

TEST_F(ThreadDialogs, OnlyThe3DThreadTakesTheCuttersThreadValues)
{
    prepare(thread2D, PathType::Thread2D);
    prepare(thread3D, PathType::Thread3D);
    markThreadValues(thread2D);
    markThreadValues(thread3D);
    flat.setPathInfo(&thread2D);
    solid.setPathInfo(&thread3D);
    for (BasePathWgt* dialog : dialogs()) {
        showSettled(dialog);
        click(child<QPushButton>(dialog, "btnMainCalculate"));
    }
    ASSERT_EQ(applies, 2);

    const PathToolWidget& tool = *solid.toolPanel();
    // The values are checked in the JSON against the panel and then in the fields against the
    // cutter's numbers, so an error shared by panel and operation would still be seen.
    const QJsonObject stored = thread3D.toJson();
    EXPECT_DOUBLE_EQ(stored.value("threadDiameter").toDouble(), tool.valueThreadSize());
    EXPECT_DOUBLE_EQ(stored.value("luoJu").toDouble(), tool.valueThreadPitch());
    EXPECT_DOUBLE_EQ(stored.value("jiaJiao").toDouble(), tool.valueThreadAngle());
    EXPECT_DOUBLE_EQ(stored.value("holeScrew").toDouble(), tool.valueDrillDiameter());
    EXPECT_DOUBLE_EQ(stored.value("hangJu").toDouble(), tool.valuePlungeRate());
    EXPECT_DOUBLE_EQ(thread3D.threadDiameter, 8.0);
    EXPECT_DOUBLE_EQ(thread3D.luoJu, 1.25);
    EXPECT_DOUBLE_EQ(thread3D.jiaJiao, 55.0);
    EXPECT_DOUBLE_EQ(thread3D.holeScrew, 6.8);
    EXPECT_DOUBLE_EQ(thread3D.hangJu, 300.0);

    // The 2D operation had the same kind of cutter and also went through an apply, yet its marks
    // have to stay.
    EXPECT_DOUBLE_EQ(thread2D.luoJu, 0.5);
    EXPECT_DOUBLE_EQ(thread2D.hangJu, 11.0);
    EXPECT_DOUBLE_EQ(thread2D.jiaJiao, 29.0);
    EXPECT_DOUBLE_EQ(thread2D.threadDiameter, 3.0);
    EXPECT_DOUBLE_EQ(thread2D.holeScrew, 2.5);
}

TEST_F(ThreadDialogs, TheSummaryNamesTheThreadSizeOfTheCutterShown)
{
    prepare(thread2D, PathType::Thread2D);
    prepare(thread3D, PathType::Thread3D);
    thread2D.threadDiameter = 5.0; // the operation's own value plays no part
    thread3D.threadDiameter = 5.0;
    // Set on the 2D operation only, so the two summaries show both hands. The 8.00 in them is the
    // cutter's thread size with two decimals.
    thread2D.zuoXuan = true;
    flat.setPathInfo(&thread2D);
    solid.setPathInfo(&thread3D);
    showSettled(&flat);
    showSettled(&solid);
    clickTitle(flat.threadPanel());
    clickTitle(solid.threadPanel());
    EXPECT_EQ(summaryOf(flat.threadPanel()), "Thread Diameter 8.00 | Left-hand | Internal");
    EXPECT_EQ(summaryOf(solid.threadPanel()), "Thread Diameter 8.00 | Right-hand");
}

// The kind's defaults fill the panels of a new dialog (the thread panel
// too), but their models belong to the operation last saved as such.
TEST_F(ThreadDialogs, TheKindsDefaultsFillThePanelsAndTouchNoModel)
{
    // This face would give 5 and 20. Seeing the stored 1 and 7 below shows that the defaults did
    // not go through the face depths.
    Mesh* saved = facemodels::stepModel(scene(), "saved", {{1, -20.0f, -5.0f}});
    saved->pickedFace = 1;
    Mesh* other = facemodels::stepModel(scene(), "other", {{1, -1.0f, 0.0f}});
    // Selected beforehand, so a dialog that selected the defaults' model would change the
    // selection checked at the end.
    scene().selectMesh(other, true);
    Thread3DPath defaults;
    prepare(defaults, PathType::Thread3D, {"saved"});
    defaults.zuoXuan = true;
    sandbox.writeFile("PrjPathConfig/Thread3DPath.json", QJsonDocument(defaults.toJson()).toJson());

    // A new dialog is needed because it reads the defaults while being constructed; the fixture's
    // own was built before the file was written.
    Thread3DPathWgt fresh(dialogFacade());
    ASSERT_NE(fresh.getPathInfo(), nullptr);
    EXPECT_EQ(shown(fresh.depthPanel(), "lineEditStartDepth"), "1");
    EXPECT_EQ(shown(fresh.depthPanel(), "lineEditEndDepth"), "7");
    EXPECT_TRUE(child<QRadioButton>(fresh.threadPanel(), "radioButton_leftHand")->isChecked());
    EXPECT_EQ(scene().selectedMeshes, std::vector<Mesh*>{other});
}

TEST_F(ThreadDialogs, EveryWayOutOfThe3DDialogLeavesWholeModelPicking)
{
    prepare(thread3D, PathType::Thread3D);
    solid.setPathInfo(&thread3D);
    const std::vector<std::pair<const char*, std::function<void()>>> exits = {
        {"Close", [this] { click(child<QPushButton>(&solid, "pushButton_cancel_2")); }},
        // Taken by the Close button's shortcut, which clicks it a moment later.
        {"Escape",
         [this] {
             // Shortcuts work only in the active window, so the dialog is made active explicitly.
             // The key goes to the Calculate button to show that Escape works without the focus
             // being on Close.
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
        // False stands for face picking. It is set again for each exit, as the one before has
        // turned it back to true.
        scene().stepSelectAll = false;
        leave();
        // Escape takes effect only after a moment, so events are pumped until the dialog is hidden
        // instead of checking at once.
        ASSERT_TRUE(testwait::pumpUntil("the leave", [this] { return solid.isHidden(); }));
        EXPECT_TRUE(scene().stepSelectAll);
    }

    prepare(thread2D, PathType::Thread2D);
    flat.setPathInfo(&thread2D);
    // The 2D dialog has no part in face picking: the false set before each exit must still be
    // there afterwards.
    for (const auto& leave : std::vector<std::function<void()>>{
             [this] { click(child<QPushButton>(&flat, "pushButton_cancel")); },
             [this] { flat.Quit(); }}) {
        showSettled(&flat);
        scene().stepSelectAll = false;
        leave();
        EXPECT_FALSE(scene().stepSelectAll);
        EXPECT_FALSE(flat.isVisible());
    }
}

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
        // A null string tells Qt that there is no translation, so all other texts stay as they are
        // in the source.
        return QString();
    }
    // A QTranslator with no file loaded counts as empty, and Qt announces no language change for
    // an empty one. Without this override the test would pass without testing anything.
    bool isEmpty() const override { return false; }
};

TEST_F(ThreadDialogs, BothKeepTheTextsTheyWereBuiltWith)
{
    GermanButtons german;
    QCoreApplication::installTranslator(&german);
    // The language change reaches the widgets through posted events, so they must be delivered
    // before the texts are read.
    QCoreApplication::processEvents();
    for (BasePathWgt* dialog : dialogs()) {
        SCOPED_TRACE(dialog->metaObject()->className());
        EXPECT_EQ(child<QPushButton>(dialog, "btnMainCalculate")->text(), "Calculate");
        // The pattern matches the Close button under either of its two names.
        EXPECT_EQ(dialog->findChildren<QPushButton*>(QRegularExpression("^pushButton_cancel"))
                      .value(0)
                      ->text(),
                  "Close");
    }
    // The translator is installed for the whole application and must be gone before other tests
    // compare texts.
    QCoreApplication::removeTranslator(&german);
}

} // namespace
