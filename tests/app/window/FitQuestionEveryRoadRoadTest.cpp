// The fit question holds on every road that takes a model, guided or
// custom, block or bar: by hand in the program's window from a fresh data
// folder, a seeded disc or rod opened through the menu's Add and Next on
// the set-up page. A part its stock does not hold is named before anything
// else, with the stock that holds it offered; answered No the road stays
// on the set-up page, answered Apply the stock holds the part and the road
// goes on. A part that fits asks nothing.
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/FreshLibraryWindow.h"
#include "tests/app/window/GeneratedStl.h"
#include "tests/app/window/RoadSteps.h"
#include "ui/design/ModelStockFit.h"
#include "workspace/Interaction.h"

#include <QMessageBox>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using testwait::pumpUntil;

enum class Answer { None, No, Apply };

struct FitCase
{
    const char* name;
    const char* mode;
    bool bar;
    bool custom;
    bool outgrows;
    Answer answer;
    std::uint32_t seed;
};

void PrintTo(const FitCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string outsideNow()
{
    std::vector<std::string> ids;
    for (const Graphics* model : ProjectManager::getInstance().getProjectInfo().lst3DModels)
        for (const std::string& id : model->getMeshesUuidList())
            ids.push_back(id);
    return ModelStockFit::outsideProjectStock(*Interaction::getInstance(), ids).toStdString();
}

class FitQuestionEveryRoad : public FreshLibraryWindow,
                             public ::testing::WithParamInterface<FitCase>
{
protected:
    // Whether the road has left its set-up page: a guided road's first
    // scheme page, a custom road's operation list.
    bool leftSetUp() const
    {
        if (GetParam().custom) {
            const auto* stack =
                design.page->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
            return stack && stack->currentIndex() == kOperationList;
        }
        const QStackedWidget* stack = roadsteps::schemeStack(design);
        return stack && stack->currentIndex() != 0;
    }
    static constexpr int kOperationList = 2;
};

TEST_P(FitQuestionEveryRoad, AskedOnNextWithTheStockThatHoldsIt)
{
    const FitCase c = GetParam();
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(newProjectShown(QString::fromLatin1(c.mode)));
    // Against the fresh stock (a block 100 x 100 x 20, a bar 35 across):
    // a part too thick or too wide for it by 5 to 25 mm, or one that
    // fits.
    std::mt19937 random(c.seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    const float room =
        static_cast<float>(c.bar ? std::min(stock.width, stock.height) : stock.height);
    const float measure =
        c.outgrows ? room + 5.0f + 20.0f * unit(random) : room * (0.3f + 0.6f * unit(random));
    const float across = c.bar ? measure : 30.0f + 40.0f * unit(random);
    const float along = c.bar ? 40.0f + 30.0f * unit(random) : measure;
    SCOPED_TRACE(std::string(c.bar ? "rod " : "disc ") + std::to_string(across) + " across, " +
                 std::to_string(along) + " long");
    script.answerFile({generatedstl::writeRoundStl(files.filePath(QStringLiteral("part.stl")),
                                                   across, along, c.bar)});
    Mesh* model = nullptr;
    ASSERT_TRUE(roadsteps::addModel(design, model)) << boxTexts();
    EXPECT_EQ(outsideNow().empty(), !c.outgrows);

    ASSERT_FALSE(leftSetUp());
    const std::size_t before = script.boxes.size();
    if (c.answer == Answer::No)
        script.answer(QMessageBox::No);
    else if (c.answer == Answer::Apply)
        script.answer(QMessageBox::Apply);
    ASSERT_TRUE(byhand::click(design.page, c.custom ? QStringLiteral("btnMainCusNext")
                                                    : QStringLiteral("btnTxtMainNext")));
    ASSERT_TRUE(pumpUntil("the next page or a box", [&] {
        return leftSetUp() || script.boxes.size() > before;
    })) << boxTexts();
    const QString first = script.boxes.size() > before ? script.boxes[before].text : QString();
    EXPECT_EQ(first.contains(QLatin1String("does not fit its stock")), c.outgrows) << boxTexts();
    if (!c.outgrows) {
        for (std::size_t i = before; i < script.boxes.size(); ++i)
            EXPECT_FALSE(script.boxes[i].text.contains(QLatin1String("does not fit its stock")))
                << boxTexts();
        EXPECT_TRUE(pumpUntil("the road going on", [&] { return leftSetUp(); })) << boxTexts();
        return;
    }
    // The one step that fits it is offered on every road.
    EXPECT_TRUE(first.contains(QLatin1String("Apply takes"))) << first.toStdString();
    if (c.answer == Answer::No) {
        EXPECT_FALSE(leftSetUp());
        EXPECT_EQ(script.boxes.size(), before + 1) << boxTexts();
        EXPECT_NE(outsideNow(), "");
        return;
    }
    EXPECT_EQ(outsideNow(), "");
    ASSERT_TRUE(pumpUntil("the road going on", [&] { return leftSetUp(); })) << boxTexts();
    for (std::size_t i = before + 1; i < script.boxes.size(); ++i)
        EXPECT_FALSE(script.boxes[i].text.contains(QLatin1String("does not fit its stock")))
            << boxTexts();
}

const FitCase kCases[] = {
    {"ReliefFits", "3-Axis Relief Carving", false, false, false, Answer::None, 11u},
    {"ReliefNo", "3-Axis Relief Carving", false, false, true, Answer::No, 12u},
    {"ReliefApply", "3-Axis Relief Carving", false, false, true, Answer::Apply, 13u},
    {"Model3DNo", "3D Model Machining", false, false, true, Answer::No, 14u},
    {"Model3DApply", "3D Model Machining", false, false, true, Answer::Apply, 15u},
    {"Custom3AxisFits", "Custom 3-Axis Machining", false, true, false, Answer::None, 16u},
    {"Custom3AxisNo", "Custom 3-Axis Machining", false, true, true, Answer::No, 17u},
    {"Custom3AxisApply", "Custom 3-Axis Machining", false, true, true, Answer::Apply, 18u},
    {"RotaryNo", "4-Axis Rotary Carving", true, false, true, Answer::No, 19u},
    {"RotaryApply", "4-Axis Rotary Carving", true, false, true, Answer::Apply, 20u},
    {"Custom4AxisFits", "Custom 4-Axis Machining", true, true, false, Answer::None, 21u},
    {"Custom4AxisNo", "Custom 4-Axis Machining", true, true, true, Answer::No, 22u},
    {"Custom4AxisApply", "Custom 4-Axis Machining", true, true, true, Answer::Apply, 23u},
};

INSTANTIATE_TEST_SUITE_P(Roads, FitQuestionEveryRoad, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
