// The relief road's roughing by hand in the program's window on every
// material the shipped library knows: a new "3-Axis Relief Carving"
// project at every default, a height field that fits the stock opened
// through the menu's Add, then for each stock category and material of the
// set-up panel's boxes, chosen as a user chooses them, Next: the roughing
// card holds a cutter of the library and no refusal was said; Back for the
// next one.
#include "project/ProjectManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/FreshLibraryWindow.h"
#include "tests/app/window/GeneratedStl.h"
#include "tests/app/window/RoadSteps.h"
#include "ui/operations/cutter/CutterCmbWgt.h"

#include <QComboBox>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <iostream>
#include <string>

namespace {

using testwait::pumpUntil;

using ReliefRoughingEveryMaterial = FreshLibraryWindow;

// The cutter the shown roughing card holds; empty when none.
QString roughingCutter(QWidget* page)
{
    for (CutterCmbWgt* row : page->findChildren<CutterCmbWgt*>())
        if (byhand::onScreen(row))
            return row->getCurrentTool().getToolName();
    return QString();
}

TEST_F(ReliefRoughingEveryMaterial, TheRoughingCardHoldsACutterOnEveryMaterial)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(newProjectShown(QStringLiteral("3-Axis Relief Carving")));
    script.answerFile(
        {generatedstl::writeHeightFieldStl(files.filePath("field.stl"), 80.0f, 50.0f, 6.0f, 5u)});
    Mesh* model = nullptr;
    ASSERT_TRUE(roadsteps::addModel(design, model)) << boxTexts();
    QWidget* stock = roadsteps::shownNamed(design.page, QStringLiteral("pageStockWgt"));
    ASSERT_NE(stock, nullptr);
    auto* categories = stock->findChild<QComboBox*>(QStringLiteral("cmbMaterial"));
    auto* materials = stock->findChild<QComboBox*>(QStringLiteral("cmbMaterial_2"));
    ASSERT_TRUE(categories && materials);
    QStackedWidget* stack = roadsteps::schemeStack(design);
    ASSERT_NE(stack, nullptr);
    const StockInfo& record = ProjectManager::getInstance().getProjectInfo().stStockInfo;

    int tried = 0;
    for (int c = 0; c < categories->count(); ++c) {
        const QString category = categories->itemText(c);
        ASSERT_TRUE(roadsteps::chooseOnBox(categories, category));
        for (int m = 0; m < materials->count(); ++m) {
            const QString material = materials->itemText(m);
            SCOPED_TRACE((category + QStringLiteral(" / ") + material).toStdString());
            ASSERT_TRUE(roadsteps::chooseOnBox(materials, material));
            ASSERT_TRUE(pumpUntil("the material recorded", [&] {
                return record.materialobj.materialSubcategoryName == material;
            }));
            const std::size_t before = script.boxes.size();
            ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
            ASSERT_TRUE(pumpUntil("the roughing page", [&] { return stack->currentIndex() == 1; }))
                << boxTexts();
            EXPECT_FALSE(roughingCutter(design.page).isEmpty()) << boxTexts();
            for (std::size_t i = before; i < script.boxes.size(); ++i)
                EXPECT_FALSE(script.boxes[i].text.contains(QLatin1String("Rough")))
                    << script.boxes[i].text.toStdString();
            ++tried;
            ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnBcak")));
            ASSERT_TRUE(pumpUntil("the set-up page", [&] { return stack->currentIndex() == 0; }));
        }
    }
    EXPECT_GT(tried, 1) << "more than one material tried";
    std::cout << "[ materials ] " << tried << " tried\n";
}

} // namespace
