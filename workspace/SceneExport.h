#pragma once
// What the scene gives out: the G-code job of the operations (header from
// the current project, toolpaths from the scene's meshes, the view's
// thumbnail, the file written whole or not at all), each operation's own
// program, its time and its check against the 3D models, and the project
// picture the project file keeps. The facade's export members forward here.

#include <QList>
#include <QString>

#include <functional>
#include <string>

class Paths;
class SceneStockFit;

class SceneExport
{
public:
    using WarningReporter = std::function<void(const QString& title, const QString& text)>;

    // The part check cuts the models to the stock box `stock` gives.
    explicit SceneExport(const SceneStockFit& stock) : stock(stock) {}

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
    // The operation's program, as the job export writes it, against the
    // stock box: how far its laser burns reach beyond the sides.
    double operationBurnBeyondStock(Paths* path) const;
    void storeProgramTime(Paths* path) const;

    bool saveProjectPicture(const QString& path, QString* error);

private:
    const SceneStockFit& stock;
    // Why the last job or operation program was not made; empty after one
    // that was.
    QString lastError;
};
