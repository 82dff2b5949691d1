#pragma once
// Line geometry drawn as quads of a set width made by a geometry shader, with
// the colour, texture and dash rules of the flat material.

#include "render/core/ScreenDashedMaterial.h"

#include <string>

class MeshBasicLineMaterial : public ScreenDashedMaterial
{
public:
    MeshBasicLineMaterial(const glm::vec3& colour, const std::string& texturePath,
                          bool deferGenerate);

    void generate() override;
    void apply(Camera* camera) override;
    Material* clone() override;

    // The drawing mesh turns depth testing and depth writes off around it.
    bool drawOnTop = false;

    // Copies the base and line settings (not the program or the buffers).
    void copyLineFieldsTo(MeshBasicLineMaterial& other) const;
};
