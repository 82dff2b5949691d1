// A relief taller than its stock by hand in the program's window, from a
// fresh data folder with the shipped defaults: a new "3-Axis Relief
// Carving" project, whose drawn stock is the one its record holds (the
// material's catalogue size, 10 mm high), height fields lower than, as
// tall as and taller than that stock opened through the menu's Add,
// "Center Align" and Apply on the set-up panel, Next to Generate Path.
// Only the taller relief is named, on the set-up page's Next before any
// cutter is recommended, by the fit question the modal seam answers No,
// and nothing is made then. In a custom project the
// same fields stand in the stock once it is typed to hold them.
#include "model/Coordinates.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/FreshLibraryWindow.h"
#include "tests/app/window/GeneratedStl.h"
#include "tests/app/window/RoadSteps.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "workspace/Interaction.h"
#include "workspace/commands/WorkspaceServices.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>

namespace {

using generatedstl::writeHeightFieldStl;
using testwait::pumpUntil;

// The relief's height above or below the stock's (positive: taller).
struct FieldCase
{
    const char* name;
    float overStock;
    uint32_t seed;
};

class ReliefTallerThanStock : public FreshLibraryWindow,
                              public ::testing::WithParamInterface<FieldCase>
{
protected:
    // The field of the case, `height` high, written into `files`, added
    // through the menu and picked.
    testing::AssertionResult addField(const QTemporaryDir& files, float height, Mesh*& model)
    {
        script.answerFile({writeHeightFieldStl(files.filePath("field.stl"), 80.0f, 50.0f, height,
                                               GetParam().seed)});
        return roadsteps::addAndPickModel(design, model);
    }
};

TEST_P(ReliefTallerThanStock, AskedBeforeAnyToolpathInTheStockTheRecordHolds)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(newProjectShown(QStringLiteral("3-Axis Relief Carving")));
    // The stock the view draws, places models in and measures them against
    // is the one the project records (and its program header names).
    const StockInfo& record = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    const glm::AABB stock = Interaction::getInstance()->getStockAABBInCoord();
    ASSERT_FALSE(stock.isEmpty());
    EXPECT_NEAR(stock.max.z - stock.min.z, record.height, 1e-3);
    EXPECT_NEAR(stock.max.x - stock.min.x, record.length, 1e-3);
    EXPECT_NEAR(stock.max.y - stock.min.y, record.width, 1e-3);

    const FieldCase field = GetParam();
    const float height = float(record.height) + field.overStock;
    Mesh* model = nullptr;
    ASSERT_TRUE(addField(files, height, model));

    // "Center Align" and Apply on the set-up panel; the 4 mm collet, as the
    // recommendation says the shipped 3.175 mm cutters are too short.
    QWidget* panel = roadsteps::shownNamed(design.page, QStringLiteral("pageStockWgt"));
    ASSERT_NE(panel, nullptr);
    auto* collet = qobject_cast<QAbstractButton*>(roadsteps::shownNamed(design.page, "ck_4mm"));
    ASSERT_TRUE(byhand::scrollTo(collet));
    ASSERT_TRUE(byhand::clickMark(collet));
    ASSERT_TRUE(pumpUntil("the 4 mm collet", [] {
        return ProjectManager::getInstance().getProjectInfo().lstClamDiameter.contains(4.0);
    }));
    auto* centre = byhand::findAs<QAbstractButton>(panel, QStringLiteral("rbCenter"));
    ASSERT_NE(centre, nullptr);
    if (!centre->isChecked()) {
        ASSERT_TRUE(byhand::clickMark(centre));
    }
    QWidget* apply = byhand::findAll(panel, QStringLiteral("btnAlign")).value(0);
    ASSERT_TRUE(byhand::scrollTo(apply));
    ASSERT_TRUE(byhand::click(apply));

