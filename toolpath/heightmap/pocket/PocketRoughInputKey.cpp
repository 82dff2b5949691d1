// The key of every input the small-hole analysis of some objects depends
// on: SHA-256 over the scene, the work frame, the face-similarity
// settings, every model node of the coordinate systems with its
// transforms, geometry and STEP face data, and the face selections of the
// project's thread and drill items. It holds addresses, so it is compared
// within one run only.
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"

#include "toolpath/heightmap/pocket/PocketRoughObjects.h"

#include "cad/step/selection/StepFaceChooseState.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/heightmap/HeightMapServices.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cstdint>
#include <set>

namespace {

// Feeds values in a fixed layout: texts and lists as their length (64
// bits) and then their contents, long runs in pieces of at most 1 MiB.
class KeyFeed
{
public:
    // Cutting a run into pieces leaves the digest unchanged, since the hash sees one continuous
    // stream. It also keeps each length within the int that addData is given: 2.5 MiB goes in as
    // two full pieces and one of half a MiB. A size of 0 adds nothing and never reads the pointer,
    // so an empty vector's data() is fine here.
    void bytes(const void* data, std::size_t size)
    {
        constexpr std::size_t kPiece = 1048576;
        const char* p = static_cast<const char*>(data);
        while (size > 0) {
            const std::size_t n = std::min(size, kPiece);
            hash.addData(p, static_cast<int>(n));
            p += n;
            size -= n;
        }
    }
    // Takes the object's raw bytes, so it is meant for scalars: a struct would bring in its
    // padding, and a string or vector its internal pointers instead of its contents.
    template <typename T> void value(const T& v) { bytes(&v, sizeof v); }
    void count(std::size_t n) { value(static_cast<uint64_t>(n)); }
    // The length in front keeps neighbouring texts apart: without it "ab" then "c" would feed the
    // same bytes as "a" then "bc".
    void text(const std::string& s)
    {
        count(s.size());
        bytes(s.data(), s.size());
    }
    template <typename T> void list(const std::vector<T>& items)
    {
        count(items.size());
        bytes(items.data(), items.size() * sizeof(T));
    }
    void address(const void* p) { value(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    // Relies on a glm matrix being 16 floats in one run, column after column.
    void matrix(const glm::mat4& m) { bytes(&m[0][0], sizeof(float) * 16); }
    // A map holding "m" with faces 3 and 5 is fed as 1, then the text "m", then 2, 3, 5. Face ids
    // count in the order they are stored, so the same faces in another order give another key.
    void selection(const StepFaceSelectionMap& map)
    {
        count(map.size());
        for (const auto& [key, ids] : map) {
            text(key);
            count(ids.size());
            for (int id : ids)
                value(static_cast<int32_t>(id));
        }
    }
    std::string digest() const { return hash.result().toHex().toStdString(); }

private:
    QCryptographicHash hash{QCryptographicHash::Sha256};
};

// Goes field by field because hashing the whole record would take in padding bytes and the address
// inside the widthSamples vector, and equal records could then give different keys. A field added
// to the record that the analysis reads must be added here too, or a change in it goes unnoticed.
void feedRecord(KeyFeed& feed, const StepFaceRecord& r)
{
    feed.value(r.faceIndex);
    feed.value(r.surfaceKind);
    feed.value(r.blendRole);
    feed.value(r.area);
    for (const glm::vec3* v : {&r.axis, &r.centroid, &r.origin, &r.widthPointA, &r.widthPointB})
        feed.bytes(v, sizeof(float) * 3);
    // Doubles are compared by their bits, with no tolerance: the smallest change in a measure
    // gives a new key.
    for (double d : {r.radius, r.semiAngle, r.angularSpan, r.zMin, r.zMax, r.worldBoxMin[0],
                     r.worldBoxMin[1], r.worldBoxMin[2], r.worldBoxMax[0], r.worldBoxMax[1],
                     r.worldBoxMax[2], r.wallHeight, r.wallZMin, r.wallZMax, r.closedHoleRadius,
                     r.closedHoleDepth, r.majorRadius, r.blendSize, r.carrierWidth})
        feed.value(d);
    for (int32_t i : {r.closedHoleId, r.carrierKind, r.carrierGroupId, r.topShadingFaceIndex})
        feed.value(i);
    for (bool b : {r.worldBoxValid, r.inClosedHole, r.closedHoleHasFloor, r.carrierMeasured,
                   r.topShaded, r.isInternal})
        feed.value(static_cast<uint8_t>(b));
    feed.count(r.widthSamples.size());
    for (const glm::dvec3& p : r.widthSamples)
        feed.bytes(&p[0], sizeof(double) * 3);
}

void hashMeshNode(KeyFeed& feed, Mesh* node)
{
    // Other kinds of node add nothing themselves, but they still count as ancestors of a model
    // node in the loop below.
    if (node == nullptr || (node->kind != MeshType::Model && node->kind != MeshType::StepModel &&
                            node->kind != MeshType::StepEdges))
        return;
    feed.address(node);
    feed.text(node->uuid);
    feed.value(static_cast<int32_t>(node->kind));
    // Walks from the node up to the top of its tree, so hiding or moving a parent changes the key
    // even when the node itself is untouched.
    for (Mesh* up = node; up != nullptr; up = up->parent) {
        feed.text(up->uuid);
        feed.value(static_cast<uint8_t>(up->visibility()));
        feed.matrix(up->localMatrix);
        feed.matrix(up->worldMatrix);
    }
    const Geometry* geometry = node->geometry;
    // The address tells a replaced geometry from the old one, and the contents below catch an edit
    // made in place. Without a geometry only the null address is fed.
    feed.address(geometry);
    if (geometry != nullptr) {
        feed.value(static_cast<int32_t>(geometry->drawMode));
        feed.list(geometry->position.data.elements());
        feed.list(geometry->normal.data.elements());
        feed.list(geometry->indices.data.elements());
        feed.list(geometry->face_id.data);
    }
    const StepFaceCache& cache = *node->stepFaceCache;
    feed.count(cache.stepFaceRecords.size());
    for (const StepFaceRecord& record : cache.stepFaceRecords)
        feedRecord(feed, record);
    feed.count(cache.stepFaceNeighbours.size());
    for (const std::vector<int32_t>& faces : cache.stepFaceNeighbours)
        feed.list(faces);
}

} // namespace

// Gives an empty string when no key can be made: without a scene or an active coordinate system,
// with no ids, with an id the scene does not know, or without the coordinate layer. Otherwise it
// gives 64 hex digits.
std::string
PocketRoughBuilder::smallHoleRequirementInputKey(const std::vector<std::string>& objectIds)
{
    Scene* scene = PocketRoughObjects::mainScene();
    AxisNodeMesh* node =
        scene != nullptr ? scene->getCoordinateById(scene->currentCoordinateId) : nullptr;
    if (node == nullptr || objectIds.empty())
        return std::string();

    KeyFeed feed;
    feed.address(scene);
    feed.text(node->uuid);
    feed.matrix(node->worldMatrix);
    const StepFaceSimilarityConfig& config = g_step_face_similarity_config();
    feed.value(static_cast<uint8_t>(config.useTopShading));
    feed.value(static_cast<uint8_t>(config.allowTopShadedFaceSelection));
    for (double d :
         {config.verticalAngleThreshold, config.coneAngleThreshold, config.radiusRatioTolerance,
          config.coneSemiAngleTolerance, config.downFacingCosine, config.holeRadiusTolerance,
          config.holeDepthTolerance, config.featureHeightTolerance})
        feed.value(d);

    // The set sorts the ids and drops repeats, so the order of selection does not matter: "b",
    // "a", "b" gives the same key as "a", "b".
    const std::set<std::string> ids(objectIds.begin(), objectIds.end());
    feed.count(ids.size());
    for (const std::string& id : ids) {
        if (scene->getMeshById(id) == nullptr)
            return std::string();
        feed.text(id);
    }

    const auto layer = scene->layers.find("Coordinate");
    if (layer == scene->layers.end())
        return std::string();
    // Covers the trees of every coordinate system, not just the objects asked about, so a change
    // to an unrelated model also gives a new key.
    for (Mesh* top : layer->second)
        if (top != nullptr)
            top->traverse([&feed](Mesh* mesh) { hashMeshNode(feed, mesh); });

    const SchemeHoleItemSelections items = HeightMapServices::get().schemeHoleItemSelections();
    // The count before each kind keeps thread and drill selections apart: moving a selection from
    // one kind to the other changes the key.
    for (const std::vector<StepFaceSelectionMap>* kind : {&items.threadItems, &items.drillItems}) {
        feed.value(static_cast<int32_t>(kind->size()));
        for (const StepFaceSelectionMap& selection : *kind)
            feed.selection(selection);
    }
    return feed.digest();
}
