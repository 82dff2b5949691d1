// The stock-fit members hand their work to the facade's SceneStockFit; the
// offset preview is made and taken away by workspace/OffsetPreview.
#include "workspace/Interaction.h"

#include "workspace/OffsetPreview.h"
#include "workspace/SceneStockFit.h"
#include "workspace/WorkspaceView.h"

glm::AABB Interaction::getStockAABBInCoord()
{
    return stockFit->stockBox();
}

glm::AABB Interaction::getModelsAABBInCoord(const std::vector<std::string>& ids)
{
    return stockFit->modelsBox(ids);
}

glm::AABB Interaction::getSelectedAABBInCoord()
{
    return stockFit->selectionBox();
}

glm::AABB Interaction::buildStockAABBInCoordFromSize(Scene* scene, double length, double width,
                                                     double height, double)
{
    // A static function does the work, with the caller's scene and sizes, so the facade's stockFit
    // object takes no part. The fourth double is unnamed and has no effect on the box.
    return SceneStockFit::stockBoxOfSize(scene, length, width, height);
}

bool Interaction::isSelectedOutOfStockXY()
{
    return stockFit->selectionOutOfStockXY();
}

bool Interaction::stockBottomDepth(double& depth)
{
    return stockFit->stockBottomDepth(depth);
}

bool Interaction::isSelectedOutOfStockZ()
{
    return stockFit->selectionOutOfStockZ();
}

bool Interaction::isSelectedOutOfStockZ(double length, double width, double height, double)
{
    // Passes a size given by the caller, unlike the overload without arguments; the unnamed fourth
    // value is ignored here too.
    return stockFit->selectionOutOfStockZ(length, width, height);
}

bool Interaction::is2DCompletelyOutsideStock()
{
    return stockFit->selectionOutsideStock2D();
}

bool Interaction::IsBlankInside(Mesh* mesh)
{
    return stockFit->meshInsideBlank(mesh);
}

void Interaction::applyWorldTransformToSelected(const glm::mat4& transform)
{
    stockFit->transformSelection(transform);
}

void Interaction::alignSelectedToStock(bool alignXY, bool alignZ, float zOffset)
{
    stockFit->alignSelection(alignXY, alignZ, zOffset);
}

void Interaction::autoScaleObjectToStockSize()
{
    stockFit->scaleSelectionToStock();
}

void Interaction::autoRotateLongAxisHorizontal()
{
    stockFit->turnLongAxisHorizontal();
}

void Interaction::autoRotateTableFaceDown()
{
    stockFit->turnTableFaceDown();
}

void Interaction::autoProcessOnStockSizeChanged(bool checkXY, bool checkZ)
{
    stockFit->refitModelsAfterStockChange(checkXY, checkZ);
}

void Interaction::showPreviewArea(std::vector<Mesh*> meshes, float offset, OffsetType type, float,
                                  const glm::vec3&)
{
    // Must come before previewAreaMeshIds is assigned below: that list is what the removal works
    // from, and overwriting it first would lose the ids of the earlier preview.
    clearPreviewArea();
    using offsetpreview::Side;
    // Each type other than OffsetOutside and OffsetPocket ends up as Inside, including one added
    // to the enum later.
    const Side side = type == OffsetOutside  ? Side::Outside
                      : type == OffsetPocket ? Side::Pocket
                                             : Side::Inside;
    // The ids are kept so that clearPreviewArea can name these meshes to the scene afterwards. The
    // unnamed float and vector parameters do not reach the preview.
    previewAreaMeshIds = offsetpreview::show(view().pathGenerator(), meshes, offset, side);
}

void Interaction::clearPreviewArea()
{
    offsetpreview::remove(getScene(), previewAreaMeshIds);
}
