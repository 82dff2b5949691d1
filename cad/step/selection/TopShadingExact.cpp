// The exact top-shading computation: the STEP source read again (or as
// kept from its last read while the file stays), rays up
// from points of each face's own surface against the exact faces of the
// model.

#include "cad/step/selection/TopShadingExact.h"
#include "cad/step/selection/TopShading.h"
#include "cad/step/selection/TopShadingExactShape.h"
#include "cad/step/selection/TopShadingRules.h"
#include "cad/step/selection/TopShadingSourceShapes.h"

#include "cad/step/StepFaceCacheRebuild.h"
#include "cad/step/StepFaceSelection.h"
#include "cad/step/StepLibraryFailure.h"
#include "geometry/MedianBoxTree.h"

#include <BRepBndLib.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_Surface.hxx>
#include <IntCurvesFace_Intersector.hxx>
#include <Poly_Triangulation.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Lin.hxx>
#include <gp_Pnt2d.hxx>

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace StepFaceSelection {

namespace {

// Bounds of one face in the shape's coordinates, widened by 0.2 on each side in shadeExactShape. A
// flat face at height 10 thus gets a box from about 9.8 to 10.2, which has thickness for the slab
// test and leaves room for small errors in the bounds.
struct GrownBox
{
    std::array<double, 3> low{}, high{};
};

// Whether the ray's parameter interval [0, length] meets the box and ends
// at 0.001 or beyond (a near-zero up component only asks the origin to be
// inside that slab).
bool rayMeetsBox(const glm::dvec3& boxLow, const glm::dvec3& boxHigh, const gp_Pnt& origin,
                 const gp_Dir& up, double length)
{
    // The interval shrinks to the part of the ray inside all slabs seen so far. Going up from
    // height 0 with length 50, a box from 9.8 to 10.2 leaves 9.8 to 10.2 and is met; a box from -5
    // to -1 gives high -1, below low 0, and is missed.
    double low = 0.0, high = length;
    const double o[3] = {origin.X(), origin.Y(), origin.Z()};
    const double d[3] = {up.X(), up.Y(), up.Z()};
    for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 1e-9) {
            if (o[a] < boxLow[a] || o[a] > boxHigh[a])
                return false;
            continue;
        }
        double t1 = (boxLow[a] - o[a]) / d[a];
        double t2 = (boxHigh[a] - o[a]) / d[a];
        // With a negative direction component the ray reaches the high side of the slab first.
        if (t1 > t2)
            std::swap(t1, t2);
        low = std::max(low, t1);
        high = std::min(high, t2);
        if (low > high)
            return false;
    }
    // An origin inside the box passes, since low stays 0. The limit equals the one shadeExactShape
    // puts on hit distances, so a box rejected here could not have given a usable hit.
    return high >= 0.001;
}

// A tree over the faces' grown boxes: a node's box holds its children's,
// so a ray that misses it misses every face below; the leaves apply the
// exact test, which keeps the candidates those of testing every face.
class FaceBoxTree
{
public:
    FaceBoxTree(const std::vector<std::optional<GrownBox>>& boxes)
    {
        std::vector<geometry::MedianBoxD> bounded;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i]) {
                bounded.push_back(
                    {glm::dvec3(boxes[i]->low[0], boxes[i]->low[1], boxes[i]->low[2]),
                     glm::dvec3(boxes[i]->high[0], boxes[i]->high[1], boxes[i]->high[2])});
                // Faces without a box are left out of the tree, so positions in it differ from
                // face indexes. With boxes for faces 0 and 2 only, faces_ is {0, 2} and unbounded_
                // is {1}.
                faces_.push_back(static_cast<int32_t>(i));
            } else {
                unbounded_.push_back(static_cast<int32_t>(i));
            }
        }
        // Leaves of 4; equal centres split by position, which is face order.
        tree_ = geometry::MedianBoxTreeD(std::move(bounded),
                                         {4, geometry::MedianSplitAxis::NodeBox, true});
    }

    // Faces whose box the ray meets, and those without a box, ascending.
    std::vector<int32_t> query(const gp_Pnt& origin, const gp_Dir& up, double length) const
    {
        // A face without a box cannot be ruled out by the tree, so it is a candidate for every
        // ray.
        std::vector<int32_t> out = unbounded_;
        tree_.visit(
            [&](const geometry::MedianBoxTreeNodeD& node) {
                return rayMeetsBox(node.boxMin, node.boxMax, origin, up, length);
            },
            [&](const geometry::MedianBoxTreeNodeD& leaf) {
                for (std::uint64_t i = leaf.first; i < leaf.end; ++i) {
                    // The boxes are read by slot, but faces_ is indexed by the position that
                    // order() gives for the slot. Using the slot for both would name the wrong
                    // face.
                    const std::uint64_t position = tree_.order()[std::size_t(i)];
                    const geometry::MedianBoxD& box = tree_.slotBoxes()[std::size_t(i)];
                    if (rayMeetsBox(box.min, box.max, origin, up, length))
                        out.push_back(faces_[std::size_t(position)]);
                }
            });
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    geometry::MedianBoxTreeD tree_;
    std::vector<int32_t> faces_; // the face of each box the tree holds
    std::vector<int32_t> unbounded_;
};

