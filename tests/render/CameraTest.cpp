// The orbit camera: zoom, pan and orbit steps, preset views, the work-frame
// view and the pick frusta. Pure arithmetic on the camera's fields.
#include "render/core/Camera.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace {

bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-2f)
{
    return glm::length(a - b) <= eps;
}

// A camera looking down -Y from 1000 above, up -Z, 800 x 600.
Camera topDown(bool perspective)
{
    Camera camera(800.0f, 600.0f);
    camera.perspective = perspective;
    camera.eye = {0, 1000, 0};
    camera.target = {0, 0, 0};
    camera.up = {0, 0, -1};
    return camera;
}

void drag(Camera& camera, int dx, int dy)
{
    camera.lastX = 400;
    camera.lastY = 300;
    camera.curX = 400 + dx;
    camera.curY = 300 + dy;
    camera.rotate();
}

struct LinkGuard
{
    explicit LinkGuard(Camera::WorkFrameLink link) { Camera::setWorkFrameLink(std::move(link)); }
    ~LinkGuard() { Camera::setWorkFrameLink({}); }
};

} // namespace

TEST(Camera, OrthographicZoomKeepsThePointUnderTheCursor)
{
    Camera camera = topDown(false);
    camera.curX = 100;
    camera.curY = 500;
    const glm::vec3 before = camera.unproject(100.0f, 599.0f - 500.0f, 0.5f);
    camera.zoomAt(true);
    EXPECT_NEAR(camera.orthoRight - camera.orthoLeft, 400.0f * 0.66f, 1e-3f);
    // The zoom measures the cursor over width - 1 pixels, the unprojection
    // over the width: they agree to a fraction of a pixel.
    EXPECT_TRUE(near(camera.unproject(100.0f, 99.0f, 0.5f), before, 0.1f));
    camera.zoomAt(false);
    EXPECT_NEAR(camera.orthoRight - camera.orthoLeft, 400.0f * 0.99f, 1e-3f);
    EXPECT_NEAR(camera.orthoTop - camera.orthoBottom, 300.0f * 0.99f, 1e-3f);
    EXPECT_TRUE(near(camera.unproject(100.0f, 99.0f, 0.5f), before, 0.1f));
}

TEST(Camera, PerspectiveZoomStopsAtTheMinimumDistance)
{
    Camera camera = topDown(true);
    camera.eye = {0, 60, 0};
    camera.zoomAt(true); // 60 - 6 = 54: allowed
    EXPECT_NEAR(camera.eye.y, 54.0f, 1e-3f);
    camera.zoomAt(true); // 54 - 5.4 < 50: refused
    EXPECT_NEAR(camera.eye.y, 54.0f, 1e-3f);
    camera.zoomAt(false);
    EXPECT_NEAR(camera.eye.y, 59.4f, 1e-3f);
}

TEST(Camera, PanMovesByAThousandthOfTheGroundDistancePerPixel)
{
    Camera camera = topDown(true);
    camera.eye = {0, 300, 0};
    camera.lastX = 10;
    camera.curX = 11;
    camera.pan();
    EXPECT_TRUE(near(camera.eye, {-0.3f, 300, 0}, 1e-3f) ||
                near(camera.eye, {0.3f, 300, 0}, 1e-3f));
    EXPECT_NEAR(glm::length(camera.eye - glm::vec3(0, 300, 0)), 0.3f, 1e-4f);
    EXPECT_EQ(camera.lastX, 11);
    // Orthographic: the bounds shift by the pixel's share of the view.
    Camera ortho = topDown(false);
    ortho.touchedPan({8, 6});
    EXPECT_NEAR(ortho.orthoLeft, -204.0f, 1e-3f);
    EXPECT_NEAR(ortho.orthoTop, 153.0f, 1e-3f);
}

TEST(Camera, DirectionalRotationTurnsTheDominantAxisOnly)
{
    Camera camera(800.0f, 600.0f);
    camera.eye = {500, 0, 0};
    camera.up = {0, 0, 1};
    drag(camera, 157, 0); // about 90 degrees about +Z
    EXPECT_TRUE(near(camera.eye, {0, -500, 0}, 1.0f));
    EXPECT_TRUE(near(camera.up, {0, 0, 1}));

    Camera tilt(800.0f, 600.0f);
    tilt.eye = {500, 0, 0};
    tilt.up = {0, 0, 1};
    drag(tilt, 10, 10); // equal: only the vertical turn, about the right axis
    EXPECT_NEAR(tilt.eye.y, 0.0f, 1e-3f);
    EXPECT_GT(std::fabs(tilt.eye.z), 1.0f);

    // Seen from the back side the horizontal turn goes the other way.
    Camera back(800.0f, 600.0f);
    back.eye = {500, 0, 0};
    back.up = {0, 0, 1};
    LinkGuard link({[] { return true; }, {}});
    drag(back, 157, 0);
    EXPECT_TRUE(near(back.eye, {0, 500, 0}, 1.0f));
}

