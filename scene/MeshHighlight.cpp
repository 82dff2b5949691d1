/*
 * Turns the selection, hover and dimming of a node into a highlight state on its material.
 * highlight() is the centre: with apply true it updates the selection fields as well as the look,
 * with apply false it leaves the selection alone. hover() picks a state from those fields and
 * calls it the second way, and deHighlight() calls it the first way. Materials are changed through
 * the MeshLook functions, so a look shared with other nodes is not altered for them.
 */
#include "scene/Mesh.h"

#include "render/core/Material.h"
#include "scene/MeshLook.h"

#include <utility>

namespace {

std::function<bool()>& singleFaceModeQuery()
{
    static std::function<bool()> query;
    return query;
}

} // namespace

void Mesh::setStepSingleFaceModeQuery(std::function<bool()> query)
{
    singleFaceModeQuery() = std::move(query);
}

void Mesh::highlight(int state, bool apply)
{
    if (kind & MeshType::StepEdges)
        return;
    // Dimming is sticky: a plain 0 on a dimmed node becomes -1, so ending a hover or a selection
    // brings back the dimmed look. Only state 10 clears the flag, and then goes on as 0.
    if (state == 10) {
        dimmed = false;
        state = 0;
    } else if (state == 0 && dimmed) {
        state = -1;
    }
    const bool stepModel = kind == MeshType::StepModel;
    if (apply) {
        if (state < 0) {
            setBoundingMeshVisible(false);
            selected = false;
            dimmed = true;
            if (stepModel)
                hoverFace = -1;
        } else if (state == 0) {
            setBoundingMeshVisible(false);
            selected = false;
            if (stepModel) {
                pickedFace = -1;
                hoverFace = -1;
                selectedFaces.clear();
            } else {
                pickedFace = savedPickedFace;
            }
        } else {
            if (kind == MeshType::Image && boundingMesh && boundingMesh->material && material)
                boundingMesh->material->setCurrentColor(material->currentColor);
            selected = true;
            if (stepModel) {
                hoverFace = -1;
                // Faces are numbered from 1 and -1 means none, so this turns a real single pick
                // into a list of one face.
                if (pickedFace > 0 && selectedFaces.empty())
                    selectedFaces = {pickedFace};
            }
        }
    }
    // Comes after the bookkeeping, so a node without a material still records its selection.
    if (!material)
        return;
    // A step model with picked or saved faces, or in single face mode, does not light up as a
    // whole. It stays marked as selected; only the look falls back to 0.
    if (stepModel && state > 0) {
        const auto& query = singleFaceModeQuery();
        const bool singleFaceMode = query && query();
        const bool anyFaceSelection = pickedFace != -1 || !selectedFaces.empty() ||
                                      savedPickedFace != -1 ||
                                      !std::as_const(savedSelectedFaces)->empty();
        if (singleFaceMode || anyFaceSelection)
            state = 0;
    }
    changeMaterialLook(material, [state](Material& look) { look.setHighlightState(state); });
}

void Mesh::hover(bool on)
{
    int state = 0;
    if (on) {
        if (!selected)
            state = 1;
        else if (kind == MeshType::Image)
            return;
        else
            state = 3;
    } else {
        state = 2;
        if (kind == MeshType::StepModel) {
            hoverFace = -1;
            if (!selected) {
                // The picked face is forgotten only if neither a saved pick nor a face selection
                // exists.
                if (savedPickedFace == -1 && std::as_const(savedSelectedFaces)->empty() &&
                    selectedFaces.empty())
                    pickedFace = -1;
                state = 0;
            }
        } else if (!selected) {
            state = 0;
        } else if (kind == MeshType::Image) {
            return;
        }
    }
    highlight(state, false);
}

void Mesh::deHighlight()
{
    highlight(0, true);
}

// Blends rgb with the material's dimColor by colorMix: with colorMix 0.25, a channel of 1.0 over a
// dim value of 0.2 becomes 0.25 + 0.15 = 0.4.
void Mesh::setColor(const glm::vec3& rgb, bool alsoBase)
{
    changeMeshLook(*this, [&](Material& target) {
        const glm::dvec3 mixed =
            colorMix * glm::dvec3(rgb) + (1.0 - colorMix) * glm::dvec3(target.dimColor);
        lastColor = glm::vec3(mixed);
        target.setCurrentColor(lastColor);
        if (alsoBase)
            target.setColor(lastColor);
    });
}
