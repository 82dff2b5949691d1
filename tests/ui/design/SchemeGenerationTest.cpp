// Generate Path on the scheme pages, with a scripted strategy and recording
// generators: an empty conversion and a failing item keep the former
// operations and leave nothing of the new ones, a success replaces the
// former operations (their meshes too) and turns the project custom, and
// auto-save is paused only while it runs.
#include "geometry/MathConstants.h"
#include "tests/ui/design/MachiningPageFixture.h"

#include "model/Contour2DPath.h"
#include "model/Contour3DPath.h"
#include "model/Drill3DPath.h"
#include "model/Graphics.h"
#include "model/Thread3DPath.h"
#include "model/Tool.h"
#include "recommend/ToolRecommendationStatus.h"
#include "recommend/strategies/ToolFilter.h"
#include "render/core/Material.h"
#include "schemes/core/SchemeConversionServices.h"
#include "schemes/core/SchemeStrategy.h"
#include "tests/cad/step/StepMeshFixture.h"
#include "tests/recommend/strategies/StrategyLibrary.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/SchemeGenerationPasses.h"
#include "ui/design/SchemeToolpathTexts.h"
#include "ui/schemes/Relief4DSchemeWgt.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/SchemeStrategyFactory.h"
#include "ui/schemes/cards/Contour2DSchemeItemWgt.h"

#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>

namespace machiningpage {
namespace {

// What the scripted strategy converts to and how it answers.
struct StrategyScript
{
    // Left unset, the conversion answers with an empty list, which is how a run with nothing to
    // generate is staged. When set, it hands over raw pointers that the test created with new.
    std::function<QList<Paths*>()> convert;
    // The origin recorded for item i; by default its own kind's page and
    // item 10 + i.
    std::function<SchemePathOrigin(int, Paths*)> originOf;
    // Counted from 0 over the activations of one strategy: 2 refuses the third item. The default
    // of -1 matches no activation, because the counter starts at 0 and only grows.
    int refuseActivationAt = -1;
    // What the strategy says of its refusal.
    QString refusal;
    // Tells an undone run from a committed one: the tests expect 1 after a failure at any stage
    // and 0 after a success.
    int restores = 0;
    // Sampled inside the conversion, since the pause is over again by the time the button's click
    // returns and a test can look.
    bool pausedDuringConversion = false;
    // A strategy that stores its operations itself: its prepare, commit
    // and restore.
    bool managed = false;
    // Each hook is optional and stands differently to the base class: prepare runs in addition to
    // the base's own preparation, commit replaces the base's commit, and restore runs after the
    // count of restores has gone up.
    std::function<void()> prepare;
    std::function<bool(QList<Paths*>&)> commit;
    std::function<void()> restore;
};

// Answers each hook of a generation run from the script. It holds the fixture's script by
// reference, so a test may fill in the fields after the maker is installed and even assign a whole
// new StrategyScript; the strategy reads whatever is there when the hook is called. The activation
// counter, by contrast, belongs to the strategy and starts at 0 with each new one.
class ScriptedStrategy : public SchemeStrategy
{
public:
    ScriptedStrategy(SchemeType type, StrategyScript& script) : SchemeStrategy(type), script(script)
    {
    }
    QList<Paths*> convertSchemeToPaths(ISchemeContext*) override
    {
        script.pausedDuringConversion = ProjectManager::getInstance().isAutoSavePaused();
        QList<Paths*> paths = script.convert ? script.convert() : QList<Paths*>();
        // Each operation needs an origin, because a failure is reported under the card that the
        // origin names and that card is then shown. Without originOf, item i points at card i of
        // the page of its own kind: item 2 of kind Contour3D leads to "3D Contour-3".
        for (int i = 0; i < paths.size(); ++i)
            recordSchemePathOrigin(paths[i], script.originOf
                                                 ? script.originOf(i, paths[i])
                                                 : SchemePathOrigin{paths[i]->getType(), false, i});
        return paths;
    }
    bool prepareToolpathGeneration(ISchemeContext* context, SchemeScenePort* scene) override
    {
        // The scripted step comes before the base's preparation, so the base already meets the
        // state the script made, for instance a coordinate system emptied of its former
        // operations.
        if (script.prepare)
            script.prepare();
        return SchemeStrategy::prepareToolpathGeneration(context, scene);
    }
    bool managesCoordinatePathStorage() const override { return script.managed; }
    bool activateToolpathGenerationContext(Paths*, SchemeScenePort*) override
    {
        // The old value is compared and then raised, so the first call is activation 0. With
        // refuseActivationAt at 2 the calls compare 0, 1 and 2, and the third answers false. A
        // refused call counts as well.
        return activations++ != script.refuseActivationAt;
    }
    bool commitToolpathGeneration(QList<Paths*>& paths, SchemeScenePort* scene) override
    {
        // A scripted commit gets the list by reference and stores nothing unless it does so
        // itself; its false is the refusal that makes the page roll the run back. Without a script
        // the base's commit does the storing.
        return script.commit ? script.commit(paths)
                             : SchemeStrategy::commitToolpathGeneration(paths, scene);
    }
    QString toolpathContextRefusal() const override { return script.refusal; }
    void restoreToolpathGenerationContext(ISchemeContext*, SchemeScenePort*) override
    {
        ++script.restores;
        if (script.restore)
            script.restore();
    }

    // Records an origin outside a conversion.
    void recordForTest(const Paths* path, const SchemePathOrigin& origin)
    {
        recordSchemePathOrigin(path, origin);
    }

private:
    StrategyScript& script;
    int activations = 0;
};

// The path generator that fails the run it is told to and keeps the ids of
// every toolpath it made.
class CountingGenerator : public bridgetest::RecordingPathGenerator
{
public:
    using RecordingPathGenerator::RecordingPathGenerator;
    // The recording generator runs first, so a run told to fail has already put its preview into
    // the scene when its result turns bad. The rollback therefore has to remove the meshes of the
    // failing item too, not just those of the items before it.
    bridgetest::PreviewMap generateToScene(ContourParam& param, int& result, bool a,
                                           bool b) override
    {
        bridgetest::PreviewMap map = RecordingPathGenerator::generateToScene(param, result, a, b);
        // Raised before the comparison, so runs count from 1: failAt 3 fails the third run, and -1
        // fails none.
        if (++calls == failAt)
            result = -3;
        // The ids are kept for failing runs as well, and they outlive their meshes. That lets a
        // test ask the scene afterwards whether each one has gone.
        for (const auto& entry : map)
            made.insert(made.end(), entry.second.begin(), entry.second.end());
        return map;
    }
    int calls = 0;
    int failAt = -1; // 1 for the first run
    std::vector<std::string> made;
};

// Builds a Design page whose run is scripted at both ends: the factory hands out ScriptedStrategy
// and the workspace uses CountingGenerator. A former operation with its own mesh stands in the
// coordinate system, so a test can see whether a run kept or replaced it. Tests with several cases
// call TearDown and SetUp themselves between cases, so both must leave nothing over for the next
// round.
class SchemeGeneration : public MachiningPageTest
{
protected:
    void SetUp() override
    {
        MachiningPageTest::SetUp();
        // Assigned anew here and not left to the member initializers, which run once per fixture
        // object while SetUp may run several times in one test. The object stays the same, so
        // strategies that refer to it remain valid.
        script = StrategyScript();
        pageOf.clear();
        // Starts from an unchanged project, so that a later look at the flag shows what the run
        // did and not what the preparation did.
        ProjectManager::getInstance().setIsProjectChanged(false);
        // The maker is global to the factory. The one it displaces is kept for TearDown, or later
        // tests would get strategies that refer to a fixture that is gone.
        previousMaker = SchemeStrategyFactory::setMaker(
            [this](SchemeType type) { return new ScriptedStrategy(type, script); });
        project().emSchemeType = SchemeType::CNC2D;
        project().bCurSchemeWidget = true;
        // The raw pointer is taken before the move, because the owning pointer is null afterwards.
        // The workspace owns the generator; the fixture only looks at it.
        auto counting = std::make_unique<CountingGenerator>(scene());
        generator = counting.get();
        work->app.pathGenerator = std::move(counting);
        // The fixture's own pointer has to follow the exchange: the preview count set below goes
        // through it and must reach the generator that will run.
        work->paths = generator;
        outline = work->rectangle(0, 0, 10, 10);
        work->paths->script.previews = 1;

        // The former operation, with a toolpath mesh of its own.
        former = contour(PathType::Contour2D);
        former->setId("former");
        formerMesh = work->rectangle(20, 20, 5, 5);
        // Ties the mesh to the operation through its toolpath map. This link is what a successful
        // run follows when it removes the former operations together with their toolpaths.
        former->setMapGcodeMeshesUuid({{0, {formerMesh->uuid}}});
        system->setPath({former});
    }