TEST(Camera, DegenerateRotationsDoNothing)
{
    Camera camera = topDown(false);
    camera.up = {0, -1, 0}; // parallel to the view direction
    const glm::vec3 eye = camera.eye;
    drag(camera, 50, 0);
    EXPECT_EQ(camera.eye, eye);
    drag(camera, 0, 0);
    camera.touchedRotate({0, 0});
    EXPECT_EQ(camera.eye, eye);
    EXPECT_FALSE(std::isnan(camera.up.x));
}

TEST(Camera, PresetViewsClampTheDistance)
{
    struct Case
    {
        float distance;
        float expected;
    };
    for (const Case c : {Case{50, 100}, Case{300, 300}, Case{1000, 500}}) {
        Camera camera(800.0f, 600.0f);
        camera.target = {1, 2, 3};
        camera.eye = camera.target + glm::vec3(c.distance, 0, 0);
        camera.toTopView(true);
        EXPECT_TRUE(near(camera.eye, camera.target + glm::vec3(0, 0, c.expected)));
        EXPECT_EQ(camera.up, glm::vec3(0, 1, 0));
        camera.toTopView(false);
        EXPECT_TRUE(near(camera.eye, camera.target - glm::vec3(0, 0, c.expected)));
        camera.toFrontView(false);
        EXPECT_TRUE(near(camera.eye, camera.target - glm::vec3(c.expected, 0, 0)));
        camera.toBackView(true);
        EXPECT_TRUE(near(camera.eye, camera.target + glm::vec3(0, c.expected, 0)));
        EXPECT_EQ(camera.up, glm::vec3(0, 0, 1));
    }
    Camera home(800.0f, 600.0f);
    home.orthoLeft = 5;
    home.toFixedHome(true);
    EXPECT_NEAR(home.eye.z, glm::length(home.homeEye - home.homeTarget), 1e-2f);
    EXPECT_EQ(home.orthoLeft, -200.0f);
}

TEST(Camera, HomeForCoordinateLooksAlongTheActiveFrame)
{
    Camera camera(800.0f, 600.0f);
    camera.eye = {0, 0, 300};
    const glm::vec3 eye = camera.eye;
    camera.toHomeForCoordinate(); // no frame: nothing
    EXPECT_EQ(camera.eye, eye);

    // A frame whose axis columns put (0, -1, 0) in the z components.
    glm::mat4 frame(1.0f);
    frame[0] = {1, 0, 0, 0};
    frame[1] = {0, 0, -1, 0};
    frame[2] = {0, 1, 0, 0};
    LinkGuard link({{}, [&](glm::mat4& world) {
                        world = frame;
                        return true;
                    }});
    camera.toHomeForCoordinate();
    // |M[1][2]| = 1 > 0.5: the eye goes against n, up's z negated.
    EXPECT_TRUE(near(camera.eye, {0, 300, 0}));
    EXPECT_TRUE(near(camera.up, {0, 0, -1}));
}

TEST(Camera, PickFrustumOfAScreenRectangle)
{
    Camera camera = topDown(false);
    const glm::myfrustum f = camera.createScreenFrustumClipPlane({200, 150}, {600, 450}, true);
    EXPECT_NEAR(f.planes[0].point.x, -100.0f, 1e-2f);
    EXPECT_TRUE(near(f.planes[0].normal, {1, 0, 0}, 1e-4f));
    EXPECT_NEAR(f.planes[2].point.x, 100.0f, 1e-2f);
    EXPECT_TRUE(near(f.planes[2].normal, {-1, 0, 0}, 1e-4f));
    EXPECT_TRUE(f.contains({0, 0, 0}));
    EXPECT_FALSE(f.contains({150, 0, 0}));
    EXPECT_FALSE(f.contains({0, 0, 120}));
    EXPECT_EQ(camera.createScreenFrustum().size(), 24u);
}
