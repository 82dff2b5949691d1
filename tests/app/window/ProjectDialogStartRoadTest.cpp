// Where the project menu's file dialogs open, by hand in the program's
// window from a fresh home: on a first run in the user's folder, never the
// folder the program was started from; afterwards where the last project
// was saved or opened. The dialogs are answered by the modal seam.
#include "base/AppSettings.h"
#include "tests/app/window/FirstJobRoad.h"

#include <QDir>
#include <QFile>

#include <iterator>

namespace {

using testwait::pumpUntil;

using ProjectDialogStart = FirstJobRoad;

TEST_F(ProjectDialogStart, OpenAndSaveAsStartInTheUsersFolderThenWhereTheLastProjectWas)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    roadsteps::DesignPage design;
    ASSERT_TRUE(roadsteps::newCustom3AxisProject(*window, design));
    const QString saveAs = window->form()->actionSaveAs->text();
    const QString open = window->form()->actionOpen->text();
    // This home has no documents folder: the home folder stands for it.
    const QString home = QDir::homePath() + "/";

    const QString saved = files.filePath("plate.bwk");
    const size_t before = script.files.size();
    script.answerFile({saved});
    ASSERT_TRUE(chooseInProjectMenu(saveAs));
    ASSERT_TRUE(pumpUntil("the project saved", [&] { return QFile::exists(saved); }));
    script.answerFile({saved});
    ASSERT_TRUE(chooseInProjectMenu(open));
    ASSERT_TRUE(pumpUntil("the project opened", [&] {
        return AppSettings::openConfig()->value("Project/previousOpen").toString() == saved;
    }));

    // Again, both cancelled: each starts where its last project went.
    ASSERT_TRUE(chooseInProjectMenu(saveAs));
    ASSERT_TRUE(chooseInProjectMenu(open));
    ASSERT_EQ(script.files.size(), before + 4);
    const struct
    {
        const char* caption;
        QString directory;
    } asked[] = {
        {"Save File", home},
        {"Open File", home},
        {"Save File", files.path()},
        {"Open File", files.path()},
    };
    for (size_t i = 0; i < std::size(asked); ++i) {
        EXPECT_EQ(script.files[before + i].caption, asked[i].caption) << i;
        EXPECT_EQ(script.files[before + i].directory, asked[i].directory) << i;
    }
}

} // namespace
