// A failed save names the file that failed, by hand in the program's
// window: a project saved and opened again, Save As into a folder the user
// may not write (refused), the project's own file made read-only, then
// Ctrl+S (refused). Each box names its own target, never an earlier one.
// The tests run as root, who writes anything: the saves run with the
// user and group "nobody" as the process's real and effective ids, the
// sandbox opened up to them. Only input events reach the widgets; the
// modal seam answers the boxes and the file dialogs.
#include "app/window/ApplicationStyle.h"
#include "project/ProjectManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace roadsteps;

constexpr uid_t kNobody = 65534;

// Every folder and file under `folder`, and `folder` itself, open to all.
void openUp(const QString& folder)
{
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                     QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                     QFile::ExeOther;
    QFile::setPermissions(folder, all);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        QFile::setPermissions(it.next(), all);
}

// The whole process as "nobody" while it lives (real and effective ids,
// which the program's permission checks read), root again afterwards
// through the saved id. Without root it changes nothing.
class AsNobody
{
public:
    AsNobody()
    {
        if (geteuid() != 0)
            return;
        m_dropped = setresgid(kNobody, kNobody, 0) == 0 && setresuid(kNobody, kNobody, 0) == 0;
    }
    ~AsNobody()
    {
        if (m_dropped) {
            [[maybe_unused]] const int uid = setresuid(0, 0, 0);
            [[maybe_unused]] const int gid = setresgid(0, 0, 0);
        }
    }
    bool dropped() const { return m_dropped || geteuid() != 0; }

private:
    bool m_dropped = false;
};

// Root again within an AsNobody, through the saved id.
class AsRootAgain
{
public:
    AsRootAgain() : m_was(geteuid())
    {
        if (m_was == kNobody) {
            [[maybe_unused]] const int uid = setresuid(0, 0, 0);
            [[maybe_unused]] const int gid = setresgid(0, 0, 0);
        }
    }
    ~AsRootAgain()
    {
        if (m_was == kNobody) {
            [[maybe_unused]] const int gid = setresgid(kNobody, kNobody, 0);
            [[maybe_unused]] const int uid = setresuid(kNobody, kNobody, 0);
        }
    }

private:
    uid_t m_was;
};

class SaveFailureNamesFile : public WindowFixture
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
    // The box a save leaves last, once one has come after `before`.
    ::testing::AssertionResult failureAfter(std::size_t before)
    {
        return testwait::pumpUntil("the save's failure said", [&] {
            return script.boxes.size() > before &&
                   script.boxes.back().title == QLatin1String("Save Project Failed");
        });
    }

    ModalScript script;
};

TEST_F(SaveFailureNamesFile, SaveAfterAFailedSaveAsNamesTheProjectsOwnFile)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(showProgramWindow(1600, 1000));
    MainWindow& w = *window;
    DesignPage design;
    ASSERT_TRUE(newCustom3AxisProject(w, design));
    script.answerFile({writeRectangleDxf(files.filePath("plate.dxf"), 60.0, 40.0)});
    Mesh* drawing = nullptr;
    ASSERT_TRUE(addAndPickDrawing(design, drawing));
    ProjectManager& manager = ProjectManager::getInstance();

    // Saved, then opened again from its file.
    const QString own = files.filePath("Plate.bwk");
    script.dropUnused();
    script.answerFile({own});
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(testwait::pumpUntil("the project saved", [&] {
        return manager.getProjectPath() == own && !manager.getIsProjectChanged();
    }));
    script.dropUnused();
    script.answerFile({own});
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(testwait::pumpUntil("the project open", [&] {
        return manager.getProjectPath() == own && manager.IsHaveProject() &&
               w.windowTitle() == QLatin1String("Brenwick-[Plate]");
    }));

    // A folder the user may not write, and the program's own folders open
    // to the user the saves run as.
    const QString locked = files.filePath("ro");
    ASSERT_TRUE(QDir().mkpath(locked));
    openUp(files.path());
    openUp(QDir::homePath());
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QString copy = locked + QStringLiteral("/copy.bwk");

    // Every box each press raised (the project's own and the window's).
    std::vector<std::vector<ModalSeam::BoxRecord>> said;
    auto boxesSince = [&](std::size_t before) {
        return std::vector<ModalSeam::BoxRecord>(script.boxes.begin() + std::ptrdiff_t(before),
                                                 script.boxes.end());
    };
    {
        const AsNobody nobody;
        ASSERT_TRUE(nobody.dropped());
        script.dropUnused();
        script.answerFile({copy});
        std::size_t before = script.boxes.size();
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(failureAfter(before));
        said.push_back(boxesSince(before));

        // Made read-only by its owner, while the project stays open.
        {
            const AsRootAgain owner;
            QFile::setPermissions(own, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        script.dropUnused();
        before = script.boxes.size();
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(failureAfter(before));
        said.push_back(boxesSince(before));
    }
    QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                   QFile::ReadOther);

    const QString targets[] = {copy, own};
    ASSERT_EQ(said.size(), 2u);
    for (std::size_t press = 0; press < 2; ++press) {
        const QString target = QDir::toNativeSeparators(targets[press]);
        SCOPED_TRACE(target.toStdString());
        ASSERT_FALSE(said[press].empty());
        for (const ModalSeam::BoxRecord& box : said[press]) {
            EXPECT_TRUE(
                box.text.endsWith(QStringLiteral("The project was not saved to %1.").arg(target)))
                << box.text.toStdString();
            if (press == 1) {
                EXPECT_FALSE(box.text.contains(QDir::toNativeSeparators(locked)))
                    << box.text.toStdString();
            }
        }
    }
    EXPECT_TRUE(said[1].back().text.contains(
        QStringLiteral("Target file is read-only: %1").arg(QDir::toNativeSeparators(own))))
        << said[1].back().text.toStdString();
    EXPECT_EQ(manager.getProjectPath(), own) << "the failed Save As took the project elsewhere";
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Brenwick-[Plate]"));
}

} // namespace
