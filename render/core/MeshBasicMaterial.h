#pragma once
// Unlit material: one colour or a texture, optional alpha, the stock clip
// test and screen-space dashes (the selected look of contours).

#include "render/core/Material.h"
#include "render/core/TextureUse.h"

class QOpenGLContext;

#include <cstdint>
#include <string>
#include <vector>

class TextureItem;

class MeshBasicMaterial : public Material
{
public:
    MeshBasicMaterial(const glm::vec3& colour, const std::string& texturePath);
    ~MeshBasicMaterial() override;

    void bindGeometry(Geometry* geometry) override;
    void generate() override;
    void setHighlightState(int state) override;
    void apply(Camera* camera) override;
    Material* clone() override;

    uint32_t distanceBuffer = 0;
    int32_t distanceBufferBytes = 0;
    // The context `distanceBuffer` was made in, where it is given back.
    QOpenGLContext* distanceContext = nullptr;
    Camera* lastCamera = nullptr;
    float lineWidth = 2.0f;
    std::vector<float> distances;
    bool dotted = false;
    float dashSize = 5.0f;
    float gapSize = 5.0f;
    float alpha = 1.0f;
    // Callers mark filled regions with 1 and 2; passed as "u_role".
    int32_t role = 0;
    // Freed with its last holder unless the texture cache owns it.
    TextureUse texture;

private:
    MeshBasicMaterial() : Material(NoProgram{}) {}
};