    void TearDown() override
    {
        // The service table is global as well; an empty one puts the program's own functions back.
        // This comes before the base's TearDown, as scripted services capture locals of the test
        // and meshes of its workspace.
        SchemeGenerationServices::set({});
        SchemeStrategyFactory::setMaker(previousMaker);
        MachiningPageTest::TearDown();
    }

    // An operation complete enough to pass the run's checks: a cutter, a chosen outline, a depth
    // from 0 to 1 and safe heights. Only Contour3D gets its own class; another kind is a
    // Contour2DPath with the type set over it. The caller owns the result until a conversion hands
    // it to the run.
    Paths* contour(PathType type)
    {
        // The cast gives both branches a common type: pointers to two sibling classes do not
        // convert to each other in a conditional expression.
        Paths* path = type == PathType::Contour3D ? static_cast<Paths*>(new Contour3DPath())
                                                  : new Contour2DPath();
        path->setType(type);
        path->appendTool(bridgetest::cutter());
        path->setSelectedMeshesUuid({outline->uuid});
        // The count is stored apart from the list of ids. A test can set it to 0 and get an
        // operation that counts as having no chosen object while the outline's id is still listed.
        path->setSelectObjCount(1);
        path->setDepth(Depth(0.0, 1.0));
        path->setSafePosition(bridgetest::shippedHeights());
        return path;
    }

    // A page of a scheme without object choosing or card rules, with
    // `cards` cards added by its own button (the last one active); one on
    // the roughing pages, which hold no more.
    SchemeStepWidget* pageWithCards(PathType kind, int cards)
    {
        if (kind == PathType::Pocket3D || kind == PathType::Relief3D)
            cards = 1;
        SchemeStepConfig config;
        config.schemeType = SchemeType::Custom3D;
        config.pathType = kind;
        auto* step = new SchemeStepWidget(config, facade);
        auto* add = step->findChild<QPushButton*>("btnTxtAddPath");
        for (int i = 0; i < cards; ++i)
            add->click();
        // Wipes any change mark left by clicking the cards together, so the tests see only what
        // the run itself marks.
        ProjectManager::getInstance().setIsProjectChanged(false);
        return step;
    }

    // Scheme pages: the setup page, then one page per kind with four cards;
    // the last shown.
    void showLastPage(const std::vector<PathType>& kinds)
    {
        page->addSchemeWidget(new QWidget(), false);
        for (PathType kind : kinds) {
            // Kept by kind, so a kind may appear once in the list. With four cards the last one,
            // index 3, is active, which lets a test see the run move to another card.
            pageOf[kind] = pageWithCards(kind, 4);
            page->addSchemeWidget(pageOf[kind], true);
        }
        auto* pages = page->findChild<QStackedWidget*>("stackedWidgetScheme");
        // The main button generates on the last page and moves on from the others, so the tests of
        // a run have to start here.
        pages->setCurrentIndex(pages->count() - 1);
    }

    // Clicks the button directly, without mouse events. The call returns when the whole run is
    // over, boxes included, so the results can be checked on the next line.
    void pressGenerate() { page->findChild<QPushButton*>("btnTxtMainNext")->click(); }

    bool inScene(const std::string& id) { return scene()->getMeshById(id) != nullptr; }

