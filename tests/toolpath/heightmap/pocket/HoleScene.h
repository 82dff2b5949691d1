/*
 * Builds plate models with rectangular openings and answers the hole questions of the height map
 * services from plain record lists. Building a FakeHoleTable takes the current services, swaps the
 * hole questions for lambdas over its own members and hands the result to `scoped`. A test then
 * fills the lists, and the code under test reads them through the services, so records may be
 * added or changed up to the call. The lambdas also count calls and note what was asked, for the
 * test to check afterwards.
 */
#pragma once
// Plates with openings seen from above, made face by face, and a fake of
// the STEP hole questions the pocket-roughing hole analysis asks, answering
// from records the test writes (each model is its own root object, so a
// record belongs to the objects asked when its mesh id is among them).

#include "tests/toolpath/heightmap/pocket/PocketRoughScene.h"

#include "toolpath/heightmap/HeightMapServices.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pockettest {

// An axis-aligned opening of the top view, x0 < x1, y0 < y1.
struct Opening
{
    float x0, y0, x1, y1;
};

// Face ids as FaceModel hands them out, with openingWalls in the order of the openings passed in.
struct PlateFaces
{
    int32_t top = 0;
    int32_t bottom = 0;
    std::vector<std::vector<int32_t>> openingWalls; // per opening: its four walls
};

// A plate from lo to hi (z from lo.z to hi.z) with rectangular openings
// right through it: the top and the bottom one face each, the outer walls
// and each opening's four walls one face each.
inline PlateFaces plateWithOpenings(FaceModel& model, const glm::vec3& lo, const glm::vec3& hi,
                                    const std::vector<Opening>& openings)
{
    std::set<float> xs{lo.x, hi.x};
    std::set<float> ys{lo.y, hi.y};
    for (const Opening& o : openings) {
        xs.insert({o.x0, o.x1});
        ys.insert({o.y0, o.y1});
    }
    const std::vector<float> x(xs.begin(), xs.end());
    const std::vector<float> y(ys.begin(), ys.end());
    std::vector<glm::vec3> top;
    std::vector<glm::vec3> bottom;
    for (std::size_t i = 0; i + 1 < x.size(); ++i)
        for (std::size_t j = 0; j + 1 < y.size(); ++j) {
            const float cx = (x[i] + x[i + 1]) * 0.5f;
            const float cy = (y[j] + y[j + 1]) * 0.5f;
            // Each opening edge is a grid line, so a cell lies wholly inside or wholly outside an
            // opening and its centre decides for all of it. In the example the middle column has
            // its centre at 12, between 10 and 14.
            const bool open = std::any_of(openings.begin(), openings.end(), [&](const Opening& o) {
                return cx > o.x0 && cx < o.x1 && cy > o.y0 && cy < o.y1;
            });
            if (open)
                continue;
            // The corners run counter-clockwise seen from above, which makes the top triangles
            // face up; the bottom ones use the reverse order to face down.
            const glm::vec2 a(x[i], y[j]), b(x[i + 1], y[j]), c(x[i + 1], y[j + 1]),
                d(x[i], y[j + 1]);
            for (const glm::vec2& p : {a, b, c, a, c, d})
                top.emplace_back(p, hi.z);
            for (const glm::vec2& p : {a, c, b, a, d, c})
                bottom.emplace_back(p, lo.z);
        }
    // The triangles of all cells are gathered first, so top and bottom become one face each
    // however many cells there are.
    PlateFaces faces;
    faces.top = model.face(top);
    faces.bottom = model.face(bottom);
    // A wall faces to the right of the way from a to b. The outer walls therefore go round
    // counter-clockwise to face outwards, and the walls of an opening clockwise to face into it.
    const auto wall = [&model, &lo, &hi](glm::vec2 a, glm::vec2 b, int32_t kind) {
        return model.face({{a, lo.z}, {b, lo.z}, {b, hi.z}, {a, lo.z}, {b, hi.z}, {a, hi.z}}, kind);
    };
    wall({lo.x, lo.y}, {hi.x, lo.y}, 0);
    wall({hi.x, lo.y}, {hi.x, hi.y}, 0);
    wall({hi.x, hi.y}, {lo.x, hi.y}, 0);
    wall({lo.x, hi.y}, {lo.x, lo.y}, 0);
    // A braced list is evaluated from left to right, so the ids follow the sides y1, x1, y0, x0.
    for (const Opening& o : openings)
        faces.openingWalls.push_back(
            {wall({o.x0, o.y1}, {o.x1, o.y1}, 1), wall({o.x1, o.y1}, {o.x1, o.y0}, 1),
             wall({o.x1, o.y0}, {o.x0, o.y0}, 1), wall({o.x0, o.y0}, {o.x0, o.y1}, 1)});
    return faces;
}

// The STEP hole questions answered from the records below.
struct FakeHoleTable
{
    // The lambdas keep `this`, so the table must stay where it was built and not be copied or
    // moved.
    FakeHoleTable() : scoped(table()) {}