// One point a ray is cast from, in the shape's coordinates. The normal stays empty where the
// surface defines none or a triangle is too thin; onSurface tells rayOrigin that no projection
// onto the surface is needed.
struct ExactSample
{
    gp_Pnt point;
    std::optional<gp_Vec> normal; // unit
    bool onSurface = false;       // the point and normal are the surface's own
};

// Every `step`-th of `candidates`, fewer than `wanted` in all.
template <typename T> std::vector<T> spreadPick(const std::vector<T>& candidates, int wanted)
{
    std::vector<T> picked;
    const int count = int(candidates.size());
    // Integer division sets the stride, so wanted must not be zero. With 20 candidates and 7
    // wanted the stride is 2 and indexes 0, 2, up to 12 are taken; with 5 candidates it is 1 and
    // all five are taken.
    const int step = std::max(1, count / wanted);
    for (int i = 0; i < count && int(picked.size()) < wanted; i += step)
        picked.push_back(candidates[std::size_t(i)]);
    return picked;
}

// Points of the face from the centres of a grid over its parameter range,
// kept where the face's own boundary classifies them inside, refined until
// enough land inside. Meshing a face with many holes as finely as its
// samples need costs far more than the rays: the surface is exact.
std::vector<ExactSample> surfaceSamples(const TopoDS_Face& face, int wanted)
{
    // This overload applies the face's location to the surface, so the sampled points need no
    // further transform.
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        return {};
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    // An infinite or collapsed parameter range cannot carry a grid. The empty result sends
    // faceSamples on to meshSamples.
    if (!std::isfinite(u0) || !std::isfinite(u1) || !std::isfinite(v0) || !std::isfinite(v1) ||
        !(u1 > u0) || !(v1 > v0))
        return {};
    BRepTopAdaptor_FClass2d classifier(face, Precision::PConfusion());
    std::vector<gp_Pnt2d> inside;
    // The passes test 64, 1024 and 16384 cell centres. Each starts from an empty list, because the
    // finer grid covers the whole range again. After the last pass whatever was found is used,
    // even a single point.
    for (const int cells : {8, 32, 128}) {
        inside.clear();
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i) {
                const gp_Pnt2d uv(u0 + (i + 0.5) * (u1 - u0) / cells,
                                  v0 + (j + 0.5) * (v1 - v0) / cells);
                // Points exactly on the boundary are classified as ON and left out, so samples
                // stay off the edges shared with other faces.
                if (classifier.Perform(uv) == TopAbs_IN)
                    inside.push_back(uv);
            }
        if (int(inside.size()) >= wanted)
            break;
    }
    std::vector<ExactSample> samples;
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    for (const gp_Pnt2d& uv : spreadPick(inside, wanted)) {
        GeomLProp_SLProps props(surface, uv.X(), uv.Y(), 1, 1e-7);
        ExactSample s;
        s.point = props.Value();
        s.onSurface = true;
        if (props.IsNormalDefined()) {
            gp_Vec n(props.Normal());
            // The surface's normal knows nothing of the face's orientation, so a reversed face
            // needs it flipped.
            if (reversed)
                n.Reverse();
            if (n.Magnitude() > 1e-6)
                s.normal = n.Normalized();
        }
        samples.push_back(s);
    }
    return samples;
}

