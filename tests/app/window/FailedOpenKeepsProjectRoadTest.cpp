// A failed open keeps the project that was open, by hand in the program's
// window: a new custom three-axis project with a drawing, then Ctrl+O with
// the save question answered "Do not save" and a file that cannot open
// (not a container, no marker, a damaged scene, no scene). The box names
// the cause and the project file; the drawing, the project, its title and
// the Design page stay. A saved project whose picture alone is damaged
// opens, and a box says that the picture is drawn again at the next save.
// Only input events reach the widgets; the modal seam answers the boxes.
#include "app/window/ApplicationStyle.h"
#include "project/ProjectManager.h"
#include "project/ZipUtil.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace roadsteps;

class FailedOpenKeepsProject : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        resetFacadeState();
        applyApplicationStyle(*qApp);
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        resetFacadeState();
    }
};

// A container of these entries, written by the program's own packer.
bool writeContainer(const QString& path, const QList<QPair<QString, QByteArray>>& entries)
{
    QTemporaryDir folder;
    for (const auto& [name, content] : entries) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return false;
    }
    return ZipUtil::compressDir(folder.path(), path);
}

// The stored CRC of the container's entry `name` changed in both headers.
bool damageEntry(const QString& path, const QByteArray& name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    int damaged = 0;
    const struct
    {
        QByteArray signature;
        int crcAt, nameAt;
    } headers[] = {{QByteArray("PK\x03\x04", 4), 14, 30}, {QByteArray("PK\x01\x02", 4), 16, 46}};
    for (const auto& h : headers)
        for (int at = bytes.indexOf(h.signature); at >= 0; at = bytes.indexOf(h.signature, at + 1))
            if (bytes.mid(at + h.nameAt, name.size()) == name) {
                bytes[at + h.crcAt] = char(bytes[at + h.crcAt] ^ 0x5a);
                ++damaged;
            }
    return damaged == 2 && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

TEST_F(FailedOpenKeepsProject, TheOpenProjectStaysUntilTheNewOneHasOpenedWhole)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ModalScript script;
    ASSERT_TRUE(showProgramWindow(1600, 1000));
    MainWindow& w = *window;
    DesignPage design;
    ASSERT_TRUE(newCustom3AxisProject(w, design));
    script.answerFile({writeRectangleDxf(files.filePath("plate.dxf"), 60.0, 40.0)});
    Mesh* drawing = nullptr;
    ASSERT_TRUE(addAndPickDrawing(design, drawing));
    const std::string drawingId = drawing->uuid;
    ProjectManager& manager = ProjectManager::getInstance();
    ASSERT_TRUE(manager.IsHaveProject());
    const QString title = w.windowTitle();
    auto* pages = w.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    ASSERT_NE(pages, nullptr);
    QWidget* designPage = pages->currentWidget();

    const QByteArray json = "{\"project\":{}}";
    const QString notZip = files.filePath("notZip.bwk");
    {
        QFile file(notZip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("just text");
    }
    const QString noMarker = files.filePath("noMarker.bwk");
    ASSERT_TRUE(writeContainer(noMarker, {{"tovrin.prj", json}, {"tovrin.bin", "scene"}}));
    const QString badScene = files.filePath("badScene.bwk");
    ASSERT_TRUE(writeContainer(
        badScene, {{"tovrin.prj", json}, {"tovrin", {}}, {"tovrin.bin", QByteArray(200, 'x')}}));
    const QString noScene = files.filePath("noScene.bwk");
    ASSERT_TRUE(writeContainer(noScene, {{"tovrin.prj", json}, {"tovrin", {}}}));
    const struct
    {
        QString path;
        QString said;
    } cases[] = {
        {notZip, QStringLiteral("Failed to extract project file")},
        {noMarker, QStringLiteral("Project file content is incomplete or corrupted")},
        {badScene, QStringLiteral("Failed to read the project scene")},
        {noScene, noScene + QStringLiteral(" holds no scene file \"tovrin.bin\".")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        script.dropUnused();
        if (manager.getIsProjectChanged())
            script.answer(QMessageBox::Discard);
        script.answerFile({c.path});
        const std::size_t boxes = script.boxes.size();
        QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(testwait::pumpUntil("the failure said", [&] {
            return !script.boxes.empty() && script.boxes.size() > boxes &&
                   script.boxes.back().title == QLatin1String("Open Project Failed");
        }));
        QApplication::processEvents();
        const QString said = script.boxes.back().text;
        EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
        EXPECT_FALSE(said.contains(QLatin1String("/temp/prj"))) << said.toStdString();
        EXPECT_TRUE(manager.IsHaveProject());
        EXPECT_EQ(w.windowTitle(), title);
        EXPECT_EQ(pages->currentWidget(), designPage) << "dropped to another page";
        EXPECT_NE(design.scene->getMeshById(drawingId), nullptr) << "the drawing is gone";
        EXPECT_NE(manager.getCurCoordinates(), nullptr);
    }

    // Saved by hand, its picture damaged: it opens whole, says so, and is
    // marked changed, so that the next save draws the picture again.
    const QString saved = files.filePath("Plate.bwk");
    script.dropUnused();
    script.answerFile({saved});
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(testwait::pumpUntil("the project saved", [&] {
        return manager.getProjectPath() == saved && !manager.getIsProjectChanged();
    }));
    ASSERT_TRUE(damageEntry(saved, "prjImg.png"));
    script.answerFile({saved});
    const std::size_t boxes = script.boxes.size();
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(testwait::pumpUntil("the picture notice", [&] {
        return script.boxes.size() > boxes &&
               script.boxes.back().title == QLatin1String("Project Picture");
    }));
    EXPECT_TRUE(script.boxes.back().text.startsWith(
        "The preview picture in " + QDir::toNativeSeparators(saved) + " was damaged."))
        << script.boxes.back().text.toStdString();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Brenwick-[Plate]"));
    EXPECT_TRUE(manager.getIsProjectChanged());
    EXPECT_EQ(pages->currentWidget(), designPage);
    QString error;
    EXPECT_TRUE(ZipUtil::extractAll(saved, files.filePath("before")) == false)
        << "the picture is still damaged until the save";
    script.dropUnused();
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(testwait::pumpUntil("saved again", [&] { return !manager.getIsProjectChanged(); }));
    EXPECT_TRUE(ZipUtil::extractAll(saved, files.filePath("after"), error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(files.filePath("after/prjImg.png")));
}

} // namespace