    StrategyScript script;
    CountingGenerator* generator = nullptr;
    SchemeStrategyFactory::Maker previousMaker;
    Mesh* outline = nullptr;
    Paths* former = nullptr; // owned by the system
    Mesh* formerMesh = nullptr;
    std::map<PathType, SchemeStepWidget*> pageOf;
};

// The script has no conversion here, so the strategy returns an empty list. The run must still end
// through the restore hook, once, and must resume auto-save, although there is no new operation to
// undo.
TEST_F(SchemeGeneration, EmptyConversionKeepsTheFormerOperations)
{
    showLastPage({PathType::Contour2D});
    pressGenerate();
    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(boxes->boxes[0].title, "Warning");
    // Why nothing was made, and the shown page's own button to press.
    const auto* add = page->findChild<QStackedWidget*>("stackedWidgetScheme")
                          ->currentWidget()
                          ->findChild<QPushButton*>("btnTxtAddPath");
    ASSERT_NE(add, nullptr);
    // The name in the message is read from the button of the page shown, so the text stays right
    // for pages whose button carries another label.
    EXPECT_EQ(boxes->boxes[0].text,
              QStringLiteral("No toolpath has been set up: no page holds a card with chosen "
                             "objects. Press %1 on this page (or add a card on another), choose "
                             "its objects, then press Generate Path.")
                  .arg(add->text()));
    EXPECT_EQ(boxes->boxes[0].buttons, QStringList{"Yes"});
    EXPECT_EQ(script.restores, 1);
    EXPECT_TRUE(script.pausedDuringConversion);
    EXPECT_FALSE(ProjectManager::getInstance().isAutoSavePaused());
    EXPECT_EQ(system->getPath(), QList<Paths*>{former});
    EXPECT_TRUE(inScene(formerMesh->uuid));
    EXPECT_EQ(project().emSchemeType, SchemeType::CNC2D);
    EXPECT_FALSE(ProjectManager::getInstance().getIsProjectChanged());
}

// Five operations are converted and the third fails, each time at a different stage: activation,
// the check of the chosen objects, or the generator. Two items have then already left toolpaths in
// the scene, which the rollback must find, while the former operation and its mesh must stay.
TEST_F(SchemeGeneration, AFailingItemIsNamedShownAndRolledBack)
{
    const struct
    {
        const char* name;
        PathType third;       // the kind of the failing third item
        int refuseAt;         // activation refused at this item
        int withoutObjectsAt; // this item has no chosen object
        int generatorFailsAt; // the generator's run (from 1) that fails
        const char* shownName;
        const char* why; // after the item's line, when the road knows why
    } cases[] = {
        // The strategy's own reason, as the board's layer placement gives.
        {"refused activation", PathType::Contour3D, 2, -1, -1,
         "card \"3D Contour-3\" of the Create Contours page",
         "\n\nThe Top PCB layers have not been placed on their execution side."},
        {"no chosen object", PathType::Contour3D, -1, 2, -1,
         "card \"3D Contour-3\" of the Create Contours page",
         "\n\nPlease select objects before generating toolpaths."},
        // The generator's own reason goes into the run's box, not a box
        // of its own before it.
        {"generator failure", PathType::Contour2D, -1, -1, 3,
         "card \"2D Contour-3\" of the Create Contours page",
         "\n\nThe ramping parameters are not set correctly and the tool path cannot be "
         "generated. Please modify them and then calculate again!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp before the first case, so each round tears down
        // first. The framework's own TearDown then closes the last round. This gives each case a
        // new page, a restore count of 0 and an empty list of made toolpaths.
        TearDown();
        SetUp();
        showLastPage({PathType::Contour2D, PathType::Contour3D});
        script.refuseActivationAt = c.refuseAt;
        if (c.refuseAt >= 0)
            script.refusal =
                QStringLiteral("The Top PCB layers have not been placed on their execution side.");
        generator->failAt = c.generatorFailsAt;
        script.convert = [&] {
            QList<Paths*> paths;
            for (int i = 0; i < 5; ++i) {
                // Only the failing item takes the case's kind. As the default origin uses the
                // index, it belongs to card 2 of that kind's page, shown to the user as number 3.
                Paths* path = contour(i == 2 ? c.third : PathType::Contour2D);
                if (i == c.withoutObjectsAt)
                    path->setSelectObjCount(0);
                paths.append(path);
            }
            return paths;
        };
        pressGenerate();

        ASSERT_FALSE(boxes->boxes.empty());
        // Index 2 of five operations is written as 3/5. The reason follows after a blank line,
        // whichever stage gave it.
        EXPECT_EQ(boxes->boxes.back().text,
                  QString("Toolpath generation failed at item 3/5 (%1).\nPlease check the tool, "
                          "selected objects, and parameters for this step, then try again.%2")
                      .arg(c.shownName, QLatin1String(c.why)));
        auto* pages = page->findChild<QStackedWidget*>("stackedWidgetScheme");
        EXPECT_EQ(pages->currentWidget(), pageOf[c.third]);
        // Adding four cards left index 3 active, so index 2 shows that the run itself selected the
        // failing card.
        EXPECT_EQ(pageOf[c.third]->activeSchemeItem(), 2);
        EXPECT_EQ(system->getPath(), QList<Paths*>{former});
        EXPECT_TRUE(inScene(formerMesh->uuid));
        EXPECT_EQ(script.restores, 1);
        EXPECT_FALSE(ProjectManager::getInstance().isAutoSavePaused());
        EXPECT_EQ(project().emSchemeType, SchemeType::CNC2D);
        // The items generated before the failure left no toolpath behind.
        EXPECT_GE(generator->made.size(), 2u);
        // One preview is made per run, so the two items before the failure give at least two ids.
        // In the generator case the failing run has added a third, and that mesh must be gone too.
        for (const std::string& id : generator->made)
            EXPECT_FALSE(inScene(id));
    }
}

// A guided card left at "None": the run stops at that item before its
// generator, names it and says why; nothing of the run stays behind.
TEST_F(SchemeGeneration, NoToolNoProgramStopsTheRunAtTheCard)
{
    showLastPage({PathType::Contour2D, PathType::Contour3D});
    script.convert = [&] {
        QList<Paths*> paths;
        for (int i = 0; i < 3; ++i) {
            Paths* path = contour(i == 1 ? PathType::Contour3D : PathType::Contour2D);
            // The default cutter has to be cleared first, or the operation would still have a
            // usable one. A Tool without a name stands for a card left at "None", so the operation
            // has a tool entry but no cutter.
            if (i == 1) {
                path->clearTools();
                path->appendTool(new Tool());
            }
            paths.append(path);
        }
        return paths;
    };
    pressGenerate();

    ASSERT_FALSE(boxes->boxes.empty());
    const QString text = boxes->boxes.back().text;
    EXPECT_TRUE(text.startsWith("Toolpath generation failed at item 2/3 (card \"3D Contour-2\" of "
                                "the Create Contours page)."))
        << text.toStdString();
    EXPECT_TRUE(text.contains("no cutter (\"None\")")) << text.toStdString();
    // The box names the card, where the user chooses its cutter.
    EXPECT_TRUE(text.contains("It is card 2 of the 3D Contour page: choose its cutter there, or "
                              "delete the card."))
        << text.toStdString();
    // Of three operations the first was generated, the second stopped the run before its
    // generator, and the third was not begun.
    EXPECT_EQ(generator->made.size(), 1u) << "only the first item reached its generator";
    EXPECT_EQ(system->getPath(), QList<Paths*>{former});
    for (const std::string& id : generator->made)
        EXPECT_FALSE(inScene(id));
}

// A finishing card the user left at "None" (a relief's second finishing
// pass): the box names the card on the Finishing page.
TEST_F(SchemeGeneration, AnEmptyFinishingCardIsNamedInTheBox)
{
    showLastPage({PathType::Contour2D, PathType::Contour3D});
    script.convert = [&] {
        Paths* rough = contour(PathType::Contour2D);
        Paths* empty = contour(PathType::Contour2D);
        empty->clearTools();
        empty->appendTool(new Tool());
        return QList<Paths*>{rough, empty};
    };
    // The second field of the origin marks a finishing card. Item 1 of the finishing cards reads
    // as "card 2 of the Finishing page" in the box, although the operation's type is Contour2D and
    // the test has added no finishing page: the words come from the origin.
    script.originOf = [](int i, Paths* path) {
        return i == 1 ? SchemePathOrigin{path->getType(), true, 1}
                      : SchemePathOrigin{path->getType(), false, 0};
    };
    pressGenerate();
    ASSERT_FALSE(boxes->boxes.empty());
    const QString text = boxes->boxes.back().text;
    EXPECT_TRUE(text.contains("no cutter (\"None\")")) << text.toStdString();
    EXPECT_TRUE(text.contains("It is card 2 of the Finishing page")) << text.toStdString();
}

// An operation a card of another kind makes (a hole card's holes milled
// as a 3D contour) fails under the card's name, not the kind it became.
TEST_F(SchemeGeneration, AFailureNamesTheCardThatMadeTheOperation)
{
    showLastPage({PathType::Contour3D});
    Paths* milling = nullptr;
    script.convert = [&] {
        milling = contour(PathType::Contour3D);
        milling->setPathName(QStringLiteral("[T1]3D Contour-1 (Drill Milling)"));
        // No chosen object, so the run stops at this operation and has to name its card.
        milling->setSelectObjCount(0);
        return QList<Paths*>{milling};
    };
    // The origin says a drill card while the operation is a 3D contour. The message must follow
    // the origin; going by the type it would send the user to a contour card that did not make the
    // operation.
    script.originOf = [](int, Paths*) { return SchemePathOrigin{PathType::Drill3D, false, 0}; };
    pressGenerate();
    ASSERT_FALSE(boxes->boxes.empty());
    const QString text = boxes->boxes.back().text;
    EXPECT_TRUE(text.startsWith("Toolpath generation failed at item 1/1 (card \"3D Drill-1\" of "
                                "the Create Holes page)."))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\"[T1]3D Contour-1 (Drill Milling)\" is made by card \"3D "
                              "Drill-1\" of the Create Holes page, with that card's cutter."))
        << text.toStdString();
}

TEST_F(SchemeGeneration, AStrategyHoldingTheFormerOperationsKeepsTheirToolpaths)
{
    // The strategy holds the former operation aside while it runs, as the
    // board strategy does: no coordinate system lists an operation then,
    // and the orphan sweep would take its toolpath.
    const struct
    {
        const char* name;
        int refuseAt;
        bool refuseCommit;
    } cases[] = {{"refused activation", 0, false}, {"refused commit", -1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The mesh needs the toolpath kind here, since the orphan sweep looks for toolpaths that
        // no operation lists. With another kind the test would pass even if the sweep ran at the
        // wrong moment.
        formerMesh->kind = MeshType::Toolpath;
        showLastPage({PathType::Contour2D});
        script = StrategyScript();
        script.managed = true;
        script.refuseActivationAt = c.refuseAt;
        script.refusal = QStringLiteral("PCB toolpaths could not be assigned to execution sides.");
        QList<Paths*> held;
        // From here until restore the former operation is listed in no coordinate system; only
        // held knows it. The run must not take its toolpath for an orphan during that time.
        script.prepare = [&] {
            held = system->getPath();
            system->setPath({});
        };
        // With refuseAt at -1 every activation passes, so the second case reaches this hook with a
        // generated toolpath and is refused only here. The first case stops at activation 0 and
        // does not come this far.
        script.commit = [&](QList<Paths*>&) { return !c.refuseCommit; };
        script.restore = [&] { system->setPath(held); };
        script.convert = [&] { return QList<Paths*>{contour(PathType::Contour2D)}; };
        pressGenerate();

        ASSERT_FALSE(boxes->boxes.empty());
        // The box carries the strategy's reason, at either hook.
        EXPECT_TRUE(boxes->boxes.back().text.endsWith(QStringLiteral("\n\n") + script.refusal))
            << boxes->boxes.back().text.toStdString();
        EXPECT_EQ(script.restores, 1);
        // The list can hold the former operation again only because restore put it back, so this
        // also shows that the failure did not write a list of its own over it.
        EXPECT_EQ(system->getPath(), QList<Paths*>{former});
        EXPECT_TRUE(inScene(formerMesh->uuid));
        for (const std::string& id : generator->made)
            EXPECT_FALSE(inScene(id));
    }
}

TEST_F(SchemeGeneration, SuccessReplacesTheFormerOperationsAndLeavesTheScheme)
{
    const struct
    {
        SchemeType scheme;
        SchemeType custom;
    } cases[] = {
        {SchemeType::CNC2D, SchemeType::Custom3D},
        {SchemeType::Relief4D, SchemeType::Custom4D},
        {SchemeType::CNC3D, SchemeType::Custom3D},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        project().emSchemeType = c.scheme;
        if (c.scheme == SchemeType::Relief4D) {
            // A four-axis relief is ready with a roughing cutter and objects.
            auto* relief = new Relief4DSchemeWgt();
            Tool rough;
            rough.setToolName(QStringLiteral("Test cutter"));
            // The cutter was given a name because a nameless one counts as "None", and the relief
            // would then not be ready for generation.
            project().SchemeInfo4DRelief.lstRoughTools = {rough};
            relief->setChooseObjList({outline->uuid}, 1, true, true);
            relief->updateSchemeWidget(true);
            page->addSchemeWidget(new QWidget(), false);
            page->addSchemeWidget(relief, false);
        }
        showLastPage({PathType::Contour2D});
        QList<Paths*> made;
        script.convert = [&] {
            made = {contour(PathType::Contour2D), contour(PathType::Contour2D)};
            return made;
        };
        pressGenerate();
        EXPECT_TRUE(boxes->boxes.empty()) << static_cast<int>(c.scheme);
        // Compares pointers: the system must hold the very operations that were converted, in
        // their order, and the former one must no longer be among them.
        EXPECT_EQ(system->getPath(), made);
        for (Paths* path : made) {
            EXPECT_EQ(path->getPathState(), PathState(1));
            ASSERT_FALSE(path->getMapGcodeMeshesUuid().empty());
            EXPECT_TRUE(inScene(path->getMapGcodeMeshesUuid().begin()->second.front()));
        }
        EXPECT_FALSE(inScene(formerMesh->uuid));
        EXPECT_EQ(project().emSchemeType, c.custom);
        EXPECT_FALSE(project().bCurSchemeWidget);
        EXPECT_EQ(page->findChild<QStackedWidget*>("stackedWidget")->currentIndex(), 2);
        EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
        EXPECT_FALSE(ProjectManager::getInstance().isAutoSavePaused());
        // A committed run has nothing to put back. A call of restore here could bring former
        // operations back over the new ones.
        EXPECT_EQ(script.restores, 0);
    }
}

// A 3D contour that pockets the outline of the bodies (the roughing page's
// top-clearance pocket) or one of the through-hole kinds.
Contour3DPath* contour3D(const std::vector<std::string>& bodies, const char* role, int count = 1)
{
    auto* path = new Contour3DPath();
    path->setType(PathType::Contour3D);
    path->setPathName(role);
    path->setSafePosition(bridgetest::shippedHeights());
    // Its flute reaches the bottom of the fixtures' 20 mm stock.
    Tool* cutter = bridgetest::cutter();
    cutter->setFluteLength(20.0);
    path->appendTool(cutter);
    path->setModelMeshList(bodies);
    path->setSelectedMeshesUuid(bodies);
    path->setSelectObjCount(count);
    const std::string kind = role;
    // The role sets the flags by which the passes recognise an operation. "top" sets
    // isShowStrategy2 and outerContourOnly, "large" sets innerContourOnly, and "small" sets both
    // inner flags. Another word, such as "holes" or "outline", sets none, and the test adds what
    // it needs. The role is also the operation's name.
    path->isShowStrategy2 = kind == "top";
    path->outerContourOnly = kind == "top";
    path->innerContourOnly = kind == "small" || kind == "large";
    path->smallHoleInnerContourOnly = kind == "small";
    return path;
}

// Calls the passes directly, without a page or a conversion, on four top-clearance pockets and one
// roughing operation. The depths the pockets clear decide where the roughing starts, and a pocket
// with nothing to clear leaves the list.
TEST_F(SchemeGeneration, PassesDropEmptyPocketsAndStartBelowClearedTops)
{
    // Bodies are named by id; their top-clearance depths are scripted.
    const std::map<std::string, double> clearedDepth = {{"A", 2.5}, {"B", 4.0}, {"T", 0.001}};
    SchemeGenerationServices services;
    services.analyze = [&](const std::vector<std::string>& bodies, const StepFaceSelectionMap&) {
        PocketRoughTopClearanceAnalysis analysis;
        analysis.valid = true;
        // Valid but without contours means that nothing lies above the body. The pass drops such
        // an operation and goes on; this is not a failure.
        if (bodies.front() == "empty")
            return analysis;
        analysis.minClearanceDepth = clearedDepth.at(bodies.front());
        PocketRoughTopClearanceContour contour;
        contour.rootObjectId = bodies.front();
        analysis.contours = {contour};
        return analysis;
    };
    services.buildTopContours = [&](const PocketRoughTopClearanceAnalysis&) {
        return std::vector<Mesh*>{work->rectangle(0, 0, 1, 1)};
    };
    // Each id counts as its own root, so the bodies of the roughing operation can be compared
    // directly with those the pockets cleared.
    services.resolveRoots = [](const std::vector<std::string>& ids,
                               std::vector<std::string>& roots) {
        roots = ids;
        return true;
    };
    services.recommendTopClearanceTool = [](const QString&, double, QString&) {
        // A library cutter has a name; a nameless one is a row at "None".
        auto tool = std::make_unique<Tool>();
        tool->setToolName(QStringLiteral("Flat 3.175"));
        tool->setDiameter(3.175);
        return tool;
    };
    SchemeGenerationServices::set(services);

    // Roughing starts at the smallest cleared depth of its bodies: A at 2.5 and B at 4.0 give 2.5.
    // If one body has no cleared depth, as C, or only 0.001, as T, the start is 0, since material
    // at the top of that body is still there.
    const struct
    {
        const char* name;
        std::vector<std::string> roughingBodies;
        double start;
    } cases[] = {
        {"all bodies cleared", {"A", "B"}, 2.5},
        {"one body without a depth", {"A", "B", "C"}, 0.0},
        {"a top of 0.001 is not cleared", {"T"}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedStrategy strategy(SchemeType::CNC3D, script);
        QList<Paths*> paths = {contour3D({"A"}, "top"), contour3D({"empty"}, "top"),
                               contour3D({"B"}, "top"), contour3D({"T"}, "top")};
        auto* roughing = new Contour3DPath();
        roughing->setType(PathType::Pocket3D);
        roughing->setSelectedMeshesUuid(c.roughingBodies);
        // A start of 7.0 equals none of the expected results, so a pass that left the depth alone
        // would show in each case.
        roughing->setDepth(Depth(7.0, 9.0));
        roughing->setSafePosition(bridgetest::shippedHeights());
        paths.append(roughing);
        script.originOf = [](int, Paths*) {
            return SchemePathOrigin{PathType::Pocket3D, false, 0};
        };
        const QList<Paths*> made = paths;
        // There is no conversion here that would record the origins, so they are filed by hand
        // before the passes run. All of them point to the first card of the roughing page.
        for (int i = 0; i < made.size(); ++i)
            strategy.recordForTest(made[i], script.originOf(i, made[i]));
        SchemePassFailure failure;
        ASSERT_TRUE(runSchemeGenerationPasses(strategy, paths, facade, failure))
            << failure.message.toStdString();
        // The pocket without anything above its body is gone.
        ASSERT_EQ(paths.size(), 4);
        EXPECT_TRUE(paths[1]->getPathName().startsWith("[T"));
        EXPECT_TRUE(paths[1]->getPathName().endsWith("]top"));
        // Five operations went in as A, empty, B, T and the roughing. With the empty one dropped,
        // index 1 is B, whose cleared depth of 4.0 became the end depth.
        EXPECT_DOUBLE_EQ(paths[1]->getDepth()->getEndDepth(), 4.0);
        // The offset follows the recommended cutter: its diameter of 3.175 and another 0.2, taken
        // as negative.
        EXPECT_DOUBLE_EQ(static_cast<Contour3DPath*>(paths[1])->getPositionOffset(), -3.375);
        EXPECT_DOUBLE_EQ(roughing->getDepth()->getStartDepth(), c.start);
        // Nothing was committed to a coordinate system, so the test still owns the operations left
        // in the list.
        qDeleteAll(paths);
    }
}

TEST_F(SchemeGeneration, PassContoursTakeTheSchemeLineColourAndAreHidden)
{
    std::vector<Mesh*> built;
    // Keeps each outline the services make, so the test can look at all of them after the passes
    // without searching for their ids.
    const auto make = [&] {
        built.push_back(work->rectangle(0, 0, 1, 1));
        return built.back();
    };
    SchemeGenerationServices services;
    services.analyze = [](const std::vector<std::string>& bodies, const StepFaceSelectionMap&) {
        PocketRoughTopClearanceAnalysis analysis;
        analysis.valid = true;
        analysis.minClearanceDepth = 2.0;
        PocketRoughTopClearanceContour contour;
        contour.rootObjectId = bodies.front();
        analysis.contours = {contour};
        return analysis;
    };
    services.buildTopContours = [&](const PocketRoughTopClearanceAnalysis&) {
        return std::vector<Mesh*>{make()};
    };
    services.buildThroughContours = [&](const std::vector<Mesh*>&, bool, bool) {
        PocketRoughThroughContours contours;
        contours.large = {make(), make()};
        return contours;
    };
    services.recommendTopClearanceTool = [](const QString&, double, QString&) {
        auto tool = std::make_unique<Tool>();
        tool->setDiameter(3.175);
        return tool;
    };
    SchemeGenerationServices::set(services);

    ScriptedStrategy strategy(SchemeType::CNC3D, script);
    // The top-clearance service takes ids and accepts any name, but the through-hole service is
    // given meshes. The second operation therefore names a body that is really in the scene.
    QList<Paths*> paths = {contour3D({"A"}, "top"), contour3D({outline->uuid}, "large")};
    strategy.recordForTest(paths[0], SchemePathOrigin{PathType::Pocket3D, false, 0});
    strategy.recordForTest(paths[1], SchemePathOrigin{PathType::Pocket3D, false, 1});
    SchemePassFailure failure;
    ASSERT_TRUE(runSchemeGenerationPasses(strategy, paths, facade, failure))
        << failure.message.toStdString();
    // One outline for the top pocket and two for the large holes. The services set neither colour
    // nor visibility, so what is checked below comes from the passes.
    ASSERT_EQ(built.size(), 3u);
    for (const Mesh* mesh : built) {
        ASSERT_NE(mesh->material, nullptr);
        EXPECT_FLOAT_EQ(mesh->material->color.r, 1.0f);
        EXPECT_FLOAT_EQ(mesh->material->color.g, 0.0f);
        EXPECT_FLOAT_EQ(mesh->material->color.b, 217.0f / 255.0f);
        EXPECT_FALSE(mesh->visibility());
    }
    qDeleteAll(paths);
}

TEST_F(SchemeGeneration, MissingSmallHoleContoursRollTheSchemeBack)
{
    SchemeGenerationServices services;
    // Both kinds are asked for in one call, because the conversion holds an operation for large
    // holes and one for small holes.
    services.buildThroughContours = [&](const std::vector<Mesh*>&, bool large, bool small) {
        PocketRoughThroughContours contours;
        EXPECT_TRUE(large);
        EXPECT_TRUE(small);
        // Two outlines for an operation that counts three small holes: going on would leave one
        // hole uncut without a word, so the run fails. The large list stays empty, and that
        // operation is merely dropped.
        contours.small = {work->rectangle(0, 0, 1, 1), work->rectangle(2, 0, 1, 1)};
        return contours;
    };
    SchemeGenerationServices::set(services);
    showLastPage({PathType::Contour3D});
    std::vector<std::string> builtContours;
    script.convert = [&] {
        QList<Paths*> paths;
        paths.append(contour(PathType::Contour2D));
        // Large holes without outlines are dropped; three small holes get
        // two outlines.
        paths.append(contour3D({outline->uuid}, "large"));
        paths.append(contour3D({outline->uuid}, "small", 3));
        return paths;
    };
    script.originOf = [](int, Paths* path) { return SchemePathOrigin{path->getType(), false, 0}; };
    pressGenerate();
    ASSERT_EQ(boxes->boxes.size(), 1u);
    // The text of a pass stands alone in the box, without the line that names the item and its
    // card.
    EXPECT_EQ(boxes->boxes[0].text,
              "Some small through-hole contours could not be generated. Please return to Pocket "
              "Rough and check the model and hole selection.");
    EXPECT_EQ(system->getPath(), QList<Paths*>{former});
    // The active card was index 3 after the page was filled; the origin's item 0 moved it to the
    // first card.
    EXPECT_EQ(pageOf[PathType::Contour3D]->activeSchemeItem(), 0);
    EXPECT_FALSE(ProjectManager::getInstance().isAutoSavePaused());
}

TEST_F(SchemeGeneration, NextOnTheSetupAndInnerPages)
{
    auto* pages = page->findChild<QStackedWidget*>("stackedWidgetScheme");
    for (int i = 0; i < 3; ++i)
        page->addSchemeWidget(pageWithCards(PathType::Contour2D, 1), true);
    // Clears the change mark before each press, so each check of it speaks of that one step. The
    // recorded boxes are not cleared and add up over the test.
    const auto pressFrom = [&](int index) {
        pages->setCurrentIndex(index);
        ProjectManager::getInstance().setIsProjectChanged(false);
        pressGenerate();
    };

    // A guided scheme needs a model; a custom one does not.
    pressFrom(0);
    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(boxes->boxes[0].title, "Tip");
    EXPECT_EQ(boxes->boxes[0].text,
              "The workspace is empty. Please load a model before proceeding.");
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_FALSE(ProjectManager::getInstance().getIsProjectChanged());
    project().emSchemeType = SchemeType::Custom3D;
    const double stockBefore = project().stStockInfo.height;
    // Seven above the old height, so a card that still held its earlier end depth would differ
    // from the expected value.
    project().stStockInfo.height = stockBefore + 7.0;
    pressFrom(0);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
    // Every scheme page refreshed its cutters: each cut-through card read
    // the new stock height on the way.
    for (int i = 1; i < pages->count(); ++i) {
        auto* step = qobject_cast<SchemeStepWidget*>(pages->widget(i));
        ASSERT_EQ(step->schemeItems().size(), 1);
        auto* card = dynamic_cast<Contour2DSchemeItemWgt*>(step->schemeItems().front());
        ASSERT_NE(card, nullptr);
        // These cards cut through the stock, so their end depth follows its height. Finding the
        // new height on each page shows that leaving the setup page refreshed them all, not only
        // the page shown next.
        EXPECT_EQ(card->getSchemeItemInfo().endDepth, stockBefore + 7.0) << i;
        EXPECT_FALSE(card->areToolsDirty()) << i;
    }

    // An inner page moves on.
    pressFrom(1);
    EXPECT_EQ(pages->currentIndex(), 2);
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());

    // A four-axis relief's setup builds its rotary supports.
    project().emSchemeType = SchemeType::Relief4D;
    Mesh* part = work->rectangle(0, -5, 40, 10);
    // The supports are built around the chosen part, so the project needs both the model entry
    // that lists the mesh and the same id in the relief's selection.
    auto* model = new Graphics();
    model->setType(GraphicsType(3));
    model->setMeshesUuidList({part->uuid});
    project().lst3DModels.append(model);
    project().SchemeInfo4DRelief.lstSelectMashID = {part->uuid};
    auto* firstStep = qobject_cast<SchemeStepWidget*>(pages->widget(1));
    firstStep->findChild<QPushButton*>("btnTxtAddPath")->click();
    auto* fresh = dynamic_cast<Contour2DSchemeItemWgt*>(firstStep->schemeItems().back());
    ASSERT_NE(fresh, nullptr);
    // Remembers the card's end depth before the stock grows by 5. If leaving the setup page
    // refreshed this card as it does in the other schemes, the value would move with the stock.
    const double freshEnd = fresh->getSchemeItemInfo().endDepth;
    project().stStockInfo.height = freshEnd + 5.0;
    pressFrom(0);
    // Still the one box of the first press: neither the later steps nor the building of the
    // supports showed another.
    EXPECT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(fresh->getSchemeItemInfo().endDepth, freshEnd) << "the relief page fills its own";
    QStringList supports;
    for (const Graphics* entry : project().lst3DModels)
        if (entry->getType() == GraphicsType(4))
            supports << entry->getName();
    EXPECT_EQ(supports, (QStringList{"Chuck Support", "Tailstock Support"}));
}

// Checks an order that the end state cannot show. The scripted recommender counts the supports at
// the moment it is asked, and finding 0 then and 2 afterwards proves that the cutters were filled
// first.
TEST_F(SchemeGeneration, NextOnAFourAxisReliefSetupFillsTheCuttersBeforeTheSupports)
{
    auto* pages = page->findChild<QStackedWidget*>("stackedWidgetScheme");
    page->addSchemeWidget(new QWidget(), false);
    auto* relief = new Relief4DSchemeWgt();
    page->addSchemeWidget(relief, true);
    project().emSchemeType = SchemeType::Relief4D;
    Mesh* part = work->rectangle(0, -5, 40, 10);
    auto* model = new Graphics();
    model->setType(GraphicsType(3));
    model->setMeshesUuidList({part->uuid});
    project().lst3DModels.append(model);
    project().SchemeInfo4DRelief.lstSelectMashID = {part->uuid};
    const auto supportCount = [&] {
        int count = 0;
        for (const Graphics* entry : project().lst3DModels)
            count += entry->getType() == GraphicsType(4) ? 1 : 0;
        return count;
    };
    // Starts at -1, so a recommender that was not asked at all fails the check for 0 as well.
    int supportsWhenAsked = -1;
    Tool roughing;
    roughing.setId(QStringLiteral("rough"));
    roughing.setToolName(QStringLiteral("Rough 3"));
    Relief4DSchemeWgt::setRecommender({[&] {
                                           supportsWhenAsked = supportCount();
                                           ToolRecommendationResponse answer;
                                           answer.status = ToolRecommendationStatus::Success;
                                           RecommendedToolResult result;
                                           result.tool = roughing;
                                           answer.results = {result};
                                           return answer;
                                       },
                                       [] { return QList<RecommendedToolResult>(); }});
    pages->setCurrentIndex(0);
    pressGenerate();
    // Taken out right after the press and before the checks: the recommender is static and its
    // function refers to locals of this test, which a failed assertion would leave behind.
    Relief4DSchemeWgt::setRecommender({});
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(supportsWhenAsked, 0) << "the cutters come before the supports";
    EXPECT_EQ(supportCount(), 2);
    EXPECT_EQ(relief->roughCutterCount(), 1);
    ASSERT_EQ(project().SchemeInfo4DRelief.lstRoughTools.size(), 1);
    EXPECT_EQ(project().SchemeInfo4DRelief.lstRoughTools[0].getId(), "rough");
}

TEST_F(SchemeGeneration, AThreeDContourOnItsOwnOutlinesIsGeneratedThereAndHidden)
{
    // Hidden afterwards unless the operation was applied from its dialog.
    for (const bool fromDialog : {false, true}) {
        SCOPED_TRACE(fromDialog);
        TearDown();
        SetUp();
        showLastPage({PathType::Contour3D});
        Contour3DPath* made = nullptr;
        script.convert = [&] {
            // Built without bodies and then given the outline both as its selection and as its
            // contour list. The second is what marks it as an operation that already has outlines
            // of its own.
            made = contour3D({}, "outline");
            made->setSelectedMeshesUuid({outline->uuid});
            made->setContourMeshList({outline->uuid});
            made->setDepth(Depth(0.0, 5.0));
            made->isReturnedToList = fromDialog;
            return QList<Paths*>{made};
        };
        pressGenerate();
        ASSERT_TRUE(boxes->boxes.empty()) << boxes->boxes[0].text.toStdString();
        ASSERT_EQ(system->getPath(), QList<Paths*>{made});
        EXPECT_EQ(made->getPathState(), PathState(1));
        EXPECT_FALSE(made->getMapGcodeMeshesUuid().empty());
        // The outline's own depth (its plane, 0) became the end depth.
        EXPECT_DOUBLE_EQ(made->getDepth()->getEndDepth(), 0.0);
        EXPECT_EQ(made->getChooseType(), 2);
        EXPECT_EQ(made->getSelectedMeshesUuid(), std::vector<std::string>{outline->uuid});
        EXPECT_EQ(made->getSelectObjCount(), 1);
        // The outline starts visible. A generated scheme hides it, while an operation applied from
        // its dialog leaves it as the user saw it.
        EXPECT_EQ(outline->visibility(), fromDialog);
    }
}

// A guided contour measured on a model that reaches below its stock (the
// deeper hole's bottom 1 mm under the bottom face, 5 mm below the origin
// plane here) stops at the stock bottom and says so; the run goes on.
TEST_F(SchemeGeneration, NothingBelowStockInAGuidedContour)
{
    SchemeGenerationServices services;
    // Two holes, with bottoms at z -4 and -6. The deeper one asks for an end depth of 6, but the
    // stock ends at 5, so the toolpath is cut back by 1 and the box reports 1.000 mm.
    services.collectHoleBottoms = [](const StepFaceSelectionMap&) {
        return std::vector<std::vector<glm::vec3>>{
            {{0, 0, -4}, {2, 0, -4}, {2, 2, -4}, {0, 2, -4}},
            {{10, 0, -6}, {12, 0, -6}, {12, 2, -6}, {10, 2, -6}}};
    };
    SchemeGenerationServices::set(services);
    // The figures below rest on the stock's bottom lying at z -5. Should the fixture's stock
    // change, the test stops here and not at a puzzling depth.
    ASSERT_DOUBLE_EQ(-facade->getStockAABBInCoord().min.z, 5.0);
    showLastPage({PathType::Contour3D});
    Contour3DPath* made = nullptr;
    script.convert = [&] {
        // The count of 2 has to match the two bottoms the service returns; a hole without an
        // outline would fail the run.
        made = contour3D({}, "holes", 2);
        made->isShowStrategy2 = true;
        made->setChooseType(1);
        made->setStepMeshFaceSelectionMap({{"part", {3, 4}}});
        return QList<Paths*>{made};
    };
    pressGenerate();
    // A notice and not a failure: one box is shown, yet the operation is committed and generated.
    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_TRUE(boxes->boxes[0].text.contains("1.000 mm below the stock's bottom face"))
        << boxes->boxes[0].text.toStdString();
    ASSERT_EQ(system->getPath(), QList<Paths*>{made});
    EXPECT_EQ(made->getPathState(), PathState(1));
    EXPECT_DOUBLE_EQ(made->getDepth()->getEndDepth(), 5.0);
}

// A guided 3D drill or thread on the faces of a hole that reaches 1 mm
// under its stock: the card's faces (not the view's, which holds none)
// give the depth, and the run says that the toolpath stops at the stock
// bottom, as the guided contour does.
TEST_F(SchemeGeneration, NothingBelowStockInAGuidedDrillOrThread)
{
    for (const PathType kind : {PathType::Drill3D, PathType::Thread3D}) {
        SCOPED_TRACE(kind == PathType::Drill3D ? "drill" : "thread");
        TearDown();
        SetUp();
        const glm::AABB stock = facade->getStockAABBInCoord();
        ASSERT_DOUBLE_EQ(-stock.min.z, 5.0);
        // With the stock's bottom at -5, the hole reaches from -6 up to the stock's top, which
        // makes it 1 mm too deep.
        Mesh* hole = stepFaces(scene(), {3}, {stock.min.z - 1.0f}, {stock.max.z});
        // Empties the view's own selection, so the depth can come only from the face map set on
        // the operation below.
        hole->selectedFaces.clear();
        showLastPage({kind});
        script.convert = [&] {
            Paths* made = nullptr;
            if (kind == PathType::Drill3D)
                made = new Drill3DPath();
            else
                made = new Thread3DPath();
            made->setType(kind);
            made->setSafePosition(bridgetest::shippedHeights());
            Tool* cutter = bridgetest::cutter(3.0, 1.0, kind == PathType::Drill3D ? 5 : 6);
            // Thread data that fits together: 8.0 less the pitch of 1.25 gives the 6.75 drill. It
            // is set for both kinds, so the two cases share one cutter set-up.
            cutter->setThreadSpecification(8.0);
            cutter->setPitch(1.25);
            cutter->setDrillDiameter(6.75);
            made->appendTool(cutter);
            made->setSelectedMeshesUuid({hole->uuid});
            made->setSelectObjCount(1);
            made->setStepMeshFaceSelectionMap({{hole->uuid, {3}}});
            return QList<Paths*>{made};
        };
        boxes->answer(QMessageBox::Yes); // the model below its stock: as it lies
        pressGenerate();
        const QStringList texts = shownTexts();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& text) {
            return text.contains("reaches 1.000 mm below the stock's bottom face. The toolpath "
                                 "stops at the stock bottom");
        })) << texts.join('\n').toStdString();
        // Measuring the card's faces must not leave them selected in the view.
        EXPECT_TRUE(hole->selectedFaces.empty());
    }
}