// The centroids of triangles of the face meshed alone: for a face whose
// parameter grid finds no inside point (a sliver).
std::vector<ExactSample> meshSamples(const TopoDS_Face& face, const StepFaceRecord& record,
                                     int wanted, bool parallelMeshing)
{
    // The deflection of 0.01 is relative to edge size and the angle of 0.1 is in radians. The
    // triangulation is stored in the face itself, from where it is fetched below.
    BRepMesh_IncrementalMesh(face, 0.01, Standard_True, 0.1, parallelMeshing);
    std::vector<ExactSample> samples;
    TopLoc_Location location;
    const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
    const int count = mesh.IsNull() ? 0 : mesh->NbTriangles();
    if (count == 0) {
        // A face that could not be triangulated still gets one ray, from its record's centroid and
        // without a normal.
        samples.push_back({gp_Pnt(record.centroid.x, record.centroid.y, record.centroid.z), {}});
        return samples;
    }
    std::vector<int> triangles;
    // Poly_Triangulation numbers its triangles and nodes from 1.
    for (int t = 1; t <= count; ++t)
        triangles.push_back(t);
    // Nodes are stored without the face's location, so each must be transformed to lie in the same
    // coordinates as the rays.
    const gp_Trsf transform = location.Transformation();
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    for (const int t : spreadPick(triangles, wanted)) {
        int a = 0, b = 0, c = 0;
        mesh->Triangle(t).Get(a, b, c);
        const gp_Pnt p1 = mesh->Node(a).Transformed(transform);
        const gp_Pnt p2 = mesh->Node(b).Transformed(transform);
        const gp_Pnt p3 = mesh->Node(c).Transformed(transform);
        ExactSample s;
        s.point = gp_Pnt((p1.XYZ() + p2.XYZ() + p3.XYZ()) / 3.0);
        gp_Vec n = gp_Vec(p1, p2).Crossed(gp_Vec(p1, p3));
        if (reversed)
            n.Reverse();
        // The cross product's length is twice the triangle's area, so anything below an area of
        // about 5e-7 is too thin to give a direction.
        if (n.SquareMagnitude() > 1e-12)
            s.normal = n.Normalized();
        samples.push_back(s);
    }
    return samples;
}

std::vector<ExactSample> faceSamples(const TopoDS_Face& face, const StepFaceRecord& record,
                                     bool level, bool parallelMeshing)
{
    const int wanted = level ? 7 : 9;
    std::vector<ExactSample> samples = surfaceSamples(face, wanted);
    // Meshing replaces only an empty result. A grid that found fewer points than wanted is kept as
    // it is.
    return samples.empty() ? meshSamples(face, record, wanted, parallelMeshing) : samples;
}

// Finds the normal by projecting the point onto the face's whole, untrimmed surface. A nearest
// point more than 0.2 away, an undefined normal or a library failure yields nothing, and rayOrigin
// then uses the sample's own normal.
std::optional<gp_Vec> surfaceNormalNear(const TopoDS_Face& face, const gp_Pnt& point)
{
    try {
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        if (surface.IsNull())
            return std::nullopt;
        GeomAPI_ProjectPointOnSurf projection(point, surface, 1e-7);
        if (!projection.IsDone() || projection.NbPoints() < 1 || projection.LowerDistance() > 0.2)
            return std::nullopt;
        double u = 0.0, v = 0.0;
        projection.LowerDistanceParameters(u, v);
        GeomLProp_SLProps props(surface, u, v, 1, 1e-7);
        if (!props.IsNormalDefined())
            return std::nullopt;
        gp_Vec n(props.Normal());
        if (face.Orientation() == TopAbs_REVERSED)
            n.Reverse();
        if (!(n.Magnitude() > 1e-6))
            return std::nullopt;
        return n.Normalized();
    } catch (const Standard_Failure&) {
        return std::nullopt;
    }
}

