/*
 * Holds the colour, texture and dash state of unlit materials and binds their geometry. While
 * `dotted` is set, each bind has `ScreenDashes` recompute the running distances into a buffer this
 * object owns.
 */
#include "render/core/ScreenDashedMaterial.h"

#include "render/core/Geometry.h"
#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/core/ScreenDashes.h"
#include "render/core/TextureManager.h"

#include <QOpenGLFunctions_4_1_Core>

ScreenDashedMaterial::ScreenDashedMaterial(const char* materialName, const glm::vec3& colour,
                                           const std::string& texturePath, float defaultLineWidth)
    : Material(NoProgram{}), lineWidth(defaultLineWidth)
{
    // `NoProgram` leaves the program unbuilt, so a derived class must make one before
    // `bindGeometry` does anything.
    name = materialName;
    color = colour;
    currentColor = colour;
    if (!texturePath.empty())
        texture = TextureManager::get()->loadTexture(texturePath, false);
}

// Copies grow buffers of their own, so the distance buffer is this one's.
ScreenDashedMaterial::~ScreenDashedMaterial()
{
    // A buffer name belongs to the context it was made in, which need not be current when the
    // material dies, so both are handed over together.
    GlNameRelease::later(distanceContext, GlNameRelease::Kind::Buffer, distanceBuffer);
}

void ScreenDashedMaterial::bindGeometry(Geometry* geometry)
{
    auto* gl = RenderGl::functions();
    if (!gl || !geometry || !program)
        return;
    bindPositionNormalUv(geometry);
    // `lastCamera` must be set by now: without a camera all distances are 0 and no dash advances
    // along the line.
    if (dotted)
        ScreenDashes::bind(geometry, lastCamera, program, distances, distanceBuffer,
                           distanceBufferBytes);
    // Noted after the bind, which may have just made the buffer.
    if (distanceBuffer)
        distanceContext = RenderGl::currentContext();
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, geometry->indexBuffer);
}

void ScreenDashedMaterial::setHighlightState(int state)
{
    Material::setHighlightState(state);
    ScreenDashes::styleFor(state).applyTo(*this);
}

void ScreenDashedMaterial::copyDashFieldsTo(ScreenDashedMaterial& other) const
{
    copyBaseTo(other);
    other.lastCamera = lastCamera;
    other.lineWidth = lineWidth;
    other.distances = distances;
    other.dotted = dotted;
    other.dashSize = dashSize;
    other.gapSize = gapSize;
    other.texture = texture;
}
