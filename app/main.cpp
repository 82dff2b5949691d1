#include "BrenwickVersion.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QMainWindow>
#include <QSurfaceFormat>

namespace {

// The 3D view asks for an OpenGL 4.1 core context with a 24-bit depth buffer;
// it must be the default before the application object exists.
void setDefaultSurfaceFormat()
{
    QSurfaceFormat format;
    format.setVersion(4, 1);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    setDefaultSurfaceFormat();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brenwick"));
    QApplication::setApplicationVersion(QStringLiteral(BRENWICK_VERSION_STRING));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("CAM system and CNC control station"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A file or brenwick:// URL to open."),
                                 QStringLiteral("[file]"));
    parser.process(app); // exits on --version and --help

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Brenwick"));
    window.setCentralWidget(new QLabel(QStringLiteral("Brenwick"), &window));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
