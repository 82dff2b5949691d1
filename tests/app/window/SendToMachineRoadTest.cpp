// Preview and Send to Machine by hand in the program's own window: a 2D
// pocket and a 2D contour on a drawn rectangle, calculated through their
// dialogs with two library cutters that both carry tool number 1, and the
// project saved. "Send to Machine" first offers the preview; the preview is
// accepted in spite of the shared number; its playback bar keeps off the
// view cube in a wide window, at the program's own size and in a narrow
// one; the preview is left again by its panel's exit.
// The second "Send to Machine" opens the export dialog at once: the conflict
// box's Auto Assign numbers the cutters 1 and 2 everywhere and the job file
// for the machine is written and handed to the Device page. With the
// machine's feed ceiling lowered below the pocket's feed, Send refuses and
// writes nothing. Only input events reach the widgets; boxes, the library,
// file dialogs and the export dialog are answered through the modal seam.
#include "app/window/ApplicationStyle.h"
#include "base/AppSettings.h"
#include "library/CutterLibraryStore.h"
#include "machine/control/SafetyManager.h"
#include "model/Coordinates.h"
#include "model/Paths.h"
#include "model/Tool.h"
#include "render/core/Camera.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/library/CutterLibraryFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/WaitFor.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/connection/DevicesConnectDlg.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/export/ExportPathsWidget.h"
#include "ui/operations/list/KnifePathDragWdg.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRect>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

using testwait::pumpUntil;

constexpr double kWidth = 60.0;
constexpr double kHeight = 40.0;

// The machine connection's limits file, with only a feed ceiling (0: none).
void writeFeedCeiling(int maxFeed)
{
    const QString path = SafetyManager::defaultConfigPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(maxFeed > 0 ? QByteArray(R"({"safety_limits":{"max_feedrate":)") +
                                 QByteArray::number(maxFeed) + "}}"
                           : QByteArray(R"({"safety_limits":{}})"));
}

BasePathWgt* shownDialog(QWidget* page)
{
    for (BasePathWgt* dialog : page->findChildren<BasePathWgt*>())
        if (byhand::onScreen(dialog))
            return dialog;
    return nullptr;
}

QStringList jobFiles()
{
    return QDir(AppSettings::appDataDir() + QStringLiteral("/GCodes"))
        .entryList({QStringLiteral("*.nc")}, QDir::Files, QDir::Name);
}

