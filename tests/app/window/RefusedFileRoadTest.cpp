// Files a project will not open, given by hand in the program's window:
// each is named in a message with what the project takes, and nothing of it
// comes in; a board layer the Gerber reader refuses, and a drawing the
// SVG reader refuses, are named with the reader's reason; a drawing that
// places a picture comes in with a word on the picture left out.
#include "tests/app/window/FirstJobRoad.h"

#include "pcb/model/PCBEnums.h"
#include "project/ProjectManager.h"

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

bool writeText(const QString& path, const char* text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == qint64(qstrlen(text));
}

// The next message is shown and its picture kept in `picture` before it
// is answered.
void keepPictureOfTheBox(ModalScript& script, QString& picture, const QString& name)
{
    script.act([&picture, name](QDialog& box, const ModalSeam::BoxRecord&) {
        box.show();
        EXPECT_TRUE(testwait::windowExposed(&box));
        picture = byhand::saveGrab(&box, name);
        box.hide();
        return 0;
    });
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
    else
        ASSERT_TRUE(writeText(path, "1 2 3\n"));
    const int before = objectsInProject();

    QString picture;
    keepPictureOfTheBox(script, picture, QStringLiteral("refused"));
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

class RefusedLayerSays : public FirstJobRoad
{
};

// A board layer the Gerber reader refuses (here an aperture block) comes
// in as a failed source, and the import's message names the file with the
// reader's reason.
TEST_F(RefusedLayerSays, TheLayerIsNamedWithTheReadersReason)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    roadsteps::DesignPage design;
    ASSERT_TRUE(roadsteps::newSchemeProject(*window, QStringLiteral("Machining PCB"), design));
    const QString path = files.filePath(QStringLiteral("blocks.gtl"));
    ASSERT_TRUE(writeText(path, "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,1*%\n%ABD12*%\nD10*\nX0Y0D03*\n"
                                "%AB*%\nD12*\nX1000000Y0D03*\nM02*\n"));

    QString picture;
    keepPictureOfTheBox(script, picture, QStringLiteral("refused-layer"));
    script.answerFile({path});
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Add")));
    ASSERT_TRUE(pumpUntil("the message", [&] { return !script.boxes.empty(); }))
        << "the layer was refused without a word";
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_TRUE(script.boxes.front().text.contains(
        QStringLiteral("blocks.gtl: An aperture block (&quot;ABD12&quot;) is not supported")))
        << script.boxes.front().text.toStdString();
    EXPECT_FALSE(picture.isEmpty());
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    ASSERT_EQ(project.SchemeInfoPCB.sources.size(), 1);
    EXPECT_EQ(project.SchemeInfoPCB.sources[0].status, PCBParseStatus::Error);
}

class RefusedDrawingSays : public FirstJobRoad
{
};

// A drawing the SVG reader refuses (lettering it would have to leave out)
// brings nothing in, and a message names the file with the reader's
// reason instead of the drawing just not appearing.
TEST_F(RefusedDrawingSays, TheDrawingIsNamedWithTheReadersReason)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    roadsteps::DesignPage design;
    ASSERT_TRUE(
        roadsteps::newSchemeProject(*window, QStringLiteral("2D Vector Machining"), design));
    const QString path = files.filePath(QStringLiteral("label.svg"));
    ASSERT_TRUE(writeText(path, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"50mm\" "
                                "height=\"20mm\" viewBox=\"0 0 50 20\">\n<rect x=\"1\" y=\"1\" "
                                "width=\"48\" height=\"18\"/>\n<text x=\"5\" y=\"12\"><tspan>PLATE "
                                "7</tspan></text>\n</svg>\n"));
    const int before = objectsInProject();

    QString picture;
    keepPictureOfTheBox(script, picture, QStringLiteral("refused-drawing"));
    script.answerFile({path});
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("addFileWgt")));
    ASSERT_TRUE(pumpUntil("the message", [&] { return !script.boxes.empty(); }))
        << "the drawing was refused without a word";
    ASSERT_EQ(script.boxes.size(), 1u);
    const QString& text = script.boxes.front().text;
    EXPECT_TRUE(text.contains(QStringLiteral("label.svg: SVG drawing cannot be imported:")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("line 3 holds lettering"))) << text.toStdString();
    EXPECT_FALSE(picture.isEmpty());
    EXPECT_EQ(objectsInProject(), before);
}

class SvgPictureLeftOutSaid : public FirstJobRoad
{
};

// A drawing that places a picture beside its outlines comes in with the
// outlines, and one message names the file and the picture left out.
TEST_F(SvgPictureLeftOutSaid, TheOutlinesComeInAndThePictureIsNamed)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    roadsteps::DesignPage design;
    ASSERT_TRUE(
        roadsteps::newSchemeProject(*window, QStringLiteral("2D Vector Machining"), design));
    const QString path = files.filePath(QStringLiteral("badge.svg"));
    ASSERT_TRUE(writeText(path, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"50mm\" "
                                "height=\"20mm\" viewBox=\"0 0 50 20\">\n<rect x=\"1\" y=\"1\" "
                                "width=\"48\" height=\"18\"/>\n<image x=\"5\" y=\"5\" "
                                "width=\"10\" height=\"10\" href=\"logo.png\"/>\n<circle "
                                "cx=\"35\" cy=\"10\" r=\"5\"/>\n</svg>\n"));
    const int before = objectsInProject();

    QString picture;
    keepPictureOfTheBox(script, picture, QStringLiteral("picture-left-out"));
    script.answerFile({path});
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("addFileWgt")));
    ASSERT_TRUE(pumpUntil("the message", [&] { return !script.boxes.empty(); }))
        << "the picture was left out without a word";
    ASSERT_EQ(script.boxes.size(), 1u);
    const QString& text = script.boxes.front().text;
    // The box shows plain text: the element's name stands as written.
    EXPECT_TRUE(text.contains(QStringLiteral("badge.svg: the SVG drawing's picture was left out "
                                             "(first at the <image> element at line 3)")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("import the picture itself as an image")))
        << text.toStdString();
    EXPECT_FALSE(picture.isEmpty());
    EXPECT_EQ(objectsInProject(), before + 1);
}

} // namespace
