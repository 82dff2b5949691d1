/*
 * Turns the pixels of an image mesh that fall in a grey range into line meshes of the scene. The
 * traces begin with greyMask, which reads the mesh's texture into a mask of 0 and 255. preview and
 * finalPass send that mask through maskContours and segmentPairs and differ in whether the
 * outlines share one mesh or get one each; traceIntoOneMesh finds and fits its boundaries itself.
 * Meshes are remembered by uuid, in an Outcome or in the image's trace state, and looked up again
 * in the scene when they are needed.
 */
#include "import/image/ImageTrace.h"

#include "import/image/BezierFit.h"
#include "import/image/ImageMat.h"
#include "import/image/QxPotrace.h"
#include "render/core/MeshBasicLineMaterial.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Line3DGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "scene/TraceState.h"

#include <opencv2/imgproc.hpp>

#include <memory>

namespace {

// The older trace's link from an image mesh to its one trace mesh, by
// uuid so that a trace mesh deleted meanwhile is simply made again.
struct OneMeshTraceLink : TraceState::Data
{
    std::string meshUuid;
};

// The image's uuid is appended, so the name of a trace mesh tells which image it came from.
const char* const kContourName = "image contour_";

// Preview and final pass: 0.1 mm a pixel, as the image plane.
float planeScale(int cols)
{
    return static_cast<float>(cols) * 0.1f / static_cast<float>(cols);
}

// Callers add the mesh to its parent first and place it afterwards, so the image's world matrix is
// applied to a mesh that already has its place in the scene.
void placeOnImage(Mesh* mesh, Mesh* image)
{
    mesh->setTransform(image->worldMatrix, true);
    mesh->syncTransform();
}

} // namespace