// With the window `width` wide, once the view and its cube have taken the
// new size: the playback bar and each of its speed buttons lie inside the
// view and clear of the view cube.
testing::AssertionResult barClearsTheCube(QWidget& window, MainWidget& view, int width)
{
    window.resize(width, window.height());
    const Camera& camera = *view.application()->camera;
    const auto cube = [&] {
        const float* r = camera.viewCubeRect; // bottom-left origin
        return QRect(static_cast<int>(r[0]), view.height() - static_cast<int>(r[1] + r[3]),
                     static_cast<int>(r[2]), static_cast<int>(r[3]));
    };
    if (auto settled = pumpUntil("the view at the new size",
                                 [&] {
                                     return window.width() == width &&
                                            static_cast<int>(camera.viewportWidth) ==
                                                view.width() &&
                                            cube().right() < view.width();
                                 });
        !settled)
        return settled;
    auto* bar = window.findChild<QWidget*>(QStringLiteral("previewCtrlPlayWgt"));
    if (!bar || !byhand::onScreen(bar))
        return testing::AssertionFailure() << "no playback bar on screen";
    const auto inView = [&](const QWidget* widget) {
        // The bar floats over the view as the page's child, not the view's.
        return QRect(widget->mapToGlobal(QPoint(0, 0)) - view.mapToGlobal(QPoint(0, 0)),
                     widget->size());
    };
    const auto text = [](const QRect& r) {
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (!view.rect().contains(inView(bar)))
        return testing::AssertionFailure()
               << "the bar " << text(inView(bar)).toStdString() << " leaves the view "
               << view.width() << "x" << view.height();
    for (const QWidget* part :
         {bar, byhand::find(bar, QStringLiteral("1x")), byhand::find(bar, QStringLiteral("5x")),
          byhand::find(bar, QStringLiteral("10x")), byhand::find(bar, QStringLiteral("20x"))})
        if (!part || inView(part).intersects(cube()))
            return testing::AssertionFailure()
                   << (part ? part->objectName() : QStringLiteral("a speed button")).toStdString()
                   << " at " << (part ? text(inView(part)) : QString()).toStdString()
                   << " meets the cube at " << text(cube()).toStdString() << " (window " << width
                   << ")";
    return testing::AssertionSuccess();
}

class SendToMachineRoad : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        resetFacadeState();
        applyApplicationStyle(*qApp);
        // Two flat ends that the library numbers 1 alike.
        library = std::make_unique<cuttertest::CutterLibraryFile>();
        library->material(true, "a1", "Aluminium");
        library->cutter(true, {"flat6", QVariant(QVariant::String), "Flat 6", 1, 1, 6.0, 6.0});
        library->cutter(true, {"flat4", QVariant(QVariant::String), "Flat 4", 1, 1, 6.0, 4.0});
        library->data(true, {"flat6-a1", "a1", "flat6"});
        library->data(true, {"flat4-a1", "a1", "flat4"});
        library->release();
        CutterLibraryStore::instance().getAllToolListFromDatabase();
        QDir(AppSettings::appDataDir() + QStringLiteral("/GCodes")).removeRecursively();
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        library.reset();
        QFile::remove(SafetyManager::defaultConfigPath());
        resetFacadeState();
    }

    // "Add Toolpath", the kind, its end depth and the library's cutter;
    // then Calculate until the operation is generated.
    testing::AssertionResult makeOperation(CutterPathDesignArea* page, Coordinates* system,
                                           const QString& kind, const QString& cutter,
                                           bool numberOne)
    {
        const int before = system->getPath().size();
        if (!byhand::click(page, QStringLiteral("btnTxtAddPath")) ||
            !roadsteps::clickKindCard(page, kind))
            return testing::AssertionFailure() << "cannot add " << kind.toStdString();
        BasePathWgt* dialog = nullptr;
        if (auto shown = pumpUntil("the dialog of " + kind.toStdString(),
                                   [&] {
                                       dialog = shownDialog(page);
                                       return system->getPath().size() == before + 1 && dialog;
                                   });
            !shown)
            return shown;
        Paths* operation = system->getPath().last();
        if (!byhand::type(dialog, QStringLiteral("lineEditEndDepth"), QStringLiteral("2")))
            return testing::AssertionFailure() << "no end depth";
        script.act([cutter](QDialog& box, const ModalSeam::BoxRecord&) {
            return roadsteps::chooseInLibraryByHand(box, cutter);
        });
        auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listWidget"));
        const QString toolButton = list && list->isVisible() && list->model()->rowCount() == 0
                                       ? QStringLiteral("pushButton_AddTool")
                                       : QStringLiteral("btnChooseTool");
        QWidget* button = byhand::findAll(dialog, toolButton).value(0);
        if (!byhand::scrollTo(button) || !byhand::click(button))
            return testing::AssertionFailure() << "no " << toolButton.toStdString();
        if (script.boxes.size() != 1)
            return testing::AssertionFailure() << "the library was not asked for";
        script.boxes.clear();
        if (numberOne) {
            // The library's number again, though the pocket's cutter holds
            // it: the question on Calculate is answered "continue".
            QWidget* number = byhand::findAll(dialog, QStringLiteral("wgtToolNumber")).value(0);
            if (!byhand::scrollTo(number) || !byhand::type(number, QStringLiteral("1")))
                return testing::AssertionFailure() << "no tool number field";
            script.answer(QMessageBox::Yes);
        }
        QWidget* calculate = byhand::findAll(dialog, QStringLiteral("btnMainCalculate")).value(0);
        if (!byhand::scrollTo(calculate) || !byhand::click(calculate))
            return testing::AssertionFailure() << "Calculate cannot be clicked";
        if (auto done = pumpUntil("the toolpath of " + kind.toStdString(),
                                  [&] { return operation->getPathState() != PathState::None; });
            !done)
            return done;
        if (operation->getPathState() != PathState::Success)
            return testing::AssertionFailure() << kind.toStdString() << " not generated";
        // The calculation's progress box took the keyboard with it.
        window->activateWindow();
        if (auto active = pumpUntil("the window active",
                                    [&] { return QApplication::activeWindow() == window; });
            !active)
            return active;
        return byhand::click(page, QStringLiteral("btnImgReturn"))
                   ? testing::AssertionSuccess()
                   : testing::AssertionFailure() << "no way back to the list";
    }

    std::unique_ptr<cuttertest::CutterLibraryFile> library;
};

