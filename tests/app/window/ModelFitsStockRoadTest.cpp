// Whether a model fits its stock is asked before any cutter is
// recommended, by hand in the program's window from a fresh data folder:
// a new "3-Axis Relief Carving" project at every default, a generated
// solid (a height field or a ring standing on its face) opened through the
// menu's Add, and Next on the set-up page. A model wider, longer or taller
// than the stock, or several of these, is named by the fit question before
// anything else is said; answered No the road stays on the set-up page and
// recommends nothing, answered Yes it goes on. A model that fits asks
// nothing. Sizes are drawn from seeds, so a failure names its shape.
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/FreshLibraryWindow.h"
#include "tests/app/window/GeneratedStl.h"
#include "tests/app/window/RoadSteps.h"
#include "workspace/commands/WorkspaceServices.h"

#include <QMessageBox>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

namespace {

using testwait::pumpUntil;

// Which of the stock's measures the model outgrows.
enum class Outgrows { Nothing, Width, Length, Height, WidthAndHeight };

struct ShapeCase
{
    const char* name;
    Outgrows outgrows;
    uint32_t seed;
    bool goOn; // the question answered Yes
};

void PrintTo(const ShapeCase& c, std::ostream* out)
{
    *out << c.name;
}

// The solid of the case against a stock of `stock` (length x width x
// height): each measure it outgrows 1 to 30 mm longer, the others 5 to
// 95 % of the stock's; a ring on odd seeds, a height field on even ones.
struct Shape
{
    glm::vec3 size;
    bool ring;
    std::string say() const
    {
        std::ostringstream text;
        text << (ring ? "ring " : "height field ") << size.x << " x " << size.y << " x " << size.z;
        return text.str();
    }
};

Shape drawShape(const ShapeCase& c, glm::vec3 stock)
{
    std::mt19937 random(c.seed);
    std::uniform_real_distribution<float> within(0.05f, 0.95f), beyond(1.0f, 30.0f);
    const bool wider = c.outgrows == Outgrows::Width || c.outgrows == Outgrows::WidthAndHeight;
    const bool longer = c.outgrows == Outgrows::Length;
    const bool taller = c.outgrows == Outgrows::Height || c.outgrows == Outgrows::WidthAndHeight;
    Shape shape;
    shape.size.x = wider ? stock.x + beyond(random) : stock.x * within(random);
    shape.size.y = longer ? stock.y + beyond(random) : stock.y * within(random);
    shape.size.z = taller ? stock.z + beyond(random) : stock.z * within(random);
    shape.ring = c.seed % 2 == 1;
    return shape;
}

class ModelFitsStock : public FreshLibraryWindow, public ::testing::WithParamInterface<ShapeCase>
{
};

TEST_P(ModelFitsStock, AskedOnNextBeforeAnyRecommendation)
{
    const ShapeCase c = GetParam();
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(newProjectShown(QStringLiteral("3-Axis Relief Carving")));
    const StockInfo& record = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    const Shape shape =
        drawShape(c, glm::vec3(float(record.length), float(record.width), float(record.height)));
    SCOPED_TRACE(shape.say());
    const QString path = files.filePath(QStringLiteral("shape.stl"));
    script.answerFile({shape.ring ? generatedstl::writeRingStl(path, shape.size.x, shape.size.y,
                                                               shape.size.z, c.seed)
                                  : generatedstl::writeHeightFieldStl(
                                        path, shape.size.x, shape.size.y, shape.size.z, c.seed)});
    Mesh* model = nullptr;
    ASSERT_TRUE(roadsteps::addModel(design, model)) << boxTexts();

    // The oracle: the model as the road placed it against the stock the
    // view draws, both in the world.
    model->updateBoundingBox();
    const glm::AABB part = model->getWorldBounds();
    const glm::AABB stock = WorkspaceServices::get().gridBox();
    ASSERT_FALSE(part.isEmpty());
    ASSERT_FALSE(stock.isEmpty());
    const float tolerance = 0.01f;
    const bool outside =
        part.min.x < stock.min.x - tolerance || part.max.x > stock.max.x + tolerance ||
        part.min.y < stock.min.y - tolerance || part.max.y > stock.max.y + tolerance ||
        part.min.z < stock.min.z - tolerance || part.max.z > stock.max.z + tolerance;
    // A model larger than its stock stays larger wherever it is placed.
    EXPECT_EQ(outside, c.outgrows != Outgrows::Nothing);

    QStackedWidget* stack = roadsteps::schemeStack(design);
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->currentIndex(), 0);
    const std::size_t before = script.boxes.size();
    if (c.goOn)
        script.answer(QMessageBox::Yes);
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
    ASSERT_TRUE(pumpUntil("the next page or a box", [&] {
        return stack->currentIndex() != 0 || script.boxes.size() > before;
    })) << boxTexts();
    const QString first = script.boxes.size() > before ? script.boxes[before].text : QString();
    const bool asked = first.contains(QLatin1String("does not fit its stock"));
    EXPECT_EQ(asked, outside) << boxTexts();
    if (!outside) {
        for (std::size_t i = before; i < script.boxes.size(); ++i)
            EXPECT_FALSE(script.boxes[i].text.contains(QLatin1String("does not fit its stock")))
                << boxTexts();
        return;
    }
    EXPECT_TRUE(first.contains(QLatin1String("Recommend the cutters"))) << first.toStdString();
    if (c.outgrows == Outgrows::Height || c.outgrows == Outgrows::WidthAndHeight) {
        EXPECT_TRUE(first.contains(QLatin1String("below the stock's bottom face")) ||
                    first.contains(QLatin1String("above its top face")))
            << first.toStdString();
    }
    if (c.outgrows == Outgrows::Width || c.outgrows == Outgrows::Length ||
        c.outgrows == Outgrows::WidthAndHeight) {
        EXPECT_TRUE(first.contains(QLatin1String("beyond its sides"))) << first.toStdString();
    }
    EXPECT_FALSE(
        byhand::saveGrab(window, QStringLiteral("fit-") + QLatin1String(c.name)).isEmpty());
    if (!c.goOn) {
        // No: the set-up page stays and nothing was recommended.
        EXPECT_EQ(stack->currentIndex(), 0);
        EXPECT_EQ(script.boxes.size(), before + 1) << boxTexts();
        return;
    }
    // Yes: on to the scheme pages, not asked again on the way.
    ASSERT_TRUE(pumpUntil("the scheme page", [&] { return stack->currentIndex() != 0; }))
        << boxTexts();
    for (std::size_t i = before + 1; i < script.boxes.size(); ++i)
        EXPECT_FALSE(script.boxes[i].text.contains(QLatin1String("does not fit its stock")))
            << boxTexts();
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ModelFitsStock,
    ::testing::Values(ShapeCase{"Fitting1", Outgrows::Nothing, 1u, false},
                      ShapeCase{"Fitting2", Outgrows::Nothing, 2u, false},
                      ShapeCase{"Wider3", Outgrows::Width, 3u, false},
                      ShapeCase{"Wider4", Outgrows::Width, 4u, true},
                      ShapeCase{"Longer5", Outgrows::Length, 5u, false},
                      ShapeCase{"Longer6", Outgrows::Length, 6u, false},
                      ShapeCase{"Taller7", Outgrows::Height, 7u, false},
                      ShapeCase{"Taller8", Outgrows::Height, 8u, true},
                      ShapeCase{"WiderAndTaller9", Outgrows::WidthAndHeight, 9u, false},
                      ShapeCase{"WiderAndTaller10", Outgrows::WidthAndHeight, 10u, false}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

} // namespace