TEST_F(SchemeGeneration, DrillMillingFollowsTheBottomsOfTheChosenHoles)
{
    const std::vector<std::vector<glm::vec3>> squares = {
        {{0, 0, -4}, {2, 0, -4}, {2, 2, -4}, {0, 2, -4}},
        {{10, 0, -6}, {12, 0, -6}, {12, 2, -6}, {10, 2, -6}}};
    // Each case gives the number of outlines the service returns, the number of holes the
    // operation counts, how often the service should be asked and whether the run succeeds. Two
    // outlines for three holes fail, as do none for one. An operation limited to the outer outline
    // does not ask at all.
    const struct
    {
        const char* name;
        size_t outlines;
        int chosenHoles;
        bool outerOnly;
        int collected;
        bool generated;
    } cases[] = {
        {"an outline per hole", 2, 2, false, 1, true},
        {"a hole without outline", 2, 3, false, 1, false},
        {"no outline", 0, 1, false, 1, false},
        {"the outer outline only", 2, 2, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        int collected = 0;
        StepFaceSelectionMap asked;
        SchemeGenerationServices services;
        services.collectHoleBottoms = [&](const StepFaceSelectionMap& faces) {
            ++collected;
            asked = faces;
            // Hands out the first c.outlines squares: with 0 the range is empty, with 2 it holds
            // both.
            return std::vector<std::vector<glm::vec3>>(squares.begin(),
                                                       squares.begin() + c.outlines);
        };
        SchemeGenerationServices::set(services);
        // A stock deep enough for both holes: their bottoms lie in it.
        facade->changeGrid(100.0f, 100.0f, 20.0f, true, true);
        showLastPage({PathType::Contour3D});
        Contour3DPath* made = nullptr;
        script.convert = [&] {
            made = contour3D({}, "holes", c.chosenHoles);
            made->isShowStrategy2 = true;
            made->outerContourOnly = c.outerOnly;
            made->setChooseType(1);
            made->setStepMeshFaceSelectionMap({{"part", {3, 4, 7}}});
            return QList<Paths*>{made};
        };
        pressGenerate();
        EXPECT_EQ(collected, c.collected);
        if (!c.generated) {
            // The outer-only case has not asked the service, so only the cases that did are
            // checked for the box and for outlines left in the scene.
            if (c.collected) {
                ASSERT_EQ(boxes->boxes.size(), 1u);
                EXPECT_TRUE(boxes->boxes[0].text.startsWith(
                    "Toolpath generation failed at item 1/1 (card \"3D Contour-1\" of the "
                    "Create Contours page)."))
                    << boxes->boxes[0].text.toStdString();
                int outlinesInScene = 0;
                for (const auto& layer : scene()->layers)
                    for (Mesh* root : layer.second)
                        root->traverse([&](Mesh* node) {
                            // Searching backwards from position 0 finds the prefix only at the
                            // start of the name. The comparison adds 1 or 0.
                            outlinesInScene += node->name.rfind("drillMillingHoleContour_", 0) == 0;
                        });
                EXPECT_EQ(outlinesInScene, 0);
            }
            EXPECT_EQ(system->getPath(), QList<Paths*>{former});
            continue;
        }
        // The service must get the faces as the card chose them; a lost face would mean a hole
        // without an outline.
        EXPECT_EQ(asked, (StepFaceSelectionMap{{"part", {3, 4, 7}}}));
        ASSERT_TRUE(boxes->boxes.empty()) << boxes->boxes[0].text.toStdString();
        ASSERT_EQ(system->getPath(), QList<Paths*>{made});
        EXPECT_EQ(made->getPathState(), PathState(1));
        const std::vector<std::string> contours = made->getContourMeshList();
        ASSERT_EQ(contours.size(), 2u);
        // After the run the operation works on the new outlines: they replace the face choice as
        // its selection, with the count and the choice type changed to match.
        EXPECT_EQ(made->getSelectedMeshesUuid(), contours);
        EXPECT_EQ(made->getSelectObjCount(), 2);
        EXPECT_EQ(made->getChooseType(), 2);
        // The deeper bottom gives the end depth.
        EXPECT_DOUBLE_EQ(made->getDepth()->getEndDepth(), 6.0);
        for (size_t i = 0; i < contours.size(); ++i) {
            const Mesh* mesh = scene()->getMeshById(contours[i]);
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->name, "drillMillingHoleContour_" + mesh->uuid);
            EXPECT_EQ(mesh->kind, MeshType::Vector2D);
            EXPECT_TRUE(mesh->pickable);
            // The outline hangs under the node of the work coordinate system, so its points are
            // coordinates in that system and can be compared with the squares directly.
            ASSERT_NE(mesh->parent, nullptr);
            EXPECT_EQ(mesh->parent->uuid, work->coordinateId);
            EXPECT_FALSE(mesh->visibility());
            // Closed: every corner to the next and the last back to the first.
            const std::vector<glm::vec3>& points = mesh->geometry->position.data;
            // Four edges stored as separate pairs of points make 8. Pair k runs from corner k to
            // the next, and for k = 3 the remainder of 4 by 4 leads back to corner 0.
            ASSERT_EQ(points.size(), 8u);
            for (size_t k = 0; k < 4; ++k) {
                EXPECT_EQ(points[2 * k], squares[i][k]);
                EXPECT_EQ(points[2 * k + 1], squares[i][(k + 1) % 4]);
            }
        }
    }
}