// Where the ray of one sample starts: off the face along its normal (out
// of a bore or off a boss for round faces), lifted along up.
gp_Pnt rayOrigin(const TopoDS_Face& face, const StepFaceRecord& record, const ExactSample& s,
                 bool level, double lift, const glm::vec3& up)
{
    std::optional<gp_Vec> normal;
    // A triangle on a curved face has only an approximate normal, so the surface is asked first.
    // Samples taken from the surface already hold the exact one.
    if (!level && !s.onSurface)
        normal = surfaceNormalNear(face, s.point);
    if (!normal && s.normal && s.normal->Magnitude() > 1e-6)
        normal = s.normal->Normalized();
    gp_Vec offset(0.0, 0.0, 0.0);
    bool placed = false;
    const bool round = record.surfaceKind == StepSurfaceKind::Cylinder ||
                       record.surfaceKind == StepSurfaceKind::Cone;
    const gp_Vec axis(record.axis.x, record.axis.y, record.axis.z);
    if (round && axis.Magnitude() > 1e-6) {
        const gp_Vec dir = axis.Normalized();
        gp_Vec radial(gp_Pnt(record.origin.x, record.origin.y, record.origin.z), s.point);
        // Removing the part along the axis leaves the direction straight out from it. For a Z axis
        // through the origin and the point (5, 0, 20) this gives (5, 0, 0), then (1, 0, 0). An
        // internal face flips it, so the ray starts at x 4.9, inside the bore.
        radial -= dir * radial.Dot(dir);
        if (radial.Magnitude() > 1e-6) {
            radial.Normalize();
            if (record.isInternal)
                radial.Reverse();
            if (normal) {
                // The radial direction decides the side and the normal only refines the angle, as
                // on a cone. The face's orientation therefore has no effect on where round faces
                // start.
                if (normal->Dot(radial) < 0.0)
                    normal->Reverse();
                offset = *normal * 0.1;
            } else {
                offset = radial * 0.1;
            }
            placed = true;
        }
    }
    // Other faces, and round ones whose point lies on the axis, move along the plain normal.
    // Without a normal only the lift along up remains.
    if (!placed && normal)
        offset = *normal * 0.1;
    const glm::vec3 p = glm::vec3(float(s.point.X()), float(s.point.Y()), float(s.point.Z())) +
                        glm::vec3(float(offset.X()), float(offset.Y()), float(offset.Z())) +
                        static_cast<float>(lift) * up;
    return gp_Pnt(p.x, p.y, p.z);
}

// One face of the model as a ray target. The intersector is built when a ray first reaches the
// face's box and is then reused for later rays, so it must not outlive the face.
struct ExactFace
{
    TopoDS_Face face;
    bool holes = false;
    std::unique_ptr<IntCurvesFace_Intersector> intersector;
};

ExactTopShadingOutcome
runExactUnguarded(const std::string& path, std::vector<StepFaceRecord>& records,
                  const std::vector<std::vector<int32_t>>& neighbours, const StepFaceFrame& frame,
                  const std::set<int32_t>* faceFilter, double verticalAngleDeg, double coneAngleDeg,
                  bool parallelMeshing, std::vector<TopShadingRay>* castRays)
{
    TopoDS_Shape shape;
    try {
        // A pipe or device named like a STEP file is never opened.
        if (stepSourceFile(path) != StepSourceFile::Regular)
            throw std::runtime_error("Error reading STEP file.");
        shape = topShadingSourceShape(path);
    } catch (const std::runtime_error& e) {
        // This is a prefix test, so the text thrown above must keep its opening words to select
        // the reading message. Open CASCADE failures are not caught here and pass on to
        // runExactTopShading.
        const bool unreadable = std::string(e.what()).rfind("Error reading STEP file", 0) == 0;
        std::cerr << (unreadable ? "Error reading STEP file for top shading."
                                 : "Error transferring STEP file contents for top shading.")
                  << std::endl;
        return ExactTopShadingOutcome::Failed;
    }
    return shadeExactShape(shape, records, neighbours, frame, faceFilter, verticalAngleDeg,
                           coneAngleDeg, parallelMeshing, castRays);
}

} // namespace

void meshForExactTopShading(const TopoDS_Shape& shape, bool parallelMeshing)
{
    // Uses the same deflections as meshSamples, but on the whole shape, and leaves the
    // triangulation stored in its faces.
    BRepMesh_IncrementalMesh(shape, 0.01, Standard_True, 0.1, parallelMeshing);
}

