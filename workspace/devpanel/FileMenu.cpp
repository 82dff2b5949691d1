/*
 * Builds a menu whose load items each carry the name of a setting; once the queued action runs,
 * that name is turned into a path and opened in the workspace. The path is read at the click's
 * run, so a changed setting needs no rebuilt menu.
 */
#include "workspace/devpanel/FileMenu.h"

#include "workspace/devpanel/GcodeControllerMenu.h"

#include "import/LoadingManager.h"
#include "workspace/Application.h"

#include <QString>

namespace {

// The action keeps the bare pointer `setting`, not a copy of the text, so pass a string literal or
// something that lives as long as the menu.
DevMenuItem testFileItem(const char* label, const char* shortcut, const char* setting)
{
    return {label, shortcut, DevMenuItem::Kind::Queued,
            [setting](Application& app) { openDeveloperTestFile(app, setting); }};
}

} // namespace

bool openDeveloperTestFile(Application& app, const char* name)
{
    const QString path = developerTestFile(QString::fromLatin1(name));
    if (path.isEmpty())
        return false;
    // The ids of what was opened are not needed here.
    app.open(path.toStdWString(), LoadFormat::ByExtension, false);
    // True means that a path was set and handed to open(); the outcome of the loading itself is
    // not reported.
    return true;
}

DevMenu fileMenu()
{
    // Two items read "Load DXF"; ImGui draws only the text before "##".
    return {"File",
            {testFileItem("Load DXF", "", "LoadDxf"),
             testFileItem("Load PCB", "", "LoadPcb"),
             testFileItem("Load DXF##second", "Ctrl+N", "LoadDxfSecond"),
             testFileItem("Load DXF2", "", "LoadDxf2"),
             testFileItem("Load Side", "Ctrl+O", "LoadSide"),
             testFileItem("Load Monkey", "", "LoadMonkey"),
             {"", "", DevMenuItem::Kind::Separator, {}},
             {"Exit", "", DevMenuItem::Kind::None, {}}}};
}
