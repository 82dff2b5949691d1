/*
 * Turns a STEP file into two sets of buffers: triangles with normals and face ids for the faces,
 * and line segments for the edges. Control runs from loadStepMeshData through readStepMeshData to
 * meshStepShape, which tessellates the shape, indexes its faces and edges and then collects both.
 * Meshing has to come first, because the triangles are read back from the triangulation it stores
 * in the shape. The 1-based position in the face map is the face id on the vertices, and the
 * face-record builder receives that same map.
 */
#include "cad/step/StepMeshData.h"

#include "cad/step/StepFaceDataBuild.h"
#include "cad/step/StepLibraryFailure.h"
#include "cad/step/StepReader.h"
#include "cad/step/StepShapeMeshing.h"

#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Line.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <stdexcept>

namespace {

using StepClock = std::chrono::steady_clock;

// Setting `since` to the time just taken makes consecutive calls measure consecutive stages. The
// nanosecond count is divided as a double to keep fractions: 1500000 ns prints as 1.5ms.
void logStage(const char* label, StepClock::time_point& since)
{
    const StepClock::time_point now = StepClock::now();
    const double ms =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now - since).count() / 1000000.0;
    std::cout << label << ms << "ms" << std::endl;
    since = now;
}

glm::vec3 toVec3(const gp_Pnt& p)
{
    return {static_cast<float>(p.X()), static_cast<float>(p.Y()), static_cast<float>(p.Z())};
}

// Copies the nodes of each meshed face into the shared buffers. Faces share no vertices, even
// along a common edge, so the normals summed later are never blended across a face border and each
// vertex can carry a single face id.
void collectFaces(const TopTools_IndexedMapOfShape& faceMap, TriangleData& data)
{
    // Indexed maps count from 1. A face skipped for lack of a triangulation still uses up its
    // number, so the ids of later faces keep matching the map.
    for (int i = 1; i <= faceMap.Extent(); ++i) {
        const TopoDS_Face& face = TopoDS::Face(faceMap(i));
        TopLoc_Location location;
        const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
        if (triangulation.IsNull())
            continue;
        // Node numbers restart at 1 in each triangulation; `base` moves them behind the vertices
        // of the faces already collected.
        const auto base = static_cast<uint32_t>(data.vertices.size());
        // Nodes are stored in the face's local frame. Without this placement, instances of one
        // part would be drawn on top of each other.
        const gp_Trsf transform = location.Transformation();
        for (int n = 1; n <= triangulation->NbNodes(); ++n) {
            data.vertices.push_back(toVec3(triangulation->Node(n).Transformed(transform)));
            // One entry per vertex keeps the arrays parallel. The zero normal is the start value
            // that computeVertexNormals adds to.
            data.normals.emplace_back(0.0f);
            data.uvs.emplace_back(0.0f);
            data.faceIds.push_back(static_cast<float>(i));
        }
        // The triangulation follows the underlying surface, not the face's orientation. Swapping
        // the last two corners turns the winding, and with it the computed normal: with base 10,
        // triangle (1, 2, 3) becomes 10, 11, 12, or 10, 12, 11 when reversed.
        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        for (int t = 1; t <= triangulation->NbTriangles(); ++t) {
            int p = 0, q = 0, r = 0;
            triangulation->Triangle(t).Get(p, q, r);
            data.indices.push_back(base + static_cast<uint32_t>(p - 1));
            data.indices.push_back(base + static_cast<uint32_t>((reversed ? r : q) - 1));
            data.indices.push_back(base + static_cast<uint32_t>((reversed ? q : r) - 1));
        }
    }
}

// Each vertex the normalised sum of its triangles' unit normals. A triangle
// without area has no direction and adds nothing; a vertex left without any
// normal points up.
void computeVertexNormals(TriangleData& data)
{
    for (std::size_t t = 0; t + 2 < data.indices.size(); t += 3) {
        const glm::vec3& a = data.vertices[data.indices[t]];
        const glm::vec3 n = glm::cross(data.vertices[data.indices[t + 1]] - a,
                                       data.vertices[data.indices[t + 2]] - a);
        const float length = glm::length(n);
        // Written as a negated comparison so that a NaN length is skipped as well.
        if (!(length > 0.0f) || !std::isfinite(length))
            continue;
        // Dividing by the length gives each triangle the same weight whatever its area, so a
        // vertex normal depends on how many triangles meet there.
        for (int k = 0; k < 3; ++k)
            data.normals[data.indices[t + k]] += n / length;
    }
    for (glm::vec3& n : data.normals) {
        const float length = glm::length(n);
        n = (length > 0.0f && std::isfinite(length)) ? n / length : glm::vec3(0.0f, 0.0f, 1.0f);
    }
}

