// A toolpath that a part comes to stand in, by hand in the program's
// window: a custom three-axis stock with a 40 x 24 x 10 block and a 3D
// relief on it with a 6 mm flat end. Clear of the part, its card shows the
// green tick and the export writes the job without a question. Then a
// second part, a post, is added and lands on the block's middle, its top
// 2 mm above the block's where the relief's passes run: the export's check
// finds the tool in the part, the card shows the warning instead of the
// tick and says that the tool meets the part, and the export asks first:
// Cancel writes nothing, "Export Anyway" writes the job. Only input events
// reach the widgets; boxes, the library, the export dialog and the file
// dialogs are answered through the modal seam.
#include "model/Coordinates.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/FirstJobRoad.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/support/WaitFor.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/export/ExportPathsWidget.h"
#include "ui/operations/list/KnifePathDragWdg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPushButton>

#include <chrono>
#include <utility>

namespace {

using testwait::pumpUntil;

QImage iconImage(const char* resource)
{
    return QIcon(QString::fromLatin1(resource)).pixmap(16).toImage();
}

class CollisionNotSuccess : public FirstJobRoad
{
protected:
    // A new custom project with the block added.
    testing::AssertionResult projectWithBlock()
    {
        if (auto shown = showProgramWindow(1400, 950); !shown)
            return shown;
        if (auto made = roadsteps::newCustom3AxisProject(*window, design); !made)
            return made;
        script.answerFile({roadsteps::writeBoxStl(files.filePath("block.stl"), {40, 24, 10})});
        return roadsteps::addModel(design, block);
    }

    // The post added through the left menu: the program places it on the
    // block's middle, as it placed the block.
    testing::AssertionResult addPost()
    {
        script.answerFile({roadsteps::writeBoxStl(files.filePath("post.stl"), {16, 16, 14})});
        if (!byhand::click(design.page, QStringLiteral("MenuBtn_Add")))
            return testing::AssertionFailure() << "MenuBtn_Add cannot be clicked";
        const auto& models = ProjectManager::getInstance().getProjectInfo().lst3DModels;
        return pumpUntil("the post in the project", [&] { return models.size() == 2; });
    }

    // The block picked, then a 3D relief on it with the library's 6 mm flat
    // end, calculated; back on the operation list with its card.
    testing::AssertionResult reliefOnTheBlock()
    {
        if (auto picked = roadsteps::pickModel(design, block); !picked)
            return picked;
        BasePathWgt* panel = nullptr;
        if (auto opened = openOperation(design, QStringLiteral("3D Relief"), panel, relief);
            !opened)
            return opened;
        if (auto chosen = chooseCutter(*panel); !chosen)
            return chosen;
        QWidget* calculate = byhand::findAll(panel, QStringLiteral("btnMainCalculate")).value(0);
        if (!byhand::scrollTo(calculate) || !byhand::click(calculate))
            return testing::AssertionFailure() << "Calculate cannot be clicked";
        if (auto done = pumpUntil(
                "the relief computed", [&] { return relief->getPathState() != PathState::None; },
                std::chrono::seconds(120));
            !done)
            return done;
        if (relief->getPathState() != PathState::Success)
            return testing::AssertionFailure() << "the relief was not made:" << boxTexts();
        window->activateWindow();
        if (!byhand::click(design.page, QStringLiteral("btnImgReturn")))
            return testing::AssertionFailure() << "no way back to the list";
        list = design.page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
        return pumpUntil("the relief's card", [&] {
            card = list ? list->cardOf(relief->getId()) : nullptr;
            return card && byhand::onScreen(card);
        });
    }

    QImage stateIcon() const
    {
        auto* state =
            card ? card->findChild<QPushButton*>(QStringLiteral("btnApplyPath")) : nullptr;
        return state ? state->icon().pixmap(16).toImage() : QImage();
    }
    QString stateTip() const
    {
        auto* state =
            card ? card->findChild<QPushButton*>(QStringLiteral("btnApplyPath")) : nullptr;
        return state ? state->toolTip() : QString();
    }

    // The list's export: the preview question answered "Send Anyway", the
    // export dialog's Export clicked, and the next box handed to `then`.
    testing::AssertionResult exportByHand(ModalScript::Step then = {})
    {
        script.act([](QDialog& box, const ModalSeam::BoxRecord&) {
            return roadsteps::clickInBox(box, QStringLiteral("Send Anyway"));
        });
        script.act(roadsteps::clickingNamed(QStringLiteral("btnTxtExport")));
        if (then)
            script.act(std::move(then));
        if (!byhand::click(design.page, QStringLiteral("btnTxtMainExportPath")))
            return testing::AssertionFailure() << "the export cannot be clicked";
        return testing::AssertionSuccess();
    }