// No service is scripted, so the program's own function has to find the bore's bottom rim from the
// face records and the displayed triangles.
TEST_F(SchemeGeneration, DrillMillingReadsTheHoleBottomsOfTheFaceSelection)
{
    // A part whose one bore (face 1, radius 3 about (4, 5), z 0 to 10) is
    // an octagon on screen.
    using namespace stepmeshfixture;
    auto* part = new Mesh("part.step", nullptr, MeshType::StepModel);
    part->stepFaceCount = 2;
    part->stepFaceCache->stepFaceRecords = {boreRecord(1, 4, 5, 3, 0, 10, Math::kTwoPi),
                                            planeRecord(2, {0, 0, 1}, -50, -50)};
    // One entry per face in the order of the records: the bore borders on the plane and the plane
    // on the bore.
    part->stepFaceCache->stepFaceNeighbours = {{2}, {1}};
    auto* geometry = new Geometry();
    // Must be on before the quads are added, since the face number of each quad is how the wall is
    // recognised as face 1.
    geometry->face_id.enabled = true;
    std::vector<glm::vec3> rim;
    // Eight corners, 45 degrees apart, on the circle of radius 3 about (4, 5). The first lies at
    // (7, 5).
    for (int k = 0; k < 8; ++k) {
        const double a = Math::kTwoPi * k / 8;
        rim.emplace_back(4 + 3 * float(std::cos(a)), 5 + 3 * float(std::sin(a)), 0.0f);
    }
    // One wall quad per side, from z 0 up to 10. The remainder joins the eighth corner to the
    // first, so the bore is closed all round.
    for (size_t k = 0; k < rim.size(); ++k) {
        const glm::vec3 a = rim[k], b = rim[(k + 1) % rim.size()];
        addQuad(*geometry, {1.0f, {{a, b, b + glm::vec3(0, 0, 10), a + glm::vec3(0, 0, 10)}}});
    }
    part->geometry = geometry;
    scene()->add("Models", part);

    showLastPage({PathType::Contour3D});
    Contour3DPath* made = nullptr;
    script.convert = [&] {
        made = contour3D({}, "holes", 1);
        made->isShowStrategy2 = true;
        made->setChooseType(1);
        made->setStepMeshFaceSelectionMap({{part->uuid, {1}}});
        return QList<Paths*>{made};
    };
    pressGenerate();
    ASSERT_TRUE(boxes->boxes.empty()) << boxes->boxes[0].text.toStdString();
    ASSERT_EQ(made->getContourMeshList().size(), 1u);
    // Hides the fixture's member of the same name; from here on the word means the outline that
    // the run made.
    const Mesh* outline = scene()->getMeshById(made->getContourMeshList().front());
    ASSERT_NE(outline, nullptr);
    const std::vector<glm::vec3>& points = outline->geometry->position.data;
    // Eight sides with two points each. Every point must lie on the bore's circle and at z 0, its
    // lower end, so the upper rim at z 10 was not taken.
    ASSERT_EQ(points.size(), 16u);
    for (const glm::vec3& p : points) {
        EXPECT_NEAR(std::hypot(p.x - 4.0, p.y - 5.0), 3.0, 1e-4);
        EXPECT_NEAR(p.z, 0.0, 1e-6);
    }
}