// Prepares a box, a hole flag and a class for each face, then casts rays face by face and stops at
// a face's first blocked sample. Faces pair with records by order alone: face k of the map belongs
// to records[k - 1], and the count check is the only guard of that pairing.
ExactTopShadingOutcome
shadeExactShape(const TopoDS_Shape& shape, std::vector<StepFaceRecord>& records,
                const std::vector<std::vector<int32_t>>& neighbours, const StepFaceFrame& frame,
                const std::set<int32_t>* faceFilter, double verticalAngleDeg, double coneAngleDeg,
                bool parallelMeshing, std::vector<TopShadingRay>* castRays)
{
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, TopAbs_FACE, map);
    const int n = map.Extent();
    if (n == 0)
        return ExactTopShadingOutcome::Failed;
    // Returns before any record is touched, so the caller can go on with another method.
    if (static_cast<std::size_t>(n) != records.size())
        return ExactTopShadingOutcome::FaceCountMismatch;

    glm::vec3 up = frame.frameUpInModel;
    const float upLength = glm::length(up);
    up = std::isfinite(upLength) && upLength > 1e-6f ? up / upLength : glm::vec3(0, 0, 1);
    const gp_Dir rayDirection(double(up.x), double(up.y), double(up.z));
    // Classification needs axes relative to the frame's up, while rays and faces stay in model
    // coordinates.
    const std::vector<StepFaceRecord> inFrame = recordsAxesInFrame(records, frame.modelToFrame);

    Bnd_Box whole;
    BRepBndLib::Add(shape, whole, Standard_True);
    double length = 2.0;
    if (!whole.IsVoid()) {
        double x0, y0, z0, x1, y1, z1;
        whole.Get(x0, y0, z0, x1, y1, z1);
        // The ray must be able to cross the whole model from any start. A box of 30 by 40 by 120
        // has a diagonal of 130 and a pad of 1.2, giving a length of about 132.4.
        const double pad = std::max(1.0, 0.01 * (z1 - z0));
        length = 2.0 * pad + std::sqrt(whole.SquareExtent());
    }

    std::vector<ExactFace> faces(static_cast<std::size_t>(n));
    std::vector<std::optional<GrownBox>> boxes(static_cast<std::size_t>(n));
    std::vector<ShadingFaceClass> classes(static_cast<std::size_t>(n));
    // This pass must finish before any ray is cast, since a face can be blocked by one with a
    // higher number.
    for (int k = 1; k <= n; ++k) {
        ExactFace& f = faces[std::size_t(k - 1)];
        f.face = TopoDS::Face(map(k));
        int wires = 0;
        for (TopExp_Explorer w(f.face, TopAbs_WIRE); w.More(); w.Next())
            ++wires;
        f.holes = wires > 1;
        Bnd_Box box;
        BRepBndLib::Add(f.face, box, Standard_True);
        if (!box.IsVoid()) {
            GrownBox g;
            box.Get(g.low[0], g.low[1], g.low[2], g.high[0], g.high[1], g.high[2]);
            for (int a = 0; a < 3; ++a) {
                g.low[a] -= 0.2;
                g.high[a] += 0.2;
            }
            boxes[std::size_t(k - 1)] = g;
        }
        classes[std::size_t(k - 1)] =
            classifyShadingFace(inFrame[std::size_t(k - 1)], records[std::size_t(k - 1)],
                                verticalAngleDeg, coneAngleDeg);
    }
    const FaceBoxTree tree(boxes);

    struct Hit
    {
        double distance;
        int32_t face;
    };
    for (int k = 1; k <= n; ++k) {
        // A face outside the filter keeps whatever shading its record already had.
        if (faceFilter != nullptr && faceFilter->count(k) == 0)
            continue;
        const std::size_t s = std::size_t(k - 1);
        StepFaceRecord& record = records[s];
        const ShadingFaceClass& sClass = classes[s];
        const bool level = sClass.orientation == horizontalPlane;
        // The lift adds to the 0.1 step along the normal. With up along +Z, a level plane at
        // height 10 starts its rays at 10.11 when its normal points up and at 9.91 when it points
        // down.
        const double lift = level && sClass.plane ? 0.01 : 0.05;
        record.topShaded = false;
        record.topShadingFaceIndex = -1;
        // The list may be shorter than the faces; a face without an entry is treated as having no
        // neighbours. Entries must be ascending face ids counted from 1 for the binary search
        // below.
        const std::vector<int32_t>* adjacency = s < neighbours.size() ? &neighbours[s] : nullptr;
        for (const ExactSample& sample :
             faceSamples(faces[s].face, record, level, parallelMeshing)) {
            const gp_Pnt origin = rayOrigin(faces[s].face, record, sample, level, lift, up);
            const gp_Lin ray(origin, rayDirection);
            if (castRays != nullptr)
                castRays->push_back({{origin.X(), origin.Y(), origin.Z()},
                                     {rayDirection.X(), rayDirection.Y(), rayDirection.Z()},
                                     length});
            std::vector<Hit> hits;
            for (int32_t b : tree.query(origin, rayDirection, length)) {
                if (b == int32_t(s))
                    continue;
                ExactFace& target = faces[std::size_t(b)];
                if (!target.intersector)
                    target.intersector = std::make_unique<IntCurvesFace_Intersector>(
                        target.face, 1e-6, Standard_True, Standard_True);
                target.intersector->Perform(ray, 0.0, length);
                if (!target.intersector->IsDone())
                    continue;
                for (int i = 1; i <= target.intersector->NbPnt(); ++i) {
                    const double w = target.intersector->WParameter(i);
                    // Hits at the very start of the ray are ignored, and the negated form also
                    // drops a NaN distance.
                    if (!(w > 0.001))
                        continue;
                    // A face with several wires gets a second check of the hit point, so a ray
                    // passing up through a hole in a plate is not blocked by that plate.
                    if (target.holes) {
                        try {
                            BRepClass_FaceClassifier inside(target.face, target.intersector->Pnt(i),
                                                            1e-7);
                            if (inside.State() == TopAbs_OUT)
                                continue;
                        } catch (const Standard_Failure&) {
                            // An unclassified point counts as on the face.
                        }
                    }
                    // The tree counts faces from 0, while hits and records name them from 1.
                    hits.push_back({w, b + 1});
                }
            }
            // Nearest first, with equal distances settled by the lower face id, so the answer does
            // not depend on the order of the candidates.
            std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
                return x.distance != y.distance ? x.distance < y.distance : x.face < y.face;
            });
            // A dropped blocker does not end the search. With face 7 at distance 3 dropped and
            // face 9 at 12 accepted, the record names face 9.
            for (const Hit& hit : hits) {
                const std::size_t b = std::size_t(hit.face - 1);
                const bool adjacent =
                    adjacency != nullptr &&
                    std::binary_search(adjacency->begin(), adjacency->end(), hit.face);
                // The first rule judges the pair of faces, the second also the distance, so both
                // are asked for each hit and not once per face.
                if (dropsBlockerFace(sClass, classes[b], records[b].surfaceKind, adjacent) ||
                    dropsBlendHitAt(sClass, classes[b], records[b], hit.distance))
                    continue;
                record.topShaded = true;
                record.topShadingFaceIndex = hit.face;
                break;
            }
            // One blocked sample is enough to shade the face. The stored index is therefore the
            // nearest accepted blocker of that sample, and later samples cast no rays.
            if (record.topShaded)
                break;
        }
    }
    return ExactTopShadingOutcome::Done;
}

