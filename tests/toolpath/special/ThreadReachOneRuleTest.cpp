// One reach rule for thread mills on both roads: the guided road's thread
// card takes a thread mill for a tapped hole exactly when the custom
// road's thread operation, given that mill, threads the hole without
// refusing its holder; and each refusal names the figures it judged by.
// Where the held mills have other threads than the hole's, the card offers
// one told the hole's thread exactly when the custom operation, told the
// thread its refusal offers, cuts the hole with it.
// Over seeded blind tapped holes in STEP blocks written through
// OpenCASCADE, with a library of thread mills whose reach lies around the
// hole's depth.

#include "tests/support/EngineScene.h"
#include "tests/support/StepScene.h"
#include "tests/toolpath/special/ThreadMillLibrary.h"

#include "cad/step/StepFaceCache.h"
#include "model/CutterReachRule.h"
#include "recommend/strategies/Thread2DToolStrategy.h"
#include "recommend/strategies/ThreadRespecification.h"
#include "scene/Mesh.h"
#include "scene/SceneView.h"
#include "toolpath/special/Thread3DGenerator.h"
#include "toolpath/special/ThreadFit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Tap
{
    double nominal, pitch, pilot, mill;
};

// Metric coarse taps: the pilot hole and a mill that turns in it.
constexpr Tap kTaps[] = {
    {3.0, 0.5, 2.5, 2.0}, {4.0, 0.7, 3.3, 2.6}, {5.0, 0.8, 4.2, 3.175}, {6.0, 1.0, 5.0, 4.0}};

// One seeded tapped hole and the two mills of its size the library holds,
// standing out of their holders somewhere around the hole's depth.
struct TappedHole
{
    Tap tap;
    double depth = 0.0;
    double reaches[2] = {0.0, 0.0};
};

TappedHole tappedHoleOf(unsigned seed)
{
    std::mt19937 random(seed);
    TappedHole hole;
    hole.tap = kTaps[std::uniform_int_distribution<int>(0, 3)(random)];
    hole.depth = std::round(std::uniform_real_distribution<double>(6.0, 18.0)(random) * 10) / 10;
    for (double& reach : hole.reaches)
        reach = hole.depth +
                std::round(std::uniform_real_distribution<double>(-3.0, 3.0)(random) * 100) / 100;
    // Now and then one stands out exactly as deep as the thread goes.
    if (seed % 3 == 0)
        hole.reaches[0] = hole.depth;
    return hole;
}

Tool threadMill(const QString& id, const Tap& tap, double reach)
{
    return ThreadMillLibrary::mill(id, tap.mill, tap.nominal, tap.pitch, tap.pilot, reach);
}

QString mm(double value)
{
    return QString::number(value, 'f', 2);
}

class ThreadReachOneRule : public ::testing::TestWithParam<unsigned>
{
protected:
    void SetUp() override
    {
        hole = tappedHoleOf(GetParam());
        view.mainScene = &world.scene;
        SceneView::install(&view);
        ASSERT_TRUE(folder.isValid());
        std::string error;
        model = brenwick::test::stepkit::loadIntoScene(
            world.scene,
            brenwick::test::stepkit::boxWithBores(40, 30, 25,
                                                  {{20, 15, 0.5 * hole.tap.pilot, hole.depth}}),
            25, folder.filePath("block.step").toStdString(), error);
        ASSERT_NE(model, nullptr) << error;
        for (int k = 0; k < 2; ++k)
            mills << threadMill(QStringLiteral("t%1").arg(k), hole.tap, hole.reaches[k]);
        library = std::make_unique<ThreadMillLibrary>(mills);
    }
    void TearDown() override
    {
        library.reset();
        SceneView::install(nullptr);
    }

    // The guided road's card: its request for the picked hole.
    ToolRecommendationResponse guided() const
    {
        Thread2DRecommendParams p;
        p.toolpathName = QStringLiteral("3D Thread");
        p.materialId = QStringLiteral("alu");
        p.chuckDiameters = {6.0};
        p.isInternalThread = true;
        p.internalDiameterWindow = true;
        p.holeDiameters = {hole.tap.pilot};
        p.minHoleDiameter = hole.tap.pilot;
        p.machiningDepth = hole.depth;
        return Thread2DToolStrategy::recommendThreadSpec(p);
    }