// The program's table asks the cutter library for the top-clearance
// pocket's cutter: the 3.175 mm flat end with the shortest flute that
// reaches the depth, or the recommendation's reason.
TEST(SchemeGenerationServicesTable, TopClearanceCutterFromTheLibrary)
{
    using namespace strategytest;
    SchemeGenerationServices::set({});
    ProjectInfo& info = ProjectManager::getInstance().getProjectInfo();
    // This test has no fixture that resets the project, so it keeps a copy and puts it back at the
    // end.
    const ProjectInfo saved = info;
    ArrangedLibrary library;
    // The stock's material has to be the one the cutting data below is for, or the library would
    // offer no cutter for it.
    info.stStockInfo.materialobj.materialId = "alu";
    info.stStockInfo.material.metalDuty = 0;
    const ToolProperties data = cuttingData("p", "alu", 800);
    library.official(
        {group("g", "Flat", "",
               {cutter("long", 1, 3.175, 6, {data}, 22), cutter("short", 1, 3.175, 6, {data}, 12),
                cutter("wide", 1, 6, 6, {data}, 12)})});
    // The filter keeps the tools it has read. Without this it could answer from a library used
    // earlier, and without the same call at the end a later test could get these cutters.
    ToolFilter::invalidateInitialToolsCache();

    const auto& recommend = SchemeGenerationServices::get().recommendTopClearanceTool;
    QString message;
    std::unique_ptr<Tool> tool = recommend("Top Clearance", 10.0, message);
    ASSERT_TRUE(tool);
    // A depth of 10 is within reach of both 3.175 mm cutters, with flutes of 12 and 22, and the
    // shorter one wins. The 6 mm cutter is out because of its diameter.
    EXPECT_EQ(tool->getId(), "short");
    EXPECT_TRUE(message.isEmpty());

    // A depth of 30 is beyond the longest flute, 22. The answer is then a null pointer, and the
    // reason comes through the message.
    tool = recommend("Top Clearance", 30.0, message);
    EXPECT_FALSE(tool);
    EXPECT_EQ(message, "The available 3.175 mm Flat End tools do not have enough flute length. A "
                       "flute length of at least 30.000 mm is required.");

    ToolFilter::invalidateInitialToolsCache();
    info = saved;
}