TEST_F(SendToMachineRoad, PreviewThenSendWithAutoAssignThenRefusedOverTheFeedCeiling)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    writeFeedCeiling(0);

    ASSERT_TRUE(showProgramWindow(1280, 900));

    roadsteps::DesignPage design;
    ASSERT_TRUE(roadsteps::newCustom3AxisProject(*window, design));
    CutterPathDesignArea* page = design.page;
    // The machine holds both cutters' shanks (the default collet is 3.175).
    for (double shank : {6.0, 4.0})
        ASSERT_TRUE(roadsteps::holdShank(window, shank));
    script.answerFile(
        {roadsteps::writeRectangleDxf(files.filePath("rectangle.dxf"), kWidth, kHeight)});
    Mesh* drawing = nullptr;
    ASSERT_TRUE(roadsteps::addAndPickDrawing(design, drawing));
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(byhand::click(page, QStringLiteral("Next")));

    ASSERT_TRUE(makeOperation(page, system, QStringLiteral("2D Pocket"), "Flat 6", false));
    if (design.scene->selectedMeshes.empty()) {
        const glm::AABB bounds = drawing->getWorldBounds();
        ASSERT_TRUE(byhand::clickView(*design.view, glm::vec3((bounds.min.x + bounds.max.x) / 2,
                                                              bounds.min.y, bounds.max.z)));
        ASSERT_TRUE(pumpUntil("the drawing picked again",
                              [&] { return !design.scene->selectedMeshes.empty(); }));
    }
    ASSERT_TRUE(makeOperation(page, system, QStringLiteral("2D Contour"), "Flat 4", true));
    ASSERT_EQ(system->getPath().size(), 2);
    Paths* pocket = system->getPath()[0];
    Paths* contour = system->getPath()[1];
    ASSERT_EQ(pocket->getTools().size(), 1);
    ASSERT_EQ(contour->getTools().size(), 1);
    EXPECT_EQ(pocket->getTools()[0]->getId(), "flat6");
    EXPECT_EQ(contour->getTools()[0]->getId(), "flat4");
    EXPECT_EQ(pocket->getTools()[0]->getToolNumber(), 1);
    EXPECT_EQ(contour->getTools()[0]->getToolNumber(), 1);
    EXPECT_TRUE(script.boxes.size() <= 1u);
    script.boxes.clear();

    // Ctrl+S with the save dialog answered.
    const QString saved = files.filePath("sendroad.bwk");
    script.answerFile({saved});
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(pumpUntil("the project saved", [&] { return QFile::exists(saved); }));

    auto* list = page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(pumpUntil("the list on screen", [&] {
        return byhand::onScreen(
            roadsteps::shownNamed(page, QStringLiteral("btnTxtMainExportPath")));
    }));
    ASSERT_TRUE(list->needPreview());

    // Send to Machine offers the preview; the dialog in preview mode is
    // accepted in spite of the shared number ("Continue").
    script.act([](QDialog& box, const ModalSeam::BoxRecord& record) {
        EXPECT_EQ(record.text, "This project has not been previewed. Preview it?");
        return roadsteps::clickInBox(box, QStringLiteral("Preview"));
    });
    script.act([](QDialog& dialog, const ModalSeam::BoxRecord& record) {
        EXPECT_EQ(record.title, "Dialog");
        auto& exporter = static_cast<ExportPathsWidget&>(dialog);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Preview ToolPaths");
        EXPECT_FALSE(roadsteps::shownNamed(&dialog, QStringLiteral("btnMainSendToMachine")));
        EXPECT_EQ(exporter.getPathsListSelected().size(), 2);
        EXPECT_TRUE(exporter.hasDuplicateToolNumber());
        byhand::click(&dialog, QStringLiteral("btnTxtExport"));
        const int result = dialog.result();
        dialog.hide();
        return result;
    });
    script.act([](QDialog& box, const ModalSeam::BoxRecord& record) {
        EXPECT_EQ(record.buttons, QStringList({"Auto Assign", "Continue", "Cancel"}));
        return roadsteps::clickInBox(box, QStringLiteral("Continue"));
    });
    ASSERT_TRUE(byhand::click(page, QStringLiteral("btnTxtMainExportPath")));
    ASSERT_TRUE(pumpUntil("the preview panel", [&] {
        return byhand::onScreen(roadsteps::shownNamed(window, QStringLiteral("btnTxtExitPreview")));
    }));
    EXPECT_FALSE(list->needPreview());
    EXPECT_EQ(pocket->getTools()[0]->getToolNumber(), 1);
    EXPECT_EQ(contour->getTools()[0]->getToolNumber(), 1);
    // The playback bar, once the simulation is ready, keeps off the view
    // cube in a wide window, at the program's own size and in a narrow one.
    ASSERT_TRUE(pumpUntil("the playback bar", [&] {
        return byhand::onScreen(roadsteps::shownNamed(window, QStringLiteral("sliderPreview")));
    }));
    for (const int width : {1280, 1000, 700})
        EXPECT_TRUE(barClearsTheCube(*window, *design.view, width));
    byhand::saveGrab(window, QStringLiteral("preview-bar-narrow"));
    window->resize(1280, window->height());
    ASSERT_TRUE(byhand::click(window, QStringLiteral("btnTxtExitPreview")));
    ASSERT_TRUE(pumpUntil("the list again", [&] {
        return byhand::onScreen(
            roadsteps::shownNamed(page, QStringLiteral("btnTxtMainExportPath")));
    }));
    const size_t previewBoxes = script.boxes.size();

    // Send to Machine again: the dialog at once; Send, the conflict box's
    // Auto Assign (confirmed), the job written and the Device page's
    // question about connecting answered OK: the job waits for a machine.
    QString tableGrab;
    script.act([&tableGrab](QDialog& dialog, const ModalSeam::BoxRecord& record) {
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Export ToolPaths");
        if (auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("tableWidget")))
            tableGrab = byhand::saveGrab(table, QStringLiteral("send-table"));
        byhand::click(&dialog, QStringLiteral("btnMainSendToMachine"));
        const int result = dialog.result();
        dialog.hide();
        return result;
    });
    script.act([](QDialog& box, const ModalSeam::BoxRecord&) {
        return roadsteps::clickInBox(box, QStringLiteral("Auto Assign"));
    });
    script.answer(QMessageBox::Yes);
    script.answer(QMessageBox::Ok);
    ASSERT_TRUE(byhand::click(page, QStringLiteral("btnTxtMainExportPath")));
    ASSERT_TRUE(pumpUntil("the job file", [&] { return jobFiles().size() == 1; }));
    ASSERT_TRUE(pumpUntil("the question about connecting",
                          [&] { return script.boxes.size() >= previewBoxes + 4; }));
    ASSERT_EQ(script.boxes.size(), previewBoxes + 4);
    EXPECT_EQ(script.boxes[previewBoxes + 2].title, "Auto Assign");
    EXPECT_EQ(script.boxes[previewBoxes + 3].text,
              "No machine is currently connected. Do you want to connect to a machine?");
    // The device list dropped down; a press beside it folds it away.
    ASSERT_TRUE(pumpUntil("the device list", [&] {
        return window->controlWidget()->devicesDialog() &&
               window->controlWidget()->devicesDialog()->isVisible();
    }));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(4, window->height() - 4));
    ASSERT_TRUE(pumpUntil("the device list folded",
                          [&] { return !window->controlWidget()->devicesDialog()->isVisible(); }));
    EXPECT_FALSE(tableGrab.isEmpty());
    EXPECT_EQ(pocket->getTools()[0]->getToolNumber(), 1);
    EXPECT_EQ(contour->getTools()[0]->getToolNumber(), 2);
    EXPECT_TRUE(pocket->getPathName().startsWith("[T1]")) << pocket->getPathName().toStdString();
    EXPECT_TRUE(contour->getPathName().startsWith("[T2]")) << contour->getPathName().toStdString();
    for (Paths* operation : {pocket, contour}) {
        KnifePathDragWdg* card = list->cardOf(operation->getId());
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getTitle(), operation->getPathName());
    }
    const QString job = AppSettings::appDataDir() + QStringLiteral("/GCodes/") + jobFiles().first();
    const QString project = ProjectManager::getInstance().getProjectInfo().strProjectName;
    EXPECT_TRUE(QFileInfo(job).fileName().startsWith(project + "_" + system->getName() + "_"))
        << job.toStdString();
    EXPECT_EQ(window->controlWidget()->pendingGCodePath(), job);
    QFile file(job);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("T1 M6") || text.contains("; T1-")) << "no T1";
    EXPECT_TRUE(text.contains("T2 M6") || text.contains("; T2-")) << "no T2";
    const QString windowGrab = byhand::saveGrab(window, QStringLiteral("sent"));
    EXPECT_FALSE(windowGrab.isEmpty());

    // The feed ceiling below the pocket's feed: Send refuses with the
    // finding and writes nothing; the dialog is then cancelled.
    const int feed = pocket->getTools()[0]->getFeedrate();
    ASSERT_GT(feed, 1);
    writeFeedCeiling(feed - 1);
    ASSERT_TRUE(byhand::click(window, QStringLiteral("btnDesign")));
    ASSERT_TRUE(pumpUntil("the list again", [&] {
        return byhand::onScreen(
            roadsteps::shownNamed(page, QStringLiteral("btnTxtMainExportPath")));
    }));
    const QString cardsGrab = byhand::saveGrab(window, QStringLiteral("renumbered"));
    EXPECT_FALSE(cardsGrab.isEmpty());
    const size_t before = script.boxes.size();
    if (list->needPreview())
        script.act([](QDialog& box, const ModalSeam::BoxRecord&) {
            return roadsteps::clickInBox(box, QStringLiteral("Send Anyway"));
        });
    script.act([](QDialog& dialog, const ModalSeam::BoxRecord&) {
        dialog.show();
        byhand::click(&dialog, QStringLiteral("btnMainSendToMachine"));
        const bool stillOpen = dialog.isVisible();
        EXPECT_TRUE(stillOpen) << "a refused send closes the dialog";
        byhand::click(&dialog, QStringLiteral("pushButton_cancel"));
        const int result = dialog.result();
        dialog.hide();
        return result;
    });
    script.answer(QMessageBox::Ok);
    ASSERT_TRUE(byhand::click(page, QStringLiteral("btnTxtMainExportPath")));
    ASSERT_TRUE(pumpUntil("the refusal", [&] { return script.boxes.size() >= before + 2; }));
    const ModalSeam::BoxRecord& refusal = script.boxes.back();
    EXPECT_TRUE(refusal.text.contains(
        QStringLiteral("Feed Rate %1 mm/min exceeds the machine's limit of %2 mm/min.")
            .arg(feed)
            .arg(feed - 1)))
        << refusal.text.toStdString();
    EXPECT_EQ(jobFiles().size(), 1);
}

} // namespace