// Turns Open CASCADE failures into the Failed outcome. Records may be partly updated by then, so a
// caller that needs all or nothing passes a copy, as ensureTopShading does.
ExactTopShadingOutcome
runExactTopShading(const std::string& path, std::vector<StepFaceRecord>& records,
                   const std::vector<std::vector<int32_t>>& neighbours, const StepFaceFrame& frame,
                   double* elapsedMs, const std::set<int32_t>* faceFilter, double verticalAngleDeg,
                   double coneAngleDeg, bool parallelMeshing, std::vector<TopShadingRay>* castRays)
{
    const auto started = std::chrono::steady_clock::now();
    // With no records or an empty filter there is nothing to shade; the source is not opened and
    // elapsedMs is not written.
    if (records.empty() || (faceFilter != nullptr && faceFilter->empty()))
        return ExactTopShadingOutcome::Done;
    ExactTopShadingOutcome outcome = ExactTopShadingOutcome::Failed;
    try {
        outcome = runExactUnguarded(path, records, neighbours, frame, faceFilter, verticalAngleDeg,
                                    coneAngleDeg, parallelMeshing, castRays);
    } catch (const Standard_Failure& failure) {
        std::cerr << "Top shading failed: " << stepLibraryFailureText(failure) << std::endl;
        return ExactTopShadingOutcome::Failed;
    }
    // The time is written for each outcome that was returned normally, Failed included, but not
    // after a caught library failure.
    if (elapsedMs != nullptr)
        *elapsedMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
    return outcome;
}

bool computeTopShadingFromStepFile(const std::string& path, std::vector<StepFaceRecord>& records,
                                   const std::vector<std::vector<int32_t>>& neighbours,
                                   const StepFaceFrame& frame, double* elapsedMs,
                                   const std::set<int32_t>* faceFilter, double verticalAngleDeg,
                                   double coneAngleDeg)
{
    // A differing face count and a failure both become false here. A caller that must tell them
    // apart calls runExactTopShading itself.
    return runExactTopShading(path, records, neighbours, frame, elapsedMs, faceFilter,
                              verticalAngleDeg, coneAngleDeg, true) == ExactTopShadingOutcome::Done;
}

} // namespace StepFaceSelection