TEST(SchemeGenerationTexts, DisplayNamesAndFailureMessages)
{
    EXPECT_EQ(schemePathTypeDisplayName(PathType::Contour3D), "3D Contour");
    EXPECT_EQ(schemePathTypeDisplayName(PathType::VCarve), "Toolpath");
    EXPECT_EQ(schemePathTypeDisplayName(PathType::Rotation4D), "4Axis");
    // A value outside the known kinds gets the general name, as VCarve does.
    EXPECT_EQ(schemePathTypeDisplayName(PathType(99)), "Toolpath");
    const struct
    {
        // Each row lacks one thing that the detailed message needs: a valid index, a total above 0
        // or a name. Any one of them is enough for the plain text.
        int index, total;
        const char* name;
    } plain[] = {{-1, 5, "3D Contour"}, {0, 0, "3D Contour"}, {0, 5, ""}};
    for (const auto& c : plain)
        EXPECT_EQ(schemeToolpathFailureMessage(c.index, c.total, c.name),
                  "Generate Toolpath Failed!");
    EXPECT_TRUE(schemeToolpathFailureMessage(0, 1, "2D Pocket")
                    .startsWith("Toolpath generation failed at item 1/1 (2D Pocket)."));
}

// A conversion that builds two operations into owners and then asks a
// service for a depth, as the real conversions do between operations.
class ServiceConversionStrategy : public SchemeStrategy
{
public:
    ServiceConversionStrategy(SchemeType type, StrategyScript& script, int& alive,
                              std::function<Paths*()> make)
        : SchemeStrategy(type), script(script), alive(alive), make(std::move(make))
    {
    }
    QList<Paths*> convertSchemeToPaths(ISchemeContext*) override
    {
        // The owners are what is being tried: when the service throws, leaving this function
        // destroys both operations. Raw pointers would be lost, since the page has not received
        // them yet.
        OwnedPaths owned;
        for (int i = 0; i < 2; ++i) {
            std::unique_ptr<Paths> path(make());
            // Raised here and lowered in the destructor of WatchedContour, so the shared count
            // tells how many operations still exist.
            ++alive;
            owned.push_back(std::move(path));
        }
        // The depth itself is not used; the call stands where a conversion can throw with
        // operations already built. The release below is reached only if it returns.
        SchemeConversionServices::get().depthFromMeshBounds(nullptr, {"outline"});
        return releaseSchemePaths(owned);
    }
    void restoreToolpathGenerationContext(ISchemeContext*, SchemeScenePort*) override
    {
        ++script.restores;
    }

private:
    StrategyScript& script;
    int& alive;
    std::function<Paths*()> make;
};

