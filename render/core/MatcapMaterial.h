#pragma once
// The look of imported models and STEP faces: a grey read from a matcap
// image, tone-mapped and tinted, with single STEP faces highlighted.

#include "render/core/Material.h"
#include "render/core/TextureUse.h"

class TextureItem;

class MatcapMaterial : public Material
{
public:
    MatcapMaterial();

    void setHighlightState(int state) override;
    void setOpacity(float value) override;
    void apply(Camera* camera) override;
    Material* clone() override;

    // May be null (flat colour then); freed with its last holder unless the
    // texture cache owns it.
    TextureUse matcapTexture;

protected:
    struct Bare
    {
    };
    explicit MatcapMaterial(Bare) : Material(NoProgram{}) {}
    // Steps shared with the AO variant: program, blending, camera, colour.
    bool applyCommon(Camera* camera);
    bool bindMatcap();
};
