#pragma once
// The laser generator: engraves the selected outlines (vector paths along,
// across or inside them) or a picture (a raster on a textured plane) with
// the operation's laser record. Owned by the workspace, bound to its main
// scene; main thread only, synchronous. A laser operation keeps no time
// estimate: the export takes speed, power and passes from the operation.
//
// The class is a facade: parts and their order in LaserVectorParts.h,
// outline grouping in OutlineGrouping.h, previews in SpecialPreview.h. The
// generation entries are virtual so that the workspace's tests can record
// what a generation hands over.

#include "toolpath/special/LaserImageServices.h"
#include "toolpath/special/LaserParams.h"

#include "geometry/Polygon.h"
#include "toolpath/engine/ContourParam.h"

#include <QColor>
#include <QImage>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Mesh;
class PathHelper;
class Scene;

class LaserPathGenerator
{
public:
    using PreviewMap = std::map<int, std::vector<std::string>>;

    LaserPathGenerator();
    explicit LaserPathGenerator(Scene* scene);
    LaserPathGenerator(const LaserPathGenerator&) = delete;
    LaserPathGenerator& operator=(const LaserPathGenerator&) = delete;
    virtual ~LaserPathGenerator();

    // Vector paths: takes the meshes of the kept map out of the scene, puts
    // one preview per part in it and returns a copy of the new map; `code`
    // 0, -2 (an open outline in a filling mode) or -1 (crossing outlines or
    // nothing to group). Throws std::invalid_argument, before anything
    // changes, for a filling mode's line interval that is not above 0; an
    // error of the offset engine takes this call's previews out again.
    virtual PreviewMap generateToScene(LaserVectorParam& param, int& code);
    // Raster pictures: takes the meshes of the kept map out of the scene
    // and places one textured plane per selected image mesh; returns a copy
    // of the new map, or an empty map with `code` -1 when a picture cannot
    // be prepared (the planes of this call are then taken out and freed, as
    // when the image services throw).
    virtual PreviewMap generateToScene1(LaserImageParam& param, int& code);
    // The image import's operations the raster needs (filled by the
    // workspace).
    void setImageServices(LaserImageServices services) { imageServices = std::move(services); }
    QImage rotateImage(const QImage& image, double angle, const QColor& fill) const;
    virtual void setSelectedMeshes(std::vector<Mesh*> meshes)
    {
        selectedMeshes = std::move(meshes);
    }
    virtual void setGcodeMeshesUuidMap(const PreviewMap& map) { gcodeMeshesUuidMap = map; }
    virtual PreviewMap getGcodeMeshesUuidMap() const { return gcodeMeshesUuidMap; }

    // Parts, order and passes of the selected meshes; the code as above.
    int parseSelected(const LaserVectorParam& param);
    // The passes and the preview of one part.
    void parseClipper(const std::vector<Mesh*>& meshes, const LaserVectorParam& param);
    // The outline of the line mesh in the subtree of `mesh`.
    glm::polygon getLineClipper(Mesh* mesh, bool transform);
    // The preview of the helper's vertex list (rapid runs merged, no time).
    void genGCodeGeometryToScene(ContourParam param);

    // Outline grouping of closed line meshes (see OutlineGrouping.h).
    std::pair<int, float> contain2D(Mesh* first, Mesh* second) const;
    std::vector<int> computeInsideOrNot(const std::vector<Mesh*>& meshes) const;
    std::vector<std::vector<Mesh*>> groupMeshesForOffset(const std::vector<Mesh*>& meshes) const;

    const std::vector<glm::polygon>& getOutlinePolygons() const { return outlinePolygons; }

protected:
    Scene* scene = nullptr; // borrowed
    std::vector<Mesh*> selectedMeshes;
    PreviewMap gcodeMeshesUuidMap;
    std::shared_ptr<PathHelper> pathHelper;
    std::vector<glm::polygon> outlinePolygons;
    LaserImageServices imageServices;
};
