#pragma once
// Files into the scene as project layers: drawings, images and board layers
// of the current coordinate system, 3D models of the whole project, each
// named, numbered and coloured, models and images placed on the stock. The
// facade's import members forward here; placing on the stock goes through
// the selection, the stock fit and the facade's moves it is handed.

#include "workspace/SelectionMoves.h"
#include "workspace/WorkspaceReach.h"

#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class Coordinates;
class Graphics;
class SceneSelection;
class SceneStockFit;
class SceneVisibility;
class Scene;
enum class LoadFormat;
struct ProjectInfo;

class SceneImport
{
public:
    // Layer ids mapped to the uuids of the meshes each layer holds.
    using ImportResult = std::map<int, std::vector<std::string>>;

    // A placed layer is selected through `selection`, fitted by `stockFit`
    // and `moves`; `visibility` redraws the stock boundary after a load.
    // Reads a file into the workspace's scene under the active coordinate
    // system (flat meshes raised by half the grid's height with the flag)
    // and gives the new meshes' uuids in order; none on failure.
    using OpenFile = std::function<std::vector<std::string>(const std::wstring&, LoadFormat, bool)>;

    SceneImport(SceneSelection& selection, SceneStockFit& stockFit, SceneVisibility& visibility,
                SelectionMoves moves, Reach<Scene> mainScene, OpenFile openFile)
        : selection(selection), stockFit(stockFit), visibility(visibility), moves(std::move(moves)),
          mainScene(std::move(mainScene)), openFile(std::move(openFile))
    {
    }

    void importFile(const QString& path);
    ImportResult importDrawings(const QString& path, int firstId, QList<QString>& names,
                                bool liftForFourAxis);
    ImportResult importBoardLayers(const QString& path, int firstId, QList<QString>& names);
    ImportResult importImage(const QString& path, int id, bool liftForFourAxis);
    ImportResult importModel(const QString& path, int id);
    QString uniqueLayerName(const QString& path, bool amongCoordinateLayers);
    void paintLayer(Graphics* layer, float r, float g, float b);
    void placeOnLoad(Graphics* layer, bool autoProcess, bool isStep);

private:
    // One step of importFile per kind of layer the file gives.
    void addDrawingLayers(const QString& path, int kind, Coordinates& coordinates,
                          ProjectInfo& project);
    void addBoardLayers(const QString& path, int kind, Coordinates& coordinates,
                        ProjectInfo& project);
    void addImageLayers(const QString& path, int kind, Coordinates& coordinates,
                        ProjectInfo& project);
    void addModelLayers(const QString& path, int kind, ProjectInfo& project);
    // A layer of the current system in the next palette colour, numbered
    // from the project's layer count, painted.
    Graphics* addNumberedLayer(int kind, const QString& name, const ImportResult::value_type& entry,
                               Coordinates& coordinates, ProjectInfo& project);
    // Paints the layer in its own colour.
    void paintInItsColour(Graphics* layer);

    SceneSelection& selection;
    SceneStockFit& stockFit;
    SceneVisibility& visibility;
    SelectionMoves moves;
    Reach<Scene> mainScene;
    OpenFile openFile;
};
