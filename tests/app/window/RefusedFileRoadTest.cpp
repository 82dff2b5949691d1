// Files a project will not open, given by hand in the program's window:
// each is named in a message with what the project takes, and nothing of it
// comes in.
#include "tests/app/window/FirstJobRoad.h"

#include "tests/support/WaitForWindow.h"

#include <QFile>

#include <ostream>

namespace {

using testwait::pumpUntil;

struct RefusedCase
{
    const char* name;
    const char* mode;
    // Given to the setup page's file area, else to the left menu's Add.
    bool setupPage;
    const char* file;
    // A part of the message's last line.
    const char* takes;
};

void PrintTo(const RefusedCase& given, std::ostream* out)
{
    *out << given.name;
}

class RefusedFileSays : public FirstJobRoad, public testing::WithParamInterface<RefusedCase>
{
};

// Every object the scene holds under the project's layers and models.
int objectsInProject()
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    int count = project.lst3DModels.size() + project.SchemeInfoPCB.sources.size();
    for (const Coordinates* system : project.lstCoordinate)
        if (system)
            count += system->getGraphics().size();
    return count;
}

TEST_P(RefusedFileSays, TheFileIsNamedWithWhatTheProjectTakes)
{
    const RefusedCase& given = GetParam();
    ASSERT_TRUE(showProgramWindow(1280, 900));
    roadsteps::DesignPage design;
    ASSERT_TRUE(roadsteps::newSchemeProject(*window, QString::fromLatin1(given.mode), design));
    const QString path = files.filePath(QString::fromLatin1(given.file));
    if (path.endsWith(QLatin1String(".stl")))
        roadsteps::writeBoxStl(path, {10, 10, 5});
    else {
        QFile other(path);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("1 2 3\n");
    }
    const int before = objectsInProject();

    // The message is shown and its picture kept before it is answered.
    QString picture;
    script.act([&](QDialog& box, const ModalSeam::BoxRecord&) {
        box.show();
        EXPECT_TRUE(testwait::windowExposed(&box));
        picture = byhand::saveGrab(&box, QStringLiteral("refused"));
        box.hide();
        return 0;
    });
    script.answerFile({path});
    ASSERT_TRUE(byhand::click(design.page,
                              QString::fromLatin1(given.setupPage ? "addFileWgt" : "MenuBtn_Add")));
    ASSERT_TRUE(pumpUntil("the message", [&] { return !script.boxes.empty(); }))
        << "the file was refused without a word";
    ASSERT_EQ(script.boxes.size(), 1u);
    const QStringList lines = script.boxes.front().text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("\"%1\" cannot be opened here.").arg(given.file));
    EXPECT_TRUE(lines.value(1).startsWith(QLatin1String("This project takes: ")));
    EXPECT_TRUE(lines.value(1).contains(QLatin1String(given.takes)))
        << lines.value(1).toStdString();
    EXPECT_FALSE(picture.isEmpty());
    EXPECT_EQ(objectsInProject(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RefusedFileSays,
    testing::Values(RefusedCase{"GuidedModelTypedStl", "3D Model Machining", true, "box.stl",
                                "STEP(*.step *.stp)"},
                    RefusedCase{"BoardAddStl", "Machining PCB", false, "box.stl", "*.gbr"},
                    RefusedCase{"CustomUnknownKind", "Custom 3-Axis Machining", false, "points.xyz",
                                "*.dxf"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

} // namespace
