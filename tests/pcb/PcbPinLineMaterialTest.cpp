// The pin line material without a display: made, styled and cloned with no
// context current, its program only pending.
#include "pcb/workflow/alignment/PCBRegistrationPinLineMaterial.h"
#include "render/core/ShaderProgram.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <memory>

namespace {

// Checks the pin line material through its plain fields, so no framebuffer is needed. The expected
// dotting and sizes travel as one Style value, which expectStyle compares with the material while
// tagging failures with a state number. The tests cover a fresh material, the switch between
// highlight states on one instance, and what a clone carries over.
struct Style
{
    bool dotted;
    float width, dash, gap;
};

void expectStyle(const PCBRegistrationPinLineMaterial& material, const Style& want, int state)
{
    EXPECT_EQ(material.bDotted, want.dotted) << "state " << state;
    EXPECT_FLOAT_EQ(material.lineWidth, want.width) << "state " << state;
    EXPECT_FLOAT_EQ(material.dashSize, want.dash) << "state " << state;
    EXPECT_FLOAT_EQ(material.gapSize, want.gap) << "state " << state;
}

const glm::vec3 kPin{1.0f, 0.0f, 0.85f};

} // namespace

TEST(PcbPinLineMaterial, MadeWithoutAContextItKeepsItsProgramPending)
{
    PCBRegistrationPinLineMaterial material(kPin);
    EXPECT_EQ(material.name, "PCBRegistrationPinLineMaterial");
    EXPECT_EQ(material.color, kPin);
    EXPECT_EQ(material.currentColor, kPin);
    EXPECT_EQ(material.dimColor, Material().dimColor);
    // The -100 is just a label for failure messages; no highlight state has been set yet.
    expectStyle(material, {true, 2, 5, 5}, -100);
    ASSERT_NE(material.program, nullptr);
    EXPECT_FALSE(material.program->isBuilt());
    EXPECT_TRUE(material.program->hasPendingSources());
    EXPECT_FALSE(material.program->sourceTexts().geometry.empty());
}

TEST(PcbPinLineMaterial, HighlightStatesChooseColourAndStyle)
{
    struct Case
    {
        int state;
        bool dim;
        Style style;
    };
    // States outside the styled range still get a defined look: -7 acts like -1, dimmed and solid,
    // and 5 acts like 0.
    const Case cases[] = {
        {-1, true, {false, 2, 5, 5}}, {0, false, {false, 2, 5, 5}}, {1, false, {false, 3, 5, 5}},
        {2, false, {true, 2, 5, 5}},  {3, false, {true, 3, 5, 5}},  {4, false, {true, 4, 15, 5}},
        {5, false, {false, 2, 5, 5}}, {-7, true, {false, 2, 5, 5}},
    };
    PCBRegistrationPinLineMaterial material(kPin);
    for (const Case& c : cases) {
        material.setHighlightState(4); // a different style before each case
        // State 4 leaves the dash at 15 and this sets the gap to 9, so a case passes only if its
        // own call writes both back.
        material.gapSize = 9.0f;
        material.setHighlightState(c.state);
        EXPECT_EQ(material.currentColor, c.dim ? material.dimColor : kPin) << c.state;
        expectStyle(material, c.style, c.state);
    }
}

TEST(PcbPinLineMaterial, ACloneKeepsWidthAndCurrentColourButNotTheDimColour)
{
    PCBRegistrationPinLineMaterial material(kPin);
    // No highlight state gives width 5, dash 7 or gap 3, so matching values must have been copied.
    material.lineWidth = 5.0f;
    material.bDotted = false;
    material.dashSize = 7.0f;
    material.gapSize = 3.0f;
    material.currentColor = {0.2f, 0.4f, 0.6f};
    material.dimColor = {0.9f, 0.9f, 0.1f};
    std::unique_ptr<Material> copy(material.clone());
    auto* pin = dynamic_cast<PCBRegistrationPinLineMaterial*>(copy.get());
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->name, "PCBRegistrationPinLineMaterial");
    EXPECT_EQ(pin->color, kPin);
    EXPECT_EQ(pin->currentColor, glm::vec3(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(pin->dimColor, Material().dimColor);
    expectStyle(*pin, {false, 5, 7, 3}, 0);
    ASSERT_NE(pin->program, nullptr);
    EXPECT_NE(pin->program, material.program);
}
