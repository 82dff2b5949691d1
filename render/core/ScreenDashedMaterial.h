#pragma once
// What the flat and the thick-line unlit materials share: one colour or a
// texture, and screen-space dashes (the selected look of contours) with the
// distance buffer they are drawn from and the highlight line styles.

#include "render/core/Material.h"
#include "render/core/TextureUse.h"

#include <cstdint>
#include <string>
#include <vector>

class QOpenGLContext;

class ScreenDashedMaterial : public Material
{
public:
    ~ScreenDashedMaterial() override;

    // Binds positions, normals and uvs, the running distances while dotted,
    // and the index buffer.
    void bindGeometry(Geometry* geometry) override;
    // The highlight state's dash style.
    void setHighlightState(int state) override;

    uint32_t distanceBuffer = 0;
    int32_t distanceBufferBytes = 0;
    // The context `distanceBuffer` was made in, where it is given back.
    QOpenGLContext* distanceContext = nullptr;
    Camera* lastCamera = nullptr;
    float lineWidth;
    std::vector<float> distances;
    bool dotted = false;
    float dashSize = 5.0f;
    float gapSize = 5.0f;
    // Freed with its last holder unless the texture cache owns it.
    TextureUse texture;

protected:
    // Named `materialName`, in `colour`, with the texture at `texturePath`
    // (none when empty) and no program yet.
    ScreenDashedMaterial(const char* materialName, const glm::vec3& colour,
                         const std::string& texturePath, float defaultLineWidth);
    // Copies the base and dash settings, not the program or the distance
    // buffer: a shared buffer would be deleted under the other material
    // when either grows it.
    void copyDashFieldsTo(ScreenDashedMaterial& other) const;
};