    // On to the last page, the fit question answered No wherever it comes:
    // on the set-up page's Next, before any cutter is recommended. Where
    // no library cutter meets a metal finishing pass's rules with a flute
    // that reaches the part, the road says so (no cutter, or the second
    // pass left out), and any finishing row left empty gets a ball nose by
    // hand.
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(system, nullptr);
    QString question;
    int askedOnPage = -1;
    QWidget* next = nullptr;
    for (int step = 0; step < 8 && question.isEmpty(); ++step) {
        next = byhand::find(design.page, QStringLiteral("btnTxtMainNext"));
        ASSERT_NE(next, nullptr);
        if (byhand::shownText(next) == QLatin1String("Generate Path"))
            break;
        const int before = roadsteps::schemeStack(design)->currentIndex();
        const std::size_t boxes = script.boxes.size();
        ASSERT_TRUE(byhand::click(next));
        ASSERT_TRUE(pumpUntil("the next page or a box", [&] {
            return roadsteps::schemeStack(design)->currentIndex() != before ||
                   script.boxes.size() > boxes;
        })) << boxTexts();
        if (roadsteps::schemeStack(design)->currentIndex() != before)
            continue;
        if (script.boxes[boxes].text.contains(QLatin1String("does not fit its stock"))) {
            question = script.boxes[boxes].text;
            askedOnPage = before;
            // Nothing was said before it.
            for (std::size_t i = 0; i < boxes; ++i)
                EXPECT_TRUE(script.boxes[i].text.isEmpty()) << boxTexts();
            break;
        }
        const bool leftOut = script.boxes[boxes].text.contains(QLatin1String("is left out"));
        const int chosen =
            roadsteps::chooseCutterOnEmptyRows(design.page, script, "Ball Nose 3.175 mm");
        ASSERT_TRUE(chosen > 0 || leftOut) << boxTexts();
    }
    if (question.isEmpty()) {
        // Nothing else said so far (the library's own box has no text).
        for (const ModalSeam::BoxRecord& box : script.boxes)
            EXPECT_TRUE(box.text.isEmpty() ||
                        box.text.contains(QLatin1String("No suitable finishing tool found.")) ||
                        box.text.contains(QLatin1String("finishing pass on metal is left out")))
                << boxTexts();
        const std::size_t said = script.boxes.size();
        script.answer(QMessageBox::No);
        ASSERT_TRUE(byhand::click(next));
        const auto made = [&] {
            const QList<Paths*> paths = system->getPath();
            return !paths.isEmpty() && std::all_of(paths.begin(), paths.end(), [](const Paths* p) {
                return p->getPathState() != PathState::None;
            });
        };
        ASSERT_TRUE(pumpUntil("the fit question or the toolpaths",
                              [&] { return script.boxes.size() > said || made(); }));
        if (script.boxes.size() > said &&
            script.boxes[said].text.contains(QLatin1String("does not fit its stock")))
            question = script.boxes[said].text;
    }
    EXPECT_EQ(!question.isEmpty(), field.overStock > 0.01f) << question.toStdString();
    if (!question.isEmpty()) {
        EXPECT_EQ(askedOnPage, 0) << "asked on the set-up page";
        EXPECT_TRUE(question.contains(QLatin1String("below the stock's bottom face")))
            << question.toStdString();
        // No: nothing is made.
        EXPECT_TRUE(system->getPath().isEmpty());
    }
    EXPECT_FALSE(
        byhand::saveGrab(window, QStringLiteral("relief-") + QLatin1String(field.name)).isEmpty());
}

// A new "Custom 3-Axis Machining" project, the field added through the
// menu, and the stock's height typed on its project panel to hold it (as
// the fit question asks): the field then lies within the stock, however it
// stood before, and a field that fitted keeps its depth below the top.
TEST_P(ReliefTallerThanStock, InACustomProjectTheStockTypedToHoldItHoldsIt)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(newProjectShown(QStringLiteral("Custom 3-Axis Machining")));
    const StockInfo& record = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    const FieldCase field = GetParam();
    const float height = float(record.height) + field.overStock;
    Mesh* model = nullptr;
    ASSERT_TRUE(addField(files, height, model));
    // Both in the world: the part's box and the stock's.
    const auto partBox = [&] {
        model->updateBoundingBox();
        return model->getWorldBounds();
    };
    const float before = WorkspaceServices::get().gridBox().max.z - partBox().max.z;

    QWidget* panel = roadsteps::shownNamed(design.page, QStringLiteral("wgtCusProjectInfo"));
    ASSERT_NE(panel, nullptr);
    const double typed = std::max(record.height, std::ceil(double(height) * 100.0) / 100.0);
    QWidget* input = byhand::findAll(panel, QStringLiteral("dspbHeight")).value(0);
    ASSERT_TRUE(byhand::scrollTo(input));
    ASSERT_TRUE(byhand::type(input, QString::number(typed)));
    ASSERT_TRUE(
        pumpUntil("the stock typed", [&] { return std::fabs(record.height - typed) < 1e-6; }));

    const glm::AABB stock = WorkspaceServices::get().gridBox();
    const glm::AABB part = partBox();
    EXPECT_NEAR(stock.max.z - stock.min.z, typed, 1e-3);
    EXPECT_GE(part.min.z, stock.min.z - 1e-3f) << "below the stock's bottom";
    EXPECT_LE(part.max.z, stock.max.z + 1e-3f) << "above the stock's top";
    if (field.overStock <= 0.0f) {
        EXPECT_NEAR(stock.max.z - part.max.z, before, 1e-3f)
            << "a field that fitted keeps its depth below the top";
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, ReliefTallerThanStock,
                         ::testing::Values(FieldCase{"Lower", -4.0f, 2u},
                                           FieldCase{"AsTall", 0.0f, 3u},
                                           FieldCase{"Taller", 1.5f, 1u}),
                         [](const ::testing::TestParamInfo<FieldCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