// An operation that tells the test when it goes.
class WatchedContour : public Contour2DPath
{
public:
    explicit WatchedContour(int& alive) : alive(alive) {}
    ~WatchedContour() override { --alive; }

private:
    int& alive;
};

// The Design page's run over a conversion or a pass that throws: the text
// is the failure, the transaction leaves nothing, the slot returns.
using SchemeTransactionOnPage = SchemeGeneration;

TEST_F(SchemeTransactionOnPage, AThrowingConversionServiceFailsTheRunWithItsText)
{
    int alive = 0;
    // Takes the place of the fixture's maker. It needs no restoring here, because TearDown puts
    // back the one from before SetUp.
    SchemeStrategyFactory::setMaker([&](SchemeType type) -> SchemeStrategy* {
        return new ServiceConversionStrategy(type, script, alive, [&] {
            Paths* path = new WatchedContour(alive);
            path->setType(PathType::Contour2D);
            return path;
        });
    });
    SchemeConversionServices services;
    // The return type is written out because a body that only throws would be taken for void,
    // which does not fit a service that returns a double.
    services.depthFromMeshBounds = [](Scene*, const std::vector<std::string>&) -> double {
        throw std::runtime_error("The hole faces could not be read.");
    };
    const SchemeConversionServices previous = SchemeConversionServices::set(services);
    showLastPage({PathType::Contour2D});
    const std::size_t meshes = generator->made.size();

    // The run starts in a slot, and Qt does not support exceptions that leave one. The page has to
    // catch it and turn its text into the box.
    EXPECT_NO_THROW(pressGenerate());
    // Put back before the first assertion, so that a failed check cannot leave the throwing
    // service to later tests.
    SchemeConversionServices::set(previous);

    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(boxes->boxes[0].title, "Warning");
    EXPECT_EQ(boxes->boxes[0].text, "The hole faces could not be read.");
    // Both operations were destroyed on the way out: two up, two down.
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(script.restores, 1);
    EXPECT_EQ(generator->made.size(), meshes);
    EXPECT_EQ(system->getPath(), QList<Paths*>{former});
    EXPECT_TRUE(inScene(formerMesh->uuid));
    EXPECT_FALSE(ProjectManager::getInstance().isAutoSavePaused());
    EXPECT_EQ(project().emSchemeType, SchemeType::CNC2D);
}

// Here the conversion succeeds and a pass throws, so the page already holds the operations and has
// to dispose of them and of their outlines itself.
TEST_F(SchemeTransactionOnPage, AThrowingPassRollsTheRunBack)
{
    SchemeGenerationServices services;
    services.analyze = [](const std::vector<std::string>&,
                          const StepFaceSelectionMap&) -> PocketRoughTopClearanceAnalysis {
        throw std::runtime_error("The STEP faces of the body could not be analysed.");
    };
    SchemeGenerationServices::set(services);
    std::vector<std::string> contourIds;
    script.convert = [&] {
        Paths* plain = contour(PathType::Contour2D);
        Contour3DPath* top = contour3D({"A"}, "top");
        // A contour already in the scene, which the rollback must take.
        Mesh* mesh = work->rectangle(40, 40, 2, 2);
        contourIds = {mesh->uuid};
        // The contour list is what links the outline to the operation; through it the rollback
        // knows that this mesh belongs to the run.
        top->setContourMeshList(contourIds);
        return QList<Paths*>{plain, top};
    };
    script.originOf = [](int, Paths*) { return SchemePathOrigin{PathType::Pocket3D, false, 0}; };
    // A roughing page holds one card even when four are asked for, so item 0 of the origin is its
    // only card.
    showLastPage({PathType::Pocket3D});

    EXPECT_NO_THROW(pressGenerate());

    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(boxes->boxes[0].text, "The STEP faces of the body could not be analysed.");
    EXPECT_EQ(script.restores, 1);
    ASSERT_EQ(contourIds.size(), 1u);
    EXPECT_FALSE(inScene(contourIds[0]));
    EXPECT_EQ(system->getPath(), QList<Paths*>{former});
    EXPECT_TRUE(inScene(formerMesh->uuid));
    EXPECT_EQ(project().emSchemeType, SchemeType::CNC2D);
}

} // namespace
} // namespace machiningpage