    HeightMapServices table()
    {
        // Starting from the current services leaves those that are not replaced below as they
        // were.
        HeightMapServices t = HeightMapServices::get();
        t.topViewHoles = [this](const std::vector<std::string>& ids) {
            ++holeCalls;
            return ofObjects(holes, ids);
        };
        // Counts into holeCalls as well, so that counter covers both hole questions.
        t.topViewHoleIdentities = [this](const std::vector<std::string>& ids) {
            ++holeCalls;
            return ofObjects(identities.empty() ? holes : identities, ids);
        };
        // Only the mesh ids of the selection matter; the outlines of a mesh are returned whichever
        // of its faces are asked for.
        t.bottomContours = [this](const StepFaceSelectionMap& faces) {
            std::vector<StepFaceSelection::ClosedHoleBottomContour> out;
            for (const auto& b : bottoms)
                if (faces.count(b.meshUuid) != 0)
                    out.push_back(b);
            return out;
        };
        t.enclosedPlanes = [this](const std::vector<std::string>& ids, bool) {
            ++floorCalls;
            return ofObjects(floors, ids);
        };
        t.contourWalls = [this](const std::string& objectId,
                                const std::vector<std::pair<double, double>>& contour, double) {
            ++wallCalls;
            // Starting with the bounds reversed lets the first point set both. An empty contour
            // leaves them so, and no wall record matches.
            glm::dvec2 min(1e300), max(-1e300);
            for (const auto& [x, y] : contour) {
                min = glm::min(min, glm::dvec2(x, y));
                max = glm::max(max, glm::dvec2(x, y));
            }
            // Each of the four sides must agree to within 0.05, and the first record that fits
            // wins. The tolerance passed by the caller is not used.
            for (const Walls& w : walls)
                if (w.objectId == objectId && std::abs(w.along.x0 - min.x) < 0.05 &&
                    std::abs(w.along.y0 - min.y) < 0.05 && std::abs(w.along.x1 - max.x) < 0.05 &&
                    std::abs(w.along.y1 - max.y) < 0.05)
                    return w.faces;
            return StepFaceSelectionMap();
        };
        t.selectedHoles = [this](const StepFaceSelectionMap& selection) {
            std::vector<StepFaceSelection::LogicalClosedHoleId> out;
            for (const auto& [mesh, ids] : selection)
                for (int id : ids)
                    for (const auto& h : holes)
                        if (h.meshUuid == mesh &&
                            std::find(h.faceIds.begin(), h.faceIds.end(), id) != h.faceIds.end())
                            out.push_back({mesh, h.closedHoleId});
            // A hole is found once for each of its selected walls. Sorting comes first because
            // std::unique drops only equal neighbours.
            std::sort(out.begin(), out.end());
            out.erase(std::unique(out.begin(), out.end()), out.end());
            return out;
        };
        t.schemeHoleItems = [this] { return items; };
        // Keeps the latest exclusion list for the test to inspect; the answer itself is fixed by
        // `selectableSmall`.
        t.selectableSmallHole =
            [this](const std::vector<std::string>&,
                   const std::vector<StepFaceSelection::LogicalClosedHoleId>& excluded) {
                excludedAsked = excluded;
                return selectableSmall;
            };
        return t;
    }

    // Gives copies in the order of the records, not of the ids, so a mesh id listed twice does not
    // repeat its records.
    template <typename Record>
    static std::vector<Record> ofObjects(const std::vector<Record>& records,
                                         const std::vector<std::string>& ids)
    {
        std::vector<Record> out;
        for (const Record& r : records)
            if (std::find(ids.begin(), ids.end(), r.meshUuid) != ids.end())
                out.push_back(r);
        return out;
    }

    // A hole record of `mesh` whose walls are `faces`, centred in the
    // opening.
    static StepFaceSelection::TopViewCircularHoleFeature hole(Mesh* mesh, int32_t id,
                                                              double diameter, const Opening& o,
                                                              std::vector<int32_t> faces,
                                                              bool blind = false)
    {
        StepFaceSelection::TopViewCircularHoleFeature h;
        h.meshUuid = mesh->uuid;
        h.closedHoleId = id;
        // The diameter is taken as given and not measured from the opening, which sets only the
        // centre: 10 to 14 gives 12. A test can thus vary the size and keep one opening.
        h.diameter = diameter;
        h.depth = 5.0;
        h.blind = blind;
        h.faceIds = std::move(faces);
        h.centerX = (o.x0 + o.x1) * 0.5;
        h.centerY = (o.y0 + o.y1) * 0.5;
        h.centerValid = true;
        return h;
    }
    // The opening's outline at `z` as the hole's bottom contour.
    static StepFaceSelection::ClosedHoleBottomContour bottom(Mesh* mesh, int32_t id,
                                                             const Opening& o, double z)
    {
        StepFaceSelection::ClosedHoleBottomContour b;
        b.meshUuid = mesh->uuid;
        b.closedHoleId = id;
        b.bottomZ = z;
        // The outline points hold floats, while bottomZ keeps the double.
        const float fz = static_cast<float>(z);
        b.points = {{o.x0, o.y0, fz}, {o.x1, o.y0, fz}, {o.x1, o.y1, fz}, {o.x0, o.y1, fz}};
        return b;
    }

    // One answer to contourWalls: `faces` is returned for a contour of `objectId` whose bounds
    // match `along`.
    struct Walls
    {
        std::string objectId;
        Opening along;
        StepFaceSelectionMap faces;
    };

    std::vector<StepFaceSelection::TopViewCircularHoleFeature> holes;
    std::vector<StepFaceSelection::TopViewCircularHoleFeature> identities; // else `holes`
    std::vector<StepFaceSelection::ClosedHoleBottomContour> bottoms;
    std::vector<StepFaceSelection::EnclosedHorizontalPlaneFeature> floors;
    std::vector<Walls> walls;
    SchemeHoleItemSelections items;
    bool selectableSmall = false;
    std::vector<StepFaceSelection::LogicalClosedHoleId> excludedAsked;
    int holeCalls = 0;
    int floorCalls = 0;
    int wallCalls = 0;
    // Must stay the last member: it is then built after the records the lambdas read and destroyed
    // before them.
    ScopedHeightMapServices scoped;
};

} // namespace pockettest
