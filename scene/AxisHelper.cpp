/*
 * Builds a marker from six icons and six undrawn lines, one of each per signed axis, then lets
 * select place it and show one side. The constructor hides the children, so no icon appears until
 * select has run. The axis vectors and the shown children are chosen in the same branch and must
 * describe the same side.
 */
#include "scene/AxisHelper.h"

#include "scene/Line3DGeometry.h"
#include "scene/Sprite.h"

#include "render/core/MeshBasicLineMaterial.h"

#include <QCoreApplication>

#include <string>

namespace {

// An axis line of the marker: kept as a child so the frame is complete, but
// never drawn, picked or selected by the mouse.
class AxisMarkerLine : public Mesh
{
public:
    AxisMarkerLine(const glm::vec3& end, const glm::vec3& colour)
        : Mesh(new Line3DGeometry({glm::vec3(0.0f), end}),
               new MeshBasicLineMaterial(colour, std::string(), false), MeshType::Model)
    {
        pickable = false;
    }

    // Empty overrides keep the line out of these passes even after select calls show(true) on it;
    // the integer passed by reference to the pick pass stays unchanged.
    void draw(Camera*, bool, MeshRenderPass) override {}
    void drawMatVisible(Camera*, Material*) override {}
    void drawAO(Camera*, Material*, MeshRenderPass) override {}
    void drawPickMesh(Camera*, Material*, int&) override {}
};

} // namespace

AxisHelper::AxisHelper(float markerSize)
    : Mesh("axishelper", nullptr, MeshType::Model), size(markerSize)
{
    const std::string icons =
        QCoreApplication::applicationDirPath().toStdString() + "/data/ui/icons/";
    // Half extents: size 30 gives 3.75, an icon 7.5 across.
    const glm::vec2 half(size * 0.125f);
    const auto icon = [&](const char* file, const char* label, const glm::vec3& colour,
                          const glm::vec3& position) {
        auto* sprite = new Sprite(half, icons + file);
        sprite->name = label;
        if (sprite->material)
            sprite->material->setCurrentColor(colour);
        sprite->setPosLocal(position);
        return sprite;
    };
    const glm::vec3 red(1.0f, 0.0f, 0.0f), green(0.0f, 1.0f, 0.0f), blue(0.0f, 0.0f, 1.0f);
    iconX = icon("x.png", "array x", red, {size, 0.0f, 0.0f});
    iconY = icon("y.png", "array y", green, {0.0f, size, 0.0f});
    iconZ = icon("z.png", "array z", blue, {0.0f, 0.0f, size});
    iconNegX = icon("x.png", "array nx", red, {-size, 0.0f, 0.0f});
    iconNegY = icon("y.png", "array ny", green, {0.0f, -size, 0.0f});
    iconNegZ = icon("z.png", "array nz", blue, {0.0f, 0.0f, -size});
    for (Sprite* sprite : {iconX, iconY, iconZ, iconNegX, iconNegY, iconNegZ})
        add(sprite);
    childPick = true;

    const auto line = [this](const glm::vec3& end, const glm::vec3& colour) {
        Mesh* mesh = new AxisMarkerLine(end, colour);
        add(mesh);
        return mesh;
    };
    lineX = line({size, 0.0f, 0.0f}, red);
    lineY = line({0.0f, size, 0.0f}, green);
    lineZ = line({0.0f, 0.0f, size}, blue);
    lineNegX = line({-size, 0.0f, 0.0f}, red);
    lineNegY = line({0.0f, -size, 0.0f}, green);
    lineNegZ = line({0.0f, 0.0f, -size}, blue);

    // Runs after the icons and lines are added, so both kinds start hidden.
    for (Mesh* child : children)
        child->show(false);
}

void AxisHelper::select(const glm::vec3& point)
{
    selectedPosition = point;
    setPosWorld(point);
    // Clears the previous choice, which may have been the other side.
    for (Mesh* child : children)
        child->show(false);
    // Y is shared by both sides, as a half turn about Y leaves it in place.
    secondAxis = {0.0f, 1.0f, 0.0f};
    // A small tolerance: z = -0.005 still counts as upper, -0.02 as lower.
    if (point.z > -0.01f) {
        firstAxis = {1.0f, 0.0f, 0.0f};
        thirdAxis = {0.0f, 0.0f, 1.0f};
        // The casts give the list one element type, without which the loop could not deduce it.
        for (Mesh* shown : {lineX, static_cast<Mesh*>(iconX), lineY, static_cast<Mesh*>(iconY),
                            lineZ, static_cast<Mesh*>(iconZ)})
            shown->show(true);
    } else {
        // Half a turn about Y: the frame of the work's lower side.
        firstAxis = {-1.0f, 0.0f, 0.0f};
        // X and Z flip together, which keeps the frame right-handed; flipping Z alone would mirror
        // it.
        thirdAxis = {0.0f, 0.0f, -1.0f};
        for (Mesh* shown : {static_cast<Mesh*>(iconNegX), lineNegX, lineY,
                            static_cast<Mesh*>(iconY), lineNegZ, static_cast<Mesh*>(iconNegZ)})
            shown->show(true);
    }
}
