#pragma once
// What the scene gives out: the G-code job of the operations (header from
// the current project, toolpaths from the scene's meshes, the view's
// thumbnail, the file written whole or not at all), each operation's own
// program, its time and its check against the 3D models, and the project
// picture the project file keeps. The facade's export members forward here.

#include "geometry/Aabb.h"
#include "workspace/WorkspaceReach.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Paths;
class Scene;
class SceneStockFit;

class SceneExport
{
public:
    using WarningReporter = std::function<void(const QString& title, const QString& text)>;

    using PictureDone = std::function<void(const QImage&)>;

    // What the export asks of the view; an empty entry is a view that is
    // not there.
    struct View
    {
        // The box of what the view holds, for the job header; none without
        // a view.
        std::function<std::optional<glm::AABB>()> contentBox;
        // The job's thumbnail: the meshes drawn off screen at width, height
        // and view preset; `done` runs later, at most once. False when no
        // view takes the request.
        std::function<bool(const std::vector<std::string>& ids, int width, int height, int preset,
                           PictureDone done)>
            thumbnail;
        // The project picture, the same with the project's changed flag; a
        // request not yet served is forgotten by cancelPicture.
        std::function<bool(const std::vector<std::string>& ids, int width, int height, int preset,
                           bool changed, PictureDone done)>
            picture;
        std::function<void()> cancelPicture;
    };

    // The part check cuts the models to the stock box `stock` gives; the
    // toolpaths and models are looked up in the scene it is handed.
    SceneExport(const SceneStockFit& stock, Reach<Scene> mainScene, View view)
        : stock(stock), mainScene(std::move(mainScene)), view(std::move(view))
    {
    }

    // Process-wide settings: where the export's warnings go and how long
    // it waits for its thumbnail or the project picture.
    static void setWarningReporter(WarningReporter reporter);
    static void setThumbnailWaitLimit(int milliseconds);
    static void setProjectPictureWaitLimit(int milliseconds);
    // The project's arc-fitting setting.
    static bool projectArcFitting();

    std::string jobHeader(const QList<Paths*>& paths) const;
    // Empty when no job can be made; the reason stays in lastError.
    std::string jobText(const QList<Paths*>& paths, bool preview, bool arcFitting);
    bool writeJob(const QList<Paths*>& paths, const QString& fileName, QString* error);

    void storeOperationProgram(Paths* path);
    QString operationProgramError(Paths* path) const;
    QString keepOperationProgram(Paths* path);
    QString operationPartCollision(Paths* path) const;
    // The job's one verdict (simulation/JobVerdict on a block,
    // simulation/TurnedVerdict on a bar): the operations, in the given
    // order, replayed on the job's stock with their cutters' whole shapes
    // and compared with the project's 3D models. Each one's part
    // collision, regions left and note are set from it; an operation the
    // replay cannot follow (a cutter its header does not describe) keeps
    // the part check that follows generation, and its regions and note
    // are cleared.
    void judgeJob(const QList<Paths*>& paths) const;
    // The operation's program, as the job export writes it, against the
    // stock box: how far its laser burns reach beyond the sides.
    double operationBurnBeyondStock(Paths* path) const;
    // The same for a milling operation: how far its cutter runs wholly off
    // the stock box below its top.
    double operationCutBeyondStock(Paths* path) const;
    void storeProgramTime(Paths* path) const;
    // The job the export writes for the operation alone, header and all
    // (the header names the cutters the checks follow); empty when it
    // cannot be made.
    std::string operationJob(Paths* path) const;

    bool saveProjectPicture(const QString& path, QString* error);

private:
    const SceneStockFit& stock;
    Reach<Scene> mainScene;
    View view;
    // Why the last job or operation program was not made; empty after one
    // that was.
    QString lastError;
};
