#pragma once
// Line geometry drawn as quads of a set width made by a geometry shader, with
// the colour, texture and dash rules of the flat material.

#include "render/core/Material.h"
#include "render/core/TextureUse.h"

class QOpenGLContext;

#include <cstdint>
#include <string>
#include <vector>

class TextureItem;

class MeshBasicLineMaterial : public Material
{
public:
    MeshBasicLineMaterial(const glm::vec3& colour, const std::string& texturePath,
                          bool deferGenerate);
    ~MeshBasicLineMaterial() override;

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
    float lineWidth = 1.2f;
    std::vector<float> distances;
    bool dotted = false;
    float dashSize = 5.0f;
    float gapSize = 5.0f;
    // Freed with its last holder unless the texture cache owns it.
    TextureUse texture;
    // The drawing mesh turns depth testing and depth writes off around it.
    bool drawOnTop = false;

    // Copies the base and line settings (not the program or the buffers).
    void copyLineFieldsTo(MeshBasicLineMaterial& other) const;
};