// Writes each edge as index pairs, one pair per segment. A curved edge with a finite range becomes
// 100 points and 99 segments, thus 198 indices. Straight edges, edges without a 3D curve and edges
// with an infinite range fall through to a single segment between their end vertices.
void collectEdges(const TopTools_IndexedMapOfShape& edgeMap, TriangleData& data)
{
    constexpr int kCurveSamples = 100;
    for (int e = 1; e <= edgeMap.Extent(); ++e) {
        const TopoDS_Edge& edge = TopoDS::Edge(edgeMap(e));
        double first = 0.0, last = 0.0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
        if (!curve.IsNull() && !curve->IsKind(STANDARD_TYPE(Geom_Line)) && std::isfinite(first) &&
            std::isfinite(last)) {
            const auto base = static_cast<uint32_t>(data.vertices.size());
            for (int s = 0; s < kCurveSamples; ++s) {
                // Samples are evenly spaced in the curve parameter, not in length. Dividing by 99
                // makes s = 0 land on `first` and s = 99 on `last`, so the polyline includes both
                // ends.
                data.vertices.push_back(
                    toVec3(curve->Value(first + s * (last - first) / (kCurveSamples - 1))));
                if (s > 0) {
                    data.indices.push_back(base + static_cast<uint32_t>(s - 1));
                    data.indices.push_back(base + static_cast<uint32_t>(s));
                }
            }
            continue;
        }
        TopoDS_Vertex v1, v2;
        TopExp::Vertices(edge, v1, v2);
        // An edge that is open at one end has no second point to draw to and is left out.
        if (v1.IsNull() || v2.IsNull())
            continue;
        const auto n = static_cast<uint32_t>(data.vertices.size());
        data.vertices.push_back(toVec3(BRep_Tool::Pnt(v1)));
        data.vertices.push_back(toVec3(BRep_Tool::Pnt(v2)));
        data.indices.push_back(n);
        data.indices.push_back(n + 1);
    }
}

} // namespace

void meshStepShape(const TopoDS_Shape& shape, TriangleData& faceData, TriangleData& edgeData,
                   const StepFaceDataBuilder& buildFaceData)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box, true);
    double size = 0.0;
    // An empty shape gives a void box, whose limits cannot be queried; the size then stays 0 and
    // selects the finest deflection.
    if (!box.IsVoid()) {
        double xmin, ymin, zmin, xmax, ymax, zmax;
        box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
        size = std::max({xmax - xmin, ymax - ymin, zmax - zmin});
    }
    StepClock::time_point stage = StepClock::now();
    // The constructor does the meshing and stores the result in the shape itself. The flags make
    // the linear deflection relative to edge size and run the work in parallel; 0.1 is the angular
    // deflection in radians.
    BRepMesh_IncrementalMesh mesher(shape, stepLinearDeflection(size), Standard_True, 0.1,
                                    Standard_True);
    logStage("move:", stage);

    // The maps hold a shape once regardless of orientation, so an edge shared by two faces is
    // collected as one line.
    TopTools_IndexedMapOfShape faceMap;
    TopTools_IndexedMapOfShape edgeMap;
    TopExp::MapShapes(shape, TopAbs_FACE, faceMap);
    TopExp::MapShapes(shape, TopAbs_EDGE, edgeMap);
    faceData.isEdgeData = false;
    edgeData.isEdgeData = true;
    collectFaces(faceMap, faceData);
    logStage(" loop A :", stage);
    computeVertexNormals(faceData);
    logStage(" loop B :", stage);
    // Since indices arrive in pairs, their count need not divide by three. Two straight edges give
    // 4 indices, which the loop below pads to 6 by repeating the last one; an empty list stays
    // empty.
    collectEdges(edgeMap, edgeData);
    logStage(" loop C :", stage);
    // The line geometry is handed on in whole index triples.
    while (!edgeData.indices.empty() && edgeData.indices.size() % 3 != 0)
        edgeData.indices.push_back(edgeData.indices.back());
    logStage(" loop D :", stage);

    // The face records serve face selection only: a model whose records
    // cannot be built is still shown and machined as meshes.
    try {
        // The records are moved only after the builder has returned, so a throw leaves no
        // half-filled set beside the finished meshes.
        StepFaceSelectionData selection = buildFaceData(faceMap, edgeMap);
        faceData.faceRecords = std::move(selection.faces);
        faceData.faceNeighbours = std::move(selection.faceNeighbours);
    } catch (const Standard_Failure& failure) {
        std::cerr << "STEP face data not built: " << stepLibraryFailureText(failure) << std::endl;
    } catch (const std::exception& failure) {
        std::cerr << "STEP face data not built: " << failure.what() << std::endl;
    }
}

// Larger models get a coarser mesh. The limits are strict: 250 gives 0.1, exactly 100 gives 0.05,
// and 0 gives 0.01.
double stepLinearDeflection(double size)
{
    if (size > 1000.0)
        return 0.5;
    if (size > 100.0)
        return 0.1;
    if (size > 10.0)
        return 0.05;
    return 0.01;
}

void readStepMeshData(const std::string& utf8Path, TriangleData& faceData, TriangleData& edgeData)
{
    // Work goes into local buffers so that a failure halfway cannot leave partial data in the
    // caller's records.
    TriangleData faces;
    TriangleData edges;
    try {
        meshStepShape(readStepShape(utf8Path), faces, edges,
                      [](const TopTools_IndexedMapOfShape& faceMap,
                         const TopTools_IndexedMapOfShape& edgeMap) {
                          return StepFaceSelection::buildStepFaceSelectionData(faceMap, edgeMap,
                                                                               nullptr);
                      });
    } catch (const Standard_Failure& failure) {
        // readStepShape already converts its own library failures, so those caught here come from
        // meshing and collecting.
        throw std::runtime_error("STEP model could not be processed: " +
                                 stepLibraryFailureText(failure));
    }
    // Reached only on success; the move replaces whatever the caller's records held.
    faceData = std::move(faces);
    edgeData = std::move(edges);
}

bool loadStepMeshData(const std::string& utf8Path, TriangleData& faceData, TriangleData& edgeData)
{
    try {
        readStepMeshData(utf8Path, faceData, edgeData);
        return true;
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
        return false;
    }
}