namespace imagetrace {

cv::Mat greyMaskOf(const cv::Mat& rgba, double low, double high)
{
    // The grey of the colour channels in one pass (alpha is not read).
    cv::Mat grey, mask;
    cv::cvtColor(rgba, grey, cv::COLOR_BGRA2GRAY);
    cv::inRange(grey, cv::Scalar(low), cv::Scalar(high), mask);
    return mask;
}

// A null image counts as a failure, and on failure the caller's mask is left as it was.
bool greyMask(Mesh* image, double low, double high, cv::Mat& mask)
{
    cv::Mat pixels;
    if (!image || !meshTextureToMat(image, pixels))
        return false;
    mask = greyMaskOf(pixels, low, high);
    return true;
}

std::vector<std::vector<cv::Point2f>> maskContours(const cv::Mat& mask, double alphaMax,
                                                   double curveTolerance)
{
    // Exactly the in-range pixels are the traced regions, whatever the
    // bounds (the upper bound as the threshold of the picture made every
    // pixel foreground at 255).
    return potraceMaskContours(mask, static_cast<float>(alphaMax),
                               static_cast<float>(curveTolerance));
}

std::vector<glm::vec3> segmentPairs(const std::vector<std::vector<cv::Point2f>>& contours, int cols,
                                    int rows, float scale, float z)
{
    // The halves are integer divisions, so the origin falls on a whole pixel coordinate: with 5
    // columns ox is -2 and x = 2 lands at 0.
    const float ox = -static_cast<float>(cols / 2), oy = -static_cast<float>(rows / 2);
    auto place = [&](const cv::Point2f& p) {
        return glm::vec3((p.x + ox) * scale, (p.y + oy) * scale, z);
    };
    std::vector<glm::vec3> segments;
    for (const std::vector<cv::Point2f>& contour : contours) {
        if (contour.size() < 2)
            continue;
        // Inner points are written twice, as the end of one segment and the start of the next. A
        // triangle whose first point is not repeated gives two pairs here and a third from the
        // closing step, six entries in all.
        for (std::size_t i = 1; i < contour.size(); ++i) {
            segments.push_back(place(contour[i - 1]));
            segments.push_back(place(contour[i]));
        }
        const cv::Point2f& first = contour.front();
        const cv::Point2f& last = contour.back();
        if (last.x != first.x || last.y != first.y) {
            segments.push_back(place(last));
            segments.push_back(place(first));
        }
    }
    return segments;
}

Outcome preview(Scene* scene, Mesh* image, double low, double high, const QColor& colour,
                double alphaMax, double curveTolerance)
{
    Outcome outcome;
    cv::Mat mask;
    if (!greyMask(image, low, high, mask))
        return outcome;
    // Set as soon as the picture was read, so traced with no uuids means that nothing was in range
    // or no mesh could be added, not that the texture was unreadable.
    outcome.traced = true;
    const auto contours = maskContours(mask, alphaMax, curveTolerance);
    const float scale = planeScale(mask.cols);
    const std::vector<glm::vec3> segments =
        segmentPairs(contours, mask.cols, mask.rows, scale, 0.2f * scale);
    if (segments.empty() || !scene)
        return outcome;
    const glm::vec3 rgb(static_cast<float>(colour.red()) / 255.0f,
                        static_cast<float>(colour.green()) / 255.0f,
                        static_cast<float>(colour.blue()) / 255.0f);
    // The unique_ptr keeps the mesh until the scene has accepted it; when addToCoordinate refuses,
    // the early return destroys it.
    auto mesh = std::make_unique<Mesh>(new Line3DGeometry(segments),
                                       new MeshBasicMaterial(rgb, std::string()), MeshType::Model);
    mesh->name = kContourName + image->uuid;
    mesh->kind = MeshType::Vector2D;
    // removeMeshes relies on this flag to tell a preview, which it deletes, from a final mesh,
    // which it leaves alive.
    mesh->pickable = false;
    if (!scene->addToCoordinate(mesh.get()))
        return outcome;
    Mesh* added = mesh.release();
    placeOnImage(added, image);
    outcome.uuids.push_back(added->uuid);
    return outcome;
}

Outcome finalPass(Scene* scene, Mesh* image, double low, double high, double alphaMax,
                  double curveTolerance)
{
    Outcome outcome;
    cv::Mat mask;
    if (!greyMask(image, low, high, mask))
        return outcome;
    outcome.traced = true;
    const auto contours = maskContours(mask, alphaMax, curveTolerance);
    Sigs* sigs = Sigs::get();
    sigs->sigProgressStage(QString(), static_cast<int>(contours.size()));
    sigs->sigProgress(1);
    sigs->sigProgressVisible(true);
    int step = 1;
    const float scale = planeScale(mask.cols);
    for (const std::vector<cv::Point2f>& contour : contours) {
        if (contour.size() < 2 || !scene)
            continue;
        // One contour is passed at a time so that each becomes a mesh of its own, at height 0
        // where the preview is raised by 0.2 of a pixel.
        const std::vector<glm::vec3> segments =
            segmentPairs({contour}, mask.cols, mask.rows, scale, 0.0f);
        auto mesh = std::make_unique<Mesh>(
            new Line3DGeometry(segments),
            new MeshBasicLineMaterial(glm::vec3(1.0f), std::string(), false), MeshType::Model);
        mesh->name = kContourName + image->uuid;
        mesh->kind = MeshType::Vector2D;
        mesh->setColor(scene->activeLayerColor, true);
        // Without a mesh for the active layer the contour goes into the
        // active coordinate system; with neither it is not made.
        if (Mesh* layer = scene->getMeshById(scene->activeLayerId))
            layer->add(mesh.get());
        else if (!scene->addToCoordinate(mesh.get()))
            continue;
        // By now either the layer or the coordinate system holds the mesh, so ownership is given
        // up here; on the path that adds it nowhere, the unique_ptr still destroys it.
        Mesh* added = mesh.release();
        placeOnImage(added, image);
        outcome.uuids.push_back(added->uuid);
        sigs->sigProgress(++step);
    }
    return outcome;
}

void traceIntoOneMesh(Scene* scene, Mesh* image, double low, double high, const QColor& colour)
{
    cv::Mat mask;
    if (!greyMask(image, low, high, mask))
        return;
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    // Outer boundaries and holes arrive in one list, and the hierarchy is not read afterwards.
    // Every boundary pixel is kept, which leaves the thinning to approxPolyDP below.
    cv::findContours(mask, contours, hierarchy, cv::RETR_TREE, cv::CHAIN_APPROX_NONE);
    const glm::AABB bounds = image->getWorldBounds();
    // The scale comes from the image's width in the world, not from planeScale: 50 units over 500
    // columns give 0.1 a pixel.
    const float scale =
        std::abs(bounds.max.x - bounds.min.x) / static_cast<float>(std::max(mask.cols, 1));
    const float ox = -static_cast<float>(mask.cols / 2), oy = -static_cast<float>(mask.rows / 2);
    auto place = [&](const BezierFit::Hpoint& p) {
        return glm::vec3((static_cast<float>(p.x) + ox) * scale,
                         (static_cast<float>(p.y) + oy) * scale, 0.0f);
    };
    BezierFit fitter;
    std::vector<glm::vec3> segments;
    for (const std::vector<cv::Point>& contour : contours) {
        std::vector<cv::Point> simplified;
        // Boundary points within 1.2 pixels of the simplified outline are dropped; what keeps
        // fewer than 3 points encloses no area and is skipped.
        cv::approxPolyDP(contour, simplified, 1.2, true);
        if (simplified.size() < 3)
            continue;
        fitter.SetPoints(simplified, true);
        fitter.FitCurve(1.0);
        const std::vector<BezierFit::Hpoint> curve = fitter.GetFitInterpret();
        // Node indices are positions in `curve`. Nodes at 0 and 3 give the pairs 0-1, 1-2 and 2-3,
        // and the next span starts at 3, so neighbouring spans join without a gap.
        for (const BezierFit::Node* node = fitter.firstNode(); node && node->next;
             node = node->next)
            for (int j = node->index; j < node->next->index; ++j) {
                segments.push_back(place(curve[static_cast<std::size_t>(j)]));
                segments.push_back(place(curve[static_cast<std::size_t>(j) + 1]));
            }
    }
    // An empty result returns before the link is looked at, so an earlier trace mesh keeps its old
    // outline.
    if (segments.empty())
        return;
    // The cast gives null when there is no data yet or it belongs to another kind of trace; a new
    // mesh is then made and its link replaces that data.
    auto* link = dynamic_cast<OneMeshTraceLink*>(image->traceState->data.get());
    Mesh* existing = link && scene ? scene->getMeshById(link->meshUuid) : nullptr;
    // Only the geometry is exchanged, so `colour` has no effect on a mesh that exists already.
    if (existing) {
        existing->setGeometry(new Line3DGeometry(segments));
        return;
    }
    if (!scene)
        return;
    const glm::vec3 rgb(static_cast<float>(colour.red()) / 255.0f,
                        static_cast<float>(colour.green()) / 255.0f,
                        static_cast<float>(colour.blue()) / 255.0f);
    auto mesh = std::make_unique<Mesh>(new Line3DGeometry(segments),
                                       new MeshBasicMaterial(rgb, std::string()), MeshType::Model);
    if (!scene->addToCoordinate(mesh.get()))
        return;
    auto newLink = std::make_unique<OneMeshTraceLink>();
    newLink->meshUuid = mesh.release()->uuid;
    image->traceState->data = std::move(newLink);
}

void removeMeshes(Scene* scene, const std::vector<std::string>& uuids)
{
    if (!scene)
        return;
    for (const std::string& uuid : uuids) {
        Mesh* mesh = scene->getMeshById(uuid);
        if (!mesh)
            continue;
        // The mesh leaves the scene before it may be deleted, so the scene is not left holding a
        // destroyed mesh. A uuid that no longer names a mesh is passed over.
        scene->remove(mesh);
        if (!mesh->pickable)
            delete mesh;
    }
}

} // namespace imagetrace