    std::string boxTexts() const
    {
        std::string all;
        for (const ModalSeam::BoxRecord& box : script.boxes)
            all += "\n  box: [" + box.title.toStdString() + "] " + box.text.toStdString();
        return all;
    }

    roadsteps::DesignPage design;
    Mesh* block = nullptr;
    Paths* relief = nullptr;
    KnifePathControl* list = nullptr;
    KnifePathDragWdg* card = nullptr;
};

TEST_F(CollisionNotSuccess, APartInTheToolpathTakesTheTickAwayAndTheExportAsksFirst)
{
    ASSERT_TRUE(projectWithBlock());
    ASSERT_TRUE(reliefOnTheBlock());

    // Clear of both parts: the tick, and the job without a question.
    EXPECT_TRUE(relief->getPartCollision().isEmpty()) << relief->getPartCollision().toStdString();
    EXPECT_TRUE(stateIcon() == iconImage(":/images/ToolPath/PathStateSuccess.svg"))
        << stateTip().toStdString();
    byhand::saveGrab(window, QStringLiteral("clean-card"));
    const QString clean = files.filePath("clean.nc");
    std::size_t before = script.boxes.size();
    script.answerFile({clean});
    ASSERT_TRUE(exportByHand());
    ASSERT_TRUE(pumpUntil("the clean job written", [&] { return QFile::exists(clean); }));
    // The preview question and the dialog, nothing else.
    EXPECT_EQ(script.boxes.size(), before + 2) << boxTexts();
    // A first export opens in the user's folder (this home has no
    // documents folder), not wherever the program was started.
    ASSERT_FALSE(script.files.empty());
    EXPECT_EQ(QFileInfo(script.files.back().directory).absolutePath(), QDir::homePath());

    // A second part in the stock: the post on the block's middle, its top
    // 2 mm above the block's, where the relief's passes run.
    ASSERT_TRUE(addPost());
    const QString job = files.filePath("collision.nc");
    before = script.boxes.size();
    const std::size_t filesBefore = script.files.size();
    ASSERT_TRUE(exportByHand([](QDialog& box, const ModalSeam::BoxRecord& record) {
        EXPECT_EQ(record.buttons, QStringList({"Export Anyway", "Cancel"}));
        return roadsteps::clickInBox(box, QStringLiteral("Cancel"));
    }));
    ASSERT_TRUE(pumpUntil("the question answered", [&] {
        return script.boxes.size() >= before + 3;
    })) << boxTexts();
    const ModalSeam::BoxRecord question = script.boxes[before + 2];
    EXPECT_TRUE(question.text.startsWith("The tool meets the part in these toolpaths:"))
        << question.text.toStdString();
    EXPECT_TRUE(question.text.contains(relief->getPathName())) << question.text.toStdString();
    // Cancel: no file name asked, nothing written.
    EXPECT_EQ(script.files.size(), filesBefore);
    EXPECT_FALSE(QFile::exists(job));

    // Made, but no success: the warning instead of the tick, and why.
    EXPECT_FALSE(relief->getPartCollision().isEmpty());
    EXPECT_EQ(relief->getPathState(), PathState::Success);
    EXPECT_TRUE(stateIcon() == iconImage(":/images/ToolPath/PathStateCollision.svg"));
    EXPECT_FALSE(stateIcon() == iconImage(":/images/ToolPath/PathStateSuccess.svg"));
    EXPECT_TRUE(stateTip().startsWith("The tool meets the part")) << stateTip().toStdString();
    byhand::saveGrab(window, QStringLiteral("collision-card"));

    // "Export Anyway" goes on to the file, which is written.
    script.answerFile({job});
    ASSERT_TRUE(exportByHand([](QDialog& box, const ModalSeam::BoxRecord&) {
        return roadsteps::clickInBox(box, QStringLiteral("Export Anyway"));
    }));
    ASSERT_TRUE(pumpUntil("the job written", [&] { return QFile::exists(job); }));
    EXPECT_GT(QFile(job).size(), 0);
    // The next one where the last was written.
    EXPECT_EQ(QFileInfo(script.files.back().directory).absolutePath(), files.path());
}

} // namespace
