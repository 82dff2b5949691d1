// The line looks many nodes share: one material per look, found again by
// any change that lands on it, never changed by a change of one of its
// users.
#include "render/core/SharedLineLooks.h"

#include "render/core/MeshInstanceLineMaterial.h"

#include <gtest/gtest.h>

namespace {

const glm::vec3 kCopper(0.85f, 0.45f, 0.15f);
// No test asks for this colour through plain(), so a change that lands on it has to add a look
// instead of finding a plain one.
const glm::vec3 kGreen(0.1f, 0.8f, 0.2f);

TEST(SharedLineLooks, OneMaterialPerPlainColour)
{
    // Equal colours must give the same pointer, and different colours different ones. Users share
    // the object itself, so comparing addresses is the real test.
    MeshInstanceLineMaterial* white = SharedLineLooks::plain(glm::vec3(1.0f));
    MeshInstanceLineMaterial* copper = SharedLineLooks::plain(kCopper);
    EXPECT_EQ(SharedLineLooks::plain(glm::vec3(1.0f)), white);
    EXPECT_EQ(SharedLineLooks::plain(kCopper), copper);
    EXPECT_NE(white, copper);
    for (const MeshInstanceLineMaterial* look : {white, copper})
        EXPECT_TRUE(SharedLineLooks::isShared(look));
    EXPECT_EQ(copper->color, kCopper);
    EXPECT_EQ(copper->currentColor, kCopper);
    // The other settings are those of a new material.
    const MeshInstanceLineMaterial fresh(kCopper, std::string());
    EXPECT_EQ(copper->lineWidth, fresh.lineWidth);
    EXPECT_EQ(copper->dimColor, fresh.dimColor);
    EXPECT_EQ(copper->name, fresh.name);
    // This material has the same settings as the shared copper one but is not shared: that belongs
    // to the object, not to its values.
    EXPECT_FALSE(SharedLineLooks::isShared(&fresh));
}

TEST(SharedLineLooks, AChangeLandsOnTheLookItMakes)
{
    MeshInstanceLineMaterial* white = SharedLineLooks::plain(glm::vec3(1.0f));
    // A plain look has `color` and `currentColor` equal, so both must be set to land on one. The
    // inner lambda copies the colour because it outlives the reference parameter.
    const auto paint = [](const glm::vec3& colour) {
        return [colour](Material& look) {
            look.setColor(colour);
            look.setCurrentColor(colour);
        };
    };
    // Building the table already requests the plain copper look, so it exists before any change
    // tries to reach it.
    const struct
    {
        const char* what;
        std::function<void(Material&)> change;
        Material* expected; // null: a look of its own, not the start
    } cases[] = {
        {"nothing changed", [](Material&) {}, white},
        {"the same colour again", paint(glm::vec3(1.0f)), white},
        {"the colour of another plain look", paint(kCopper), SharedLineLooks::plain(kCopper)},
        {"dimmed", [](Material& look) { look.setHighlightState(-1); }, nullptr},
        {"a look never seen", paint(kGreen), nullptr},
        {"made pale", [](Material& look) { look.setOpacity(0.2f); }, nullptr},
    };
    for (const auto& c : cases) {
        // The change describes the wanted look, and the result is the shared material that has it.
        // The caller must switch to the returned pointer, because the start look stays as it was.
        Material* after = SharedLineLooks::afterChange(*white, c.change);
        ASSERT_NE(after, nullptr) << c.what;
        EXPECT_TRUE(SharedLineLooks::isShared(after)) << c.what;
        if (c.expected)
            EXPECT_EQ(after, c.expected) << c.what;
        else
            EXPECT_NE(after, white) << c.what;
        // The same change again finds the same look, and the start look
        // never changes.
        EXPECT_EQ(SharedLineLooks::afterChange(*white, c.change), after) << c.what;
        // These three settings are the ones the changes above would disturb on the start look:
        // colour by painting or dimming, opacity and transparency by paling.
        EXPECT_EQ(white->currentColor, glm::vec3(1.0f)) << c.what;
        EXPECT_EQ(white->opacity, 1.0f) << c.what;
        EXPECT_FALSE(white->transparent) << c.what;
    }
    // Back from a changed look to the start.
    Material* dim =
        SharedLineLooks::afterChange(*white, [](Material& look) { look.setHighlightState(-1); });
    // Highlight state -1 puts `dimColor` into `currentColor`, and state 0 brings the normal colour
    // back. The settings then equal those of white again, so the search finds white itself, not a
    // copy.
    EXPECT_EQ(dim->currentColor, dim->dimColor);
    EXPECT_EQ(SharedLineLooks::afterChange(*dim, [](Material& look) { look.setHighlightState(0); }),
              white);
}

TEST(SharedLineLooks, OnlySharedLooksAreChangedHere)
{
    // The first has the class and settings of the plain white look but is privately owned, and the
    // second is of another class. Both must be refused.
    MeshInstanceLineMaterial own(glm::vec3(1.0f), std::string());
    MeshBasicLineMaterial other(glm::vec3(1.0f), std::string(), false);
    // The casts give the list one element type, which two different pointer types would not have.
    for (Material* material : {static_cast<Material*>(&own), static_cast<Material*>(&other)}) {
        bool ran = false;
        // Null tells the caller that the material is not shared. The change must not have run by
        // then, so the caller can still apply it to its own material.
        EXPECT_EQ(SharedLineLooks::afterChange(*material,
                                               [&](Material& look) {
                                                   ran = true;
                                                   look.setColor(kGreen);
                                               }),
                  nullptr);
        EXPECT_FALSE(ran);
        EXPECT_FALSE(SharedLineLooks::isShared(material));
        EXPECT_EQ(material->color, glm::vec3(1.0f));
    }
}

} // namespace
