/*
 * Maps menu items straight onto calls to the workspace's preview player, plus one item for the
 * machining preview. The player items share a wrapper that checks the player exists, so their own
 * actions use it without a test. Test programs are found through a settings lookup that the
 * panel's other file items use as well.
 */
#include "workspace/devpanel/GcodeControllerMenu.h"

#include "base/AppSettings.h"
#include "render/gcodepreview/GcodeViewer.h"
#include "simulation/preview/DexelVisualizer.h"
#include "workspace/Application.h"

#include <QDebug>

namespace {

// The check runs at each click rather than when the menu is built, so a player created or removed
// later is handled. Without a player the click does nothing.
DevMenuItem viewerItem(const char* label, std::function<void(Application&)> action)
{
    return {label, "", DevMenuItem::Kind::Inline, [action = std::move(action)](Application& app) {
                if (app.gcodeViewer)
                    action(app);
            }};
}

// Relies on viewerItem() having checked the player. With no path set it returns before touching
// the player, so a program already loaded stays as it is.
void loadTestProgram(Application& app, const char* setting, bool fourAxis)
{
    const QString path = developerTestFile(setting);
    if (path.isEmpty())
        return;
    // Set ahead of load(), so the flag already holds while the program is being read.
    if (fourAxis)
        app.gcodeViewer->SetDebugCacheCuttingTime(true);
    app.gcodeViewer->load(path.toStdString());
    app.gcodeViewer->togglePlay();
}

} // namespace

int doubledMoveSpeed(int speed)
{
    return 2 * speed;
}

int halvedMoveSpeed(int speed)
{
    const int half = speed / 2;
    // Speed 300 gives 150 and 202 gives 101, while 201 halves to 100 and 150 to 75, and both come
    // out as 100. Repeated halving therefore settles at 100 and never reaches zero, from which
    // doubling could not get away.
    return half >= 101 ? half : 100;
}

QString developerTestFile(const QString& name)
{
    const QString path =
        AppSettings::openConfig()->value(QStringLiteral("Developer/") + name).toString();
    if (path.isEmpty())
        qWarning().noquote() << "No developer test file set";
    return path;
}

DevMenu gcodeControllerMenu()
{
    return {"GCODEController",
            {viewerItem("Load GCode 3axis",
                        [](Application& app) { loadTestProgram(app, "GCode3Axis", false); }),
             viewerItem("Load GCode 4 axis",
                        [](Application& app) { loadTestProgram(app, "GCode4Axis", true); }),
             viewerItem("Play", [](Application& app) { app.gcodeViewer->togglePlay(); }),
             viewerItem("Reset", [](Application& app) { app.gcodeViewer->reset(); }),
             viewerItem("ShowAll",
                        [](Application& app) {
                            // The total segment count is passed as the line index, which places
                            // the preview at the end of the program.
                            app.gcodeViewer->setDistanceByLineIdx(
                                app.gcodeViewer->getTotalSegCount(), 0.0f);
                        }),
             viewerItem("increase movespeed",
                        [](Application& app) {
                            app.gcodeViewer->setMoveSpeed(static_cast<float>(
                                doubledMoveSpeed(app.gcodeViewer->getMoveSpeed())));
                        }),
             // The same text as the item above, told apart by ImGui's id
             // suffix, which is not drawn.
             viewerItem("increase movespeed##half",
                        [](Application& app) {
                            app.gcodeViewer->setMoveSpeed(static_cast<float>(
                                halvedMoveSpeed(app.gcodeViewer->getMoveSpeed())));
                        }),
             viewerItem("offset to origin",
                        [](Application& app) {
                            // Half the grid's size, negative in X and Y but positive in Z: a grid
                            // of 200 x 100 x 50 gives the origin (-100, -50, 25).
                            const glm::vec3 d = app.getGridSize().getDiagonal();
                            app.gcodeViewer->setDisplayOrigin(
                                glm::vec3(-0.5f * d.x, -0.5f * d.y, 0.5f * d.z));
                        }),
             {"showSimulationControls", "", DevMenuItem::Kind::Inline, [](Application& app) {
                  // Tests its own object and so does not go through viewerItem(), which would tie
                  // this item to the G-code player.
                  if (app.dexelVisualizer)
                      app.dexelVisualizer->SetControlsVisible(true);
              }}}};
}
