/*
 * Builds menu items that run slicing and picture tests on the selection, and holds the two texture
 * tests those items call. An item's action receives the application when it runs and looks the
 * first selected mesh up then, so the selection at that moment counts. The texture tests read the
 * mesh's texture into an OpenCV matrix and turn it grey; one writes the grey picture back, the
 * other traces its edges and turns them into line segments for a new mesh. A missing scene,
 * selection or texture ends an action without a change.
 */
#include "workspace/devpanel/ImageTestItems.h"

#include "workspace/devpanel/DevFileDialogs.h"
#include "workspace/devpanel/ImGUIHelper.h"

#include "import/image/ImageMat.h"
#include "import/image/dev/ImageDevTools.h"
#include "render/core/AxisGeoMaterial.h"
#include "render/core/MeshBasicMaterial.h"
#include "render/core/TextureItem.h"
#include "scene/AxisGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "toolpath/slicing/MeshSlicer.h"
#include "workspace/Application.h"

#include <QTimer>

#include <opencv2/imgproc.hpp>

#include <memory>

namespace {

// The first selected mesh, or null without a scene or a selection.
Mesh* firstSelectedMesh(Application& app)
{
    // The scene is tested first because the selection belongs to it, and front on an empty list is
    // undefined.
    if (!app.scene || app.scene->selectedMeshes.empty())
        return nullptr;
    return app.scene->selectedMeshes.front();
}

DevMenuItem sliceItem(const char* label, const glm::vec3& direction)
{
    // The direction is copied into the action, since the vector passed in is a temporary that is
    // gone long before the item is clicked.
    return {label, "", DevMenuItem::Kind::Inline, [direction](Application& app) {
                Mesh* first = firstSelectedMesh(app);
                if (!first)
                    return;
                const auto slicer = std::make_shared<MeshSlicer>();
                slicer->setMesh(first);
                slicer->process(direction, 1.0f, false);
            }};
}

// Runs `view` from the event loop once the frame is done: its file dialog
// and its picture window wait for the user.
DevMenuItem scheduledViewItem(const char* label,
                              void (*view)(const PictureFileChooser&, const PictureShower&))
{
    // Queued only moves the action behind the building of the panel; the zero timer goes further
    // and waits until control is back in the event loop.
    return {label, "", DevMenuItem::Kind::Queued, [view](Application&) {
                QTimer::singleShot(0, [view] {
                    view([] { return devOpenFileName(QString(), QString(), QString()); },
                         &devShowPicture);
                });
            }};
}

} // namespace

void appendImageContourSegments(const std::vector<ImagePixel>& contour, int rows, int cols,
                                std::vector<glm::vec3>& out)
{
    // With cols = 101 the half is 50, so a pixel at x = 60 lands at (60 - 50) * 0.2 = 2.0 and one
    // at x = 0 at -10.0.
    const int hc = cols / 2;
    const int hr = rows / 2;
    const auto at = [&](const ImagePixel& p) {
        return glm::vec3(static_cast<float>(p.x - hc) * 0.2f, 0.2f,
                         static_cast<float>(p.y - hr) * 0.2f);
    };
    // Starting at 1 keeps i - 1 in range and also skips an empty contour. Three pixels give two
    // pairs, so four points, with the middle pixel written twice as a line list needs.
    for (std::size_t i = 1; i < contour.size(); ++i) {
        out.push_back(at(contour[i - 1]));
        out.push_back(at(contour[i]));
    }
}

std::vector<DevMenuItem> imageTestItems()
{
    // The two texture items fetch the panel when clicked, so the list holds no pointer to a panel
    // that release may have destroyed.
    return {{"change image gray", "", DevMenuItem::Kind::Inline,
             [](Application& app) { Utility::ImGUIHelper::get()->test_image2gray(app); }},
            {"generate image contour", "", DevMenuItem::Kind::Queued,
             [](Application& app) { Utility::ImGUIHelper::get()->test_imageContour(app); }},
            scheduledViewItem("test image contour", &testImage),
            scheduledViewItem("test potrace", &testPotrace),
            sliceItem("test slice x", glm::vec3(1, 0, 0)),
            sliceItem("test slice y", glm::vec3(0, 1, 0))};
}

DevMenuItem centerLineItem()
{
    return {"get centerline", "", DevMenuItem::Kind::Inline, [](Application& app) {
                // This guard also proves that the scene exists before its selection is read below.
                // It looks at the first mesh, while the slicer gets the whole selection.
                if (!firstSelectedMesh(app))
                    return;
                const auto slicer = std::make_shared<MeshSlicer>();
                slicer->setMeshes(app.scene->selectedMeshes);
                slicer->getCenterLine(glm::vec3(1, 0, 0));
            }};
}

namespace Utility {

void ImGUIHelper::test_image2gray(Application& workspace)
{
    Mesh* first = firstSelectedMesh(workspace);
    cv::Mat image;
    if (!first || !meshTextureToMat(first, image))
        return;
    cv::Mat grey;
    cv::cvtColor(image, grey, cv::COLOR_RGBA2GRAY);
    // Back to four channels, the layout the picture was read in: the three colour channels now
    // hold the same grey value.
    cv::cvtColor(grey, grey, cv::COLOR_GRAY2RGBA);
    MatToImage(grey).save("testinvert.png"); // a failed write changes nothing else
    // Another kind of material, or one without a texture, skips the update; the file has been
    // written by then.
    if (auto* material = dynamic_cast<MeshBasicMaterial*>(first->material.get()))
        if (TextureItem* texture = material->texture.get())
            texture->updateImageBuffer(grey.cols, grey.rows, grey.ptr<unsigned char>());
    workspace.scene->unselectMeshes();
}

void ImGUIHelper::test_imageContour(Application& workspace)
{
    Mesh* first = firstSelectedMesh(workspace);
    cv::Mat image;
    if (!first || !meshTextureToMat(first, image))
        return;
    Scene& scene = *workspace.scene;
    cv::Mat grey;
    cv::cvtColor(image, grey, cv::COLOR_RGBA2GRAY);
    cv::Mat edges;
    cv::Canny(grey, edges, 20.0, 50.0, 3, false);
    std::vector<std::vector<cv::Point>> contours;
    // Outer contours only, with no points thinned out, so neighbours in a contour are adjacent
    // pixels and the segments follow the edge closely.
    cv::findContours(edges, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE, cv::Point(0, 0));
    std::vector<glm::vec3> segments;
    for (const std::vector<cv::Point>& contour : contours) {
        std::vector<ImagePixel> pixels;
        pixels.reserve(contour.size());
        for (const cv::Point& p : contour)
            pixels.push_back({p.x, p.y});
        // The segments of all contours go into one list, and so into one mesh; the pairs keep
        // separate contours from being joined.
        appendImageContourSegments(pixels, grey.rows, grey.cols, segments);
    }
    if (!segments.empty()) {
        auto* mesh = new Mesh(new AxisGeometry(segments, glm::vec3(0.9f, 0.2f, 0.6f)),
                              new AxisGeoMaterial(), 1);
        // When the scene refuses the mesh it is still owned here and must be freed.
        if (!scene.add("image contour", mesh))
            delete mesh;
    }
    scene.unselectMeshes();
}

} // namespace Utility