    // The custom road's operation with `mill` on the hole's wall: empty
    // when it threads the hole, else what it said.
    std::string custom(const Tool& mill)
    {
        return customWith(mill, hole.tap.nominal, hole.tap.pitch, hole.tap.pilot);
    }

    // The same, the operation told the thread `nominal` x `pitch` with its
    // pilot `drill`; a refused thread's offer into `offered` when given.
    std::string customWith(const Tool& mill, double nominal, double pitch, double drill,
                           ThreadRespecification* offered = nullptr)
    {
        std::vector<int32_t> wall;
        for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords)
            if (r.surfaceKind == 1 && std::abs(r.radius - 0.5 * hole.tap.pilot) < 1e-3)
                wall.push_back(r.faceIndex);
        if (wall.empty())
            return "no wall picked";
        model->selectedFaces = wall;
        model->pickedFace = wall.back();
        Thread3DGenerator generator(&world.scene);
        generator.setSelectedMeshes({model});
        Thread3DPara para;
        para.tool = mill;
        para.toolRadius = static_cast<float>(0.5 * mill.getDiameter());
        para.threadSpecification = nominal;
        para.pitch = pitch;
        para.drillDiameter = drill;
        para.startZ = para.safeZ = 15.0f;
        para.feedRate = 650.0f;
        para.plungeFeedRate = 216.0f;
        para.layerCount = 1;
        try {
            const int code = generator.CreateThreadMesh(para);
            return code == 0 ? std::string() : "code " + std::to_string(code);
        } catch (const SpecialPaths::ThreadMisfit& misfit) {
            if (offered) {
                offered->nominal = misfit.nominal;
                offered->pitch = misfit.pitch;
                offered->pilot = misfit.drillDiameter;
            }
            return misfit.what();
        } catch (const std::exception& error) {
            return error.what();
        }
    }

    TappedHole hole;
    QList<Tool> mills;
    std::unique_ptr<ThreadMillLibrary> library;
    brenwick::test::EngineScene world;
    SceneView view;
    QTemporaryDir folder;
    Mesh* model = nullptr;
};

TEST_P(ThreadReachOneRule, TheGuidedCardTakesWhatTheCustomOperationCuts)
{
    SCOPED_TRACE("M" + std::to_string(hole.tap.nominal) + " " + std::to_string(hole.depth) +
                 " deep, reaches " + std::to_string(hole.reaches[0]) + " and " +
                 std::to_string(hole.reaches[1]));
    const ToolRecommendationResponse card = guided();
    QStringList taken;
    if (card.status == ToolRecommendationStatus::Success) {
        taken << card.results.first().tool.getId();
        for (const Tool& other : card.results.first().alternatives)
            taken << other.getId();
    }
    double farthest = 0.0;
    for (const Tool& mill : mills) {
        const std::string said = custom(mill);
        const bool cuts = said.empty();
        EXPECT_EQ(taken.contains(mill.getId()), cuts)
            << mill.getToolName().toStdString() << ": the custom road said \"" << said << "\"";
        EXPECT_EQ(cuts, cutterreach::threadMillReaches(mill, hole.depth));
        if (!cuts) {
            // The custom road's refusal names the depth and the reach.
            EXPECT_NE(said.find(mm(hole.depth).toStdString() + " mm down the hole"),
                      std::string::npos)
                << said;
            EXPECT_NE(said.find("stands only " + mm(mill.getStickoutLength()).toStdString()),
                      std::string::npos)
                << said;
        }
        farthest = std::max(farthest, mill.getStickoutLength());
    }
    if (taken.isEmpty()) {
        // And so does the card's.
        const QString said = card.failure.message;
        EXPECT_TRUE(said.contains(QStringLiteral("(%1 mm)").arg(mm(hole.depth))))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("reaches %1 mm").arg(mm(farthest))))
            << said.toStdString();
    }
}

