// How operation geometry, meshes, tab markers and rapids show: forwarded to
// SceneVisibility. Nothing here enters the undo history.
#include "workspace/Interaction.h"

#include "workspace/SceneVisibility.h"

void Interaction::showOrtransparentModel(Paths* op, bool show)
{
    visibility->ghostOperationModels(op, show);
}

void Interaction::showOrhideStepMesh(std::string id, bool show)
{
    visibility->setLook(id, show);
}

void Interaction::setStepShow(std::string id, bool show)
{
    visibility->setLook(id, show);
}

void Interaction::setStepShow(Mesh* mesh, bool show)
{
    visibility->setLook(mesh, show);
}

void Interaction::setNormal2DShow(std::string id, bool show)
{
    visibility->showDrawing(id, show);
}

void Interaction::showOrhideToolPath(std::string uuid, bool show, int pickMode)
{
    visibility->showTree(uuid, show, pickMode);
}

void Interaction::showOrhideSupportMeshes(QList<support> supports, bool show)
{
    visibility->showTabMarkers(supports, show);
}

void Interaction::showOrhideToolPathFastMove(const std::string& uuid, bool show)
{
    visibility->showRapids(uuid, show);
}

void Interaction::updateStockBoundaryRendering()
{
    visibility->showStockBoundary();
}

void Interaction::syncStockBoundaryModels()
{
    visibility->syncStockBoundaryModels();
}

void Interaction::setOpenglWidgetBackgroundColor(float r, float g, float b)
{
    visibility->setBackground(r, g, b);
}

// STEP display switches that older dialogs still call; they change nothing.
void Interaction::setStepShow_ID(std::string, bool)
{
}

void Interaction::ResetStepShow(std::string)
{
}
