// The guided four-axis road's remedy by hand in the program's window, from
// a fresh data folder with every value at its default: a turned part (a
// 34 mm base, a neck down to 6 mm) on the default 35 mm bar asks a
// roughing flute longer than any cutter the default 3.175 mm collet holds.
// Next does not go on to a scheme page whose Roughing is empty: it names
// the collet the set-up offers that would hold a cutter that serves, and
// offers to tick it in one question. "No" leaves the road on the set-up
// with nothing changed; "Yes" ticks the collet on the set-up panel,
// recommends again and goes on to the page with that cutter on its
// roughing row. Only input events reach the widgets; boxes and the file
// dialog are answered through the modal seam.

#include "model/DefaultParamFiles.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/FreshLibraryWindow.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fouraxis/TurnedPart.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/Relief4DSchemeWgt.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <string>

namespace {

using testwait::pumpUntil;

// The part as a binary STL.
QString writeTurnedStl(const QString& path, const brenwick::test::turned::TurnedPart& part)
{
    const auto triangles = part.triangles(120, 1.0);
    QByteArray data(80, '\0');
    const auto u32 = [&data](quint32 v) { data.append(reinterpret_cast<const char*>(&v), 4); };
    const auto f32 = [&data](float v) { data.append(reinterpret_cast<const char*>(&v), 4); };
    u32(quint32(triangles.size()));
    for (const auto& t : triangles) {
        for (int k = 0; k < 3; ++k)
            f32(0.0f);
        for (float v : t)
            f32(v);
        data.append(2, '\0');
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(data);
    return path;
}

class RotaryWizardRemedy : public FreshLibraryWindow
{
protected:
    void SetUp() override
    {
        FreshLibraryWindow::SetUp();
        QString error;
        ASSERT_TRUE(DefaultParamFiles::installShippedDefaults(&error)) << error.toStdString();
    }
    std::string boxTexts() const
    {
        std::string all;
        for (const ModalSeam::BoxRecord& box : script.boxes)
            all += "\n  box: [" + box.title.toStdString() + "] " + box.text.toStdString();
        return all;
    }
    static ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }

    // A new "4-Axis Rotary Carving" project with the turned part added.
    testing::AssertionResult startWithTurnedPart()
    {
        if (!files.isValid())
            return testing::AssertionFailure() << "no folder";
        if (!showProgramWindow(1400, 950))
            return testing::AssertionFailure() << "no window";
        if (auto made = roadsteps::newSchemeProject(
                *window, QStringLiteral("4-Axis Rotary Carving"), design);
            !made)
            return made;
        brenwick::test::turned::TurnedPart part;
        part.profile = {{0, 17}, {12, 17}, {12, 9}, {30, 9}, {40, 6}, {60, 6}};
        script.answerFile({writeTurnedStl(files.filePath("turned.stl"), part)});
        if (!byhand::click(design.page, QStringLiteral("MenuBtn_Add")))
            return testing::AssertionFailure() << "no Add";
        if (!pumpUntil("the part in the scene", [&] { return !project().lst3DModels.isEmpty(); }))
            return testing::AssertionFailure() << boxTexts();
        QStackedWidget* stack = roadsteps::schemeStack(design);
        relief = stack ? qobject_cast<Relief4DSchemeWgt*>(stack->widget(1)) : nullptr;
        if (!relief)
            return testing::AssertionFailure() << "no four-axis page";
        return testing::AssertionSuccess();
    }

    QTemporaryDir files;
    Relief4DSchemeWgt* relief = nullptr;
};

TEST_F(RotaryWizardRemedy, NextOffersTheColletItNamesAndGoesOnOnlyWithARoughingCutter)
{
    ASSERT_TRUE(startWithTurnedPart());
    QStackedWidget* stack = roadsteps::schemeStack(design);
    auto* rough = relief->findChild<QListWidget*>(QStringLiteral("lwRoughCutter"));
    ASSERT_NE(rough, nullptr);
    const QList<double> defaults = project().lstClamDiameter;
    ASSERT_EQ(defaults, QList<double>{3.175});

    // "No": the road stays on the set-up, its collets as they were.
    script.answer(QMessageBox::No);
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
    ASSERT_TRUE(pumpUntil("the question", [&] { return !script.boxes.empty(); }));
    const QString asked = script.boxes.front().text;
    EXPECT_TRUE(asked.contains("A 4 mm collet would hold Flat End 4 mm")) << asked.toStdString();
    EXPECT_TRUE(asked.contains("Tick the 4 mm Spindle Collet Diameter")) << asked.toStdString();
    EXPECT_EQ(script.boxes.size(), 1u) << boxTexts();
    EXPECT_FALSE(byhand::onScreen(relief));
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_EQ(project().lstClamDiameter, defaults);
    byhand::saveGrab(window, QStringLiteral("remedy-declined"));

    // "Yes": the collet is ticked where the user would tick it, and the
    // page holds the cutter it named.
    script.boxes.clear();
    script.answer(QMessageBox::Yes);
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
    ASSERT_TRUE(pumpUntil("the four-axis scheme page", [&] { return byhand::onScreen(relief); }))
        << boxTexts();
    ASSERT_FALSE(script.boxes.empty());
    EXPECT_TRUE(script.boxes.front().text.contains("A 4 mm collet would hold Flat End 4 mm"))
        << boxTexts();
    EXPECT_TRUE(project().lstClamDiameter.contains(4.0));
    auto* tick = qobject_cast<QCheckBox*>(stack->widget(0)->findChild<QCheckBox*>("ck_4mm"));
    ASSERT_NE(tick, nullptr);
    EXPECT_TRUE(tick->isChecked());
    ASSERT_EQ(rough->count(), 1) << boxTexts();
    auto* row = qobject_cast<CutterCmbWgt*>(rough->itemWidget(rough->item(0)));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getCurrentTool().getToolName().toStdString(), "Flat End 4 mm");
    // Every box said after the question names what it is about.
    for (const ModalSeam::BoxRecord& box : script.boxes)
        EXPECT_FALSE(box.text.contains("At least one roughing tool is required")) << boxTexts();
    byhand::saveGrab(window, QStringLiteral("remedy-taken"));
}

// One part is one object on the page however often the road passes the
// set-up: the supports the road made at the first Next are its own, not
// objects the user chose.
using ObjectCountOne = RotaryWizardRemedy;

TEST_F(ObjectCountOne, ThePartIsOneObjectAfterBackAndNextAgain)
{
    ASSERT_TRUE(startWithTurnedPart());
    auto* chooser = relief->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj"));
    ASSERT_NE(chooser, nullptr);
    auto* button = chooser->findChild<QPushButton*>(QStringLiteral("btnChooseObj"));
    ASSERT_NE(button, nullptr);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first Next" : "Next after Back");
        script.answer(QMessageBox::Yes); // the collet the road offers
        ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
        ASSERT_TRUE(pumpUntil("the page", [&] { return byhand::onScreen(relief); })) << boxTexts();
        EXPECT_EQ(chooser->getObjCount(), 1);
        EXPECT_EQ(button->text().toStdString(), "1 Object");
        byhand::saveGrab(window, QStringLiteral("one-object-%1").arg(pass));
        if (pass == 0) {
            ASSERT_TRUE(byhand::click(design.page, QStringLiteral("Back")));
            ASSERT_TRUE(pumpUntil("the set-up", [&] { return !byhand::onScreen(relief); }));
        }
    }
}

} // namespace