// Held mills of other threads than the hole's: the guided card offers one
// told the hole's thread exactly when the custom road's operation, given
// that mill and taking the thread its refusal offers, threads the hole;
// and the card offers the same thread.
TEST_P(ThreadReachOneRule, TheCardOffersAToldMillWhereTheCustomOperationCutsWithIt)
{
    std::mt19937 random(GetParam() * 7919u);
    QList<Tool> others;
    for (int k = 0; k < 2; ++k) {
        Tap other = hole.tap;
        while (other.nominal == hole.tap.nominal)
            other = kTaps[std::uniform_int_distribution<int>(0, 3)(random)];
        others << threadMill(QStringLiteral("o%1").arg(k), other, hole.reaches[k]);
    }
    library.reset();
    library = std::make_unique<ThreadMillLibrary>(others);
    const Thread2DRecommendParams request = [&] {
        Thread2DRecommendParams p;
        p.toolpathName = QStringLiteral("3D Thread");
        p.materialId = QStringLiteral("alu");
        p.chuckDiameters = {6.0};
        p.isInternalThread = p.internalDiameterWindow = true;
        p.holeDiameters = {hole.tap.pilot};
        p.minHoleDiameter = hole.tap.pilot;
        p.machiningDepth = hole.depth;
        return p;
    }();
    const ThreadRespecification offer = ThreadRespecification::heldMillFor(request);
    bool anyCuts = false;
    for (const Tool& mill : others) {
        ThreadRespecification refused;
        const std::string own = customWith(mill, mill.getThreadSpecification(), mill.getPitch(),
                                           mill.getDrillDiameter(), &refused);
        EXPECT_NE(own, "") << mill.getToolName().toStdString() << " cut with its own thread";
        const bool cuts = refused.offered() &&
                          customWith(mill, refused.nominal, refused.pitch, refused.pilot).empty();
        anyCuts = anyCuts || cuts;
        if (offer.offered() && offer.mill.getId() == mill.getId()) {
            EXPECT_TRUE(cuts) << mill.getToolName().toStdString() << ": " << own;
            EXPECT_DOUBLE_EQ(offer.nominal, refused.nominal);
            EXPECT_DOUBLE_EQ(offer.pitch, refused.pitch);
            EXPECT_DOUBLE_EQ(offer.pilot, refused.pilot);
            // The custom road's sentence, but for the place it names.
            EXPECT_EQ(own.rfind(offer.said.left(40).toStdString(), 0), 0u) << own;
        }
    }
    EXPECT_EQ(offer.offered(), anyCuts)
        << "M" << hole.tap.nominal << " " << hole.depth << " deep: "
        << (offer.offered() ? offer.mill.getToolName().toStdString() : std::string("none"));
}

INSTANTIATE_TEST_SUITE_P(TappedHoles, ThreadReachOneRule, ::testing::Range(1u, 13u));

// A card whose held mills are for another thread names each one's thread,
// the holes it cuts and its reach, and the library's mill that fits the
// hole with the collet that would hold it.
TEST(ThreadReachOneRuleText, TheHeldMillsAndTheOneThatFitsAreNamed)
{
    const Tap m4 = kTaps[1], m5 = kTaps[2];
    Tool held = threadMill("m4", m4, 13.4);
    Tool unheld = threadMill("m5", m5, 13.6);
    unheld.setHandleDiameter(4.0);
    const ThreadMillLibrary library({held, unheld});
    Thread2DRecommendParams p;
    p.materialId = QStringLiteral("alu");
    p.chuckDiameters = {6.0};
    p.isInternalThread = p.internalDiameterWindow = true;
    p.holeDiameters = {4.2};
    p.machiningDepth = 12.0;
    const ToolRecommendationResponse r = Thread2DToolStrategy::recommendThreadSpec(p);
    ASSERT_EQ(r.status, ToolRecommendationStatus::NoMatchingTool);
    EXPECT_EQ(r.failure.message.toStdString(),
              "No thread mill the project's collets hold fits the 4.20 mm hole 12.00 mm deep: "
              "\"Thread m4 reach 13.4\" cuts M4 x 0.7 in holes of 3.24 to 3.93 mm and stands "
              "13.40 mm out of its holder. \"Thread m5 reach 13.6\" (M5 x 0.8, 13.60 mm out of "
              "its holder) fits it, held by a 4 mm collet: tick the 4 mm Spindle Collet "
              "Diameter in the project settings.");
}

} // namespace
