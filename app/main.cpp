#include "BrenwickVersion.h"
#include "app/window/BrenwickStartup.h"
#include "base/ThreadWaitPolicy.h"
#include "toolpath/fouraxis/pipeline/GCodeJobInterface.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"
#include "widgets/PictureWindow.h"
#include "workspace/FourAxisDriver.h"
#include "workspace/Interaction.h"
#include "workspace/devpanel/InstallDeveloperPanel.h"

#include <cstdio>
#include <cstring>

namespace {

// Answered before anything else starts, so that asking for the version
// neither takes the single-instance lock nor hands anything to a running
// copy.
bool answerInformationOption(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
            std::printf("Brenwick %s\n", BRENWICK_VERSION_STRING);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("Usage: %s [file]\nCAM system and CNC control station.\n\n"
                        "Arguments:\n  file  A file or brenwick:// URL to open.\n",
                        argv[0]);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    // Idle engine threads sleep between parallel regions unless the user
    // chose how they wait; may start the program again, once.
    startWithSleepingIdleThreads(argv);
    if (answerInformationOption(argc, argv))
        return 0;
    // The export's warnings (a refused four-axis job among them) in the
    // program's warning box.
    Interaction::setWarningReporter([](const QString& title, const QString& text) {
        MyMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
    });
    // The four-axis operation computes through the engine's synchronous job
    // call; the driver knows the engine only as a callable.
    FourAxisDriver::install(FourAxisPipeline::GenerateGCode);
    // The developer panel, shown only under its switch; its file dialogs and
    // picture window are the program's.
    installDeveloperPanel(
        {&ModalSeam::getOpenFileName, &ModalSeam::getSaveFileName, &showPictureWindow});
    // The facade answers the project files' scene and picture from the
    // start; it is made once the application object exists.
    StartupOptions options;
    options.beforeEventLoop = [](SingleApplication&) { Interaction::getInstance(); };
    return brenwickMain(argc, argv, options);
}
