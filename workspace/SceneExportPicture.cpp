// The project picture: the models drawn off screen by the view, waited for
// in a local event loop, and written as PNG through a temporary file.
#include "workspace/SceneExport.h"

#include "project/ProjectManager.h"
#include "scene/Scene.h"

#include <QEventLoop>
#include <QImage>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

int& projectPictureWaitMs()
{
    static int limit = 5000;
    return limit;
}

// A picture is being waited for: a second request (from a slot run by the
// wait's own event loop) is refused rather than nested.
bool& projectPictureWaiting()
{
    static bool waiting = false;
    return waiting;
}

bool pictureFailure(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// What the wait and the picture callback share; the callback may come after
// the wait has given up, so it owns nothing of the caller's frame.
struct PictureWait
{
    QImage picture;
    bool delivered = false;
    QEventLoop loop;
};

// The models, widened to the meshes of the same STEP sources, each once.
std::vector<std::string> pictureMeshes(Scene& scene)
{
    std::vector<std::string> ids = scene.getAllModelUUIDs();
    for (const std::string& id : scene.getRelatedStepMeshesUuid(ids))
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    return ids;
}

// Asks the view for the picture and waits, at most the wait limit; `asked`
// tells whether anything took the request.
std::shared_ptr<PictureWait> drawPicture(const SceneExport::View& view,
                                         const std::vector<std::string>& ids, bool& asked)
{
    auto wait = std::make_shared<PictureWait>();
    projectPictureWaiting() = true;
    asked = view.picture &&
            view.picture(ids, 800, 600, 2, ProjectManager::getInstance().getIsProjectChanged(),
                         [wait](const QImage& image) {
                             wait->picture = image;
                             wait->delivered = true;
                             wait->loop.quit();
                         });
    if (asked && !wait->delivered) {
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &wait->loop, &QEventLoop::quit);
        limit.start(projectPictureWaitMs());
        wait->loop.exec();
    }
    projectPictureWaiting() = false;
    return wait;
}

// Writes the picture as PNG whole, or leaves any old file as it was.
bool writePicture(const QString& path, const QImage& picture, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return pictureFailure(error, QStringLiteral("The project picture %1 cannot be written: %2")
                                         .arg(path, file.errorString()));
    if (!picture.save(&file, "PNG")) {
        file.cancelWriting();
        return pictureFailure(
            error, QStringLiteral("The project picture %1 cannot be written.").arg(path));
    }
    if (!file.commit())
        return pictureFailure(error, QStringLiteral("The project picture %1 cannot be written: %2")
                                         .arg(path, file.errorString()));
    return true;
}

} // namespace

void SceneExport::setProjectPictureWaitLimit(int milliseconds)
{
    projectPictureWaitMs() = milliseconds;
}

bool SceneExport::saveProjectPicture(const QString& path, QString* error)
{
    Scene* scene = mainScene();
    if (!scene)
        return pictureFailure(error, QStringLiteral("There is no 3D workspace to draw the "
                                                    "project picture from."));
    if (projectPictureWaiting())
        return pictureFailure(error, QStringLiteral("A project picture is already being drawn."));

    bool asked = false;
    const std::shared_ptr<PictureWait> wait = drawPicture(view, pictureMeshes(*scene), asked);
    if (!wait->delivered) {
        // Nothing may answer into this finished wait later.
        if (view.cancelPicture)
            view.cancelPicture();
        return pictureFailure(error,
                              asked ? QStringLiteral("The project picture was not drawn in time.")
                                    : QStringLiteral("Nothing can draw the project picture."));
    }
    if (wait->picture.isNull())
        return pictureFailure(error, QStringLiteral("The project picture could not be drawn."));
    return writePicture(path, wait->picture, error);
}
