/*
 * Swaps lambdas in for the process-wide conversion services, so that the strategy's conversion
 * gets its answers from members a test has filled. A test fills scheme() and the tables, calls
 * convert(), then reads the operations through names(), origins() and as(). The lambdas look the
 * tables up when called, so entries may change between two conversions. Most tables are keyed by
 * the joined object ids, where order counts: "a,b" and "b,a" are different entries. The operations
 * belong to the fixture until the next convert() or the end of the test.
 */
#pragma once
// The 3D model scheme over the real item records and operation classes,
// its services scripted: a small cutter library, the pocket-roughing
// analyses and face queries answered from tables, and counters of the
// calls the conversion makes. Each test starts from an empty scheme and
// leaves the project and the services as it found them.

#include "model/Contour3DPath.h"
#include "model/Drill3DPath.h"
#include "model/Graphics.h"
#include "model/Pocket3DPath.h"
#include "model/Thread3DPath.h"
#include "project/ProjectManager.h"
#include "schemes/core/CNC3DStrategy.h"
#include "schemes/core/SchemeConversionServices.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace cnc3dtest {

using Ids = std::vector<std::string>;

// The id doubles as the tool's name, so a lookup by id and a check of the name can use the same
// string.
inline Tool libraryTool(const QString& id, int32_t number, int32_t type = 1, double diameter = 6.0)
{
    Tool tool;
    tool.setId(id);
    tool.setToolName(id);
    tool.setToolNumber(number);
    tool.setToolType(type);
    tool.setDiameter(diameter);
    return tool;
}

// The objects as one key: "a,b".
inline std::string joined(const Ids& ids)
{
    // The comma is added once the key has text, so {"a", "b"} gives "a,b", one id gives itself and
    // an empty list gives an empty key.
    std::string key;
    for (const std::string& id : ids)
        key += (key.empty() ? "" : ",") + id;
    return key;
}

// A derived fixture with its own SetUp or TearDown has to call these as well, or the shared
// project and the services stay changed for later tests.
class CNC3DScheme : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = project().SchemeInfo3DCNC;
        savedStock = project().stStockInfo;
        // The list holds plain pointers. Copying and then clearing it takes the project's layers
        // out of reach without deleting them, so TearDown can put the same objects back.
        savedModels = project().lst3DModels;
        project().lst3DModels.clear();
        project().SchemeInfo3DCNC = SchemeInfo3DCNC();
        project().stStockInfo.height = 20.0;
        project().stStockInfo.material.metalDuty = 0;

        SchemeConversionServices s;
        s.findCutterGroup = [this](const QString& id, QList<Tool>& group, int& index) {
            // Counted before the search, so failed lookups count too. For an unknown id, group and
            // index are left untouched.
            ++lookups;
            const auto found = library.find(id);
            if (found == library.end())
                return false;
            // The cutter sits second in its group, after a stranger.
            group = {libraryTool("stranger", 99), found->second};
            // The index is not 0 on purpose: code that took the group's first tool would end up
            // with number 99 and be noticed.
            index = 1;
            return true;
        };
        // A step-over of 42 marks a tool that has been through this call, so a test can tell
        // whether the material data was applied.
        s.applyMaterialCuttingData = [](Tool& tool) { tool.setStepOver(42.0); };
        s.clearPreparedThroughContours = [this] { calls << "clear"; };
        s.analyzeAndPrepareThroughContours = [this](const Ids& ids) {
            // Goes into the same list as "clear", so a test can check the order of the two calls
            // as well as their number.
            calls << QString::fromStdString("analyse " + joined(ids));
            PocketRoughHoleAnalysisSnapshot snapshot;
            // One default hole is enough to make the list non-empty; objects not named in holesOf
            // get an empty snapshot.
            if (holesOf.count(joined(ids)))
                snapshot.holeFeatureSets.allHoles.resize(1);
            return snapshot;
        };
        s.topClearanceGroups = [this](const Ids& ids) {
            const auto found = topGroups.find(joined(ids));
            return found == topGroups.end() ? std::vector<PocketRoughTopClearanceAnalysis>()
                                            : found->second;
        };
        s.adjustSavedRoughSelection = [this](const StepFaceSelectionMap& map,
                                             const PocketRoughHoleAnalysisSnapshot&) {
            // Returns the saved faces as they are, or an empty map when a test clears
            // savedAdjusts.
            return savedAdjusts ? map : StepFaceSelectionMap();
        };
        s.adjustAutomaticRoughSelection =
            [](const StepFaceSelectionMap& map, StepFaceSelection::Pocket3DAutoFaceSelectionKind,
               const PocketRoughHoleAnalysisSnapshot&) { return map; };
        s.automaticFaceSelection =
            [this](const Ids& ids, StepFaceSelection::Pocket3DAutoFaceSelectionKind kind, bool) {
                // The key pairs the joined ids with the kind as an integer, so one set of objects
                // can have a different answer for each kind. The last argument is ignored.
                const auto found = automatic.find({joined(ids), static_cast<int>(kind)});
                return found == automatic.end() ? StepFaceSelectionMap() : found->second;
            };
        s.smallHolePaths = [this](const PocketRoughSmallHoleItem& item,
                                  const PocketRoughHoleAnalysisSnapshot&, const QString& pocketName,
                                  const QString& contourName) {
            PocketRoughSmallHolePaths made;
            // Objects not listed get a result with no operations made for them.
            if (!smallHolesOf.count(joined(item.objectIds)))
                return made;
            // The fixture keeps no pointer to these two, so it frees them only if they come back
            // in the converted list.
            made.pocketPath = new Pocket3DPath();
            made.pocketPath->setPathName(pocketName);
            made.contourPath = new Contour3DPath();
            made.contourPath->setPathName(contourName);
            return made;
        };
        // Units: one per face.
        const auto faces = [](const StepFaceSelectionMap& map) {
            // A map with faces 1 and 2 on one mesh and face 5 on another gives 3.
            int32_t count = 0;
            for (const auto& entry : map)
                count += static_cast<int32_t>(entry.second.size());
            return count;
        };
        s.pocketProcessingUnits = faces;
        // The counter is captured by copy because the local lambda is gone once SetUp returns.
        s.displayUnits = [faces](const StepFaceSelectionMap& map, bool) { return faces(map); };
        s.topViewSelectableHoles = [this](const StepFaceSelectionMap& map, const Ids&) {
            // A mesh gets an entry only when one of its faces is kept, so a selection without
            // pickable faces comes back as an empty map, not as meshes with empty lists.
            StepFaceSelectionMap kept;
            for (const auto& entry : map)
                for (int face : entry.second)
                    if (pickableFaces.count(face))
                        kept[entry.first].push_back(face);
            return kept;
        };
        s.hasTopViewSelectableHole = [this](const Ids& ids) {
            // Each query is recorded before it is answered, so a test sees which objects were
            // asked about and in what order, whatever the result.
            holeTests.push_back(ids);
            for (const std::string& id : ids)
                if (meshesWithHoles.count(id))
                    return true;
            return false;
        };
        s.depthFromMeshBounds = [this](Scene*, const Ids& ids) {
            // Objects without an entry answer -99999.0. The scene argument is unused, which lets
            // convert() pass null.
            const auto found = depths.find(joined(ids));
            return found == depths.end() ? -99999.0 : found->second;
        };
        // Installing returns the services that were active before; they are kept so that TearDown
        // can put them back.
        previous = SchemeConversionServices::set(s);
    }

    void TearDown() override
    {
        qDeleteAll(paths);
        // The installed lambdas hold a pointer to this fixture, so they must be replaced before it
        // is destroyed.
        SchemeConversionServices::set(previous);
        // Deletes the layers the test added while the list still holds them; the next line
        // overwrites those pointers with the saved ones.
        qDeleteAll(project().lst3DModels);
        project().lst3DModels = savedModels;
        project().SchemeInfo3DCNC = saved;
        project().stStockInfo = savedStock;
    }

    static ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }
    static SchemeInfo3DCNC& scheme() { return project().SchemeInfo3DCNC; }

    // A 3D model layer of those meshes.
    Graphics* addModelLayer(const Ids& meshes, bool shown = true)
    {
        auto* layer = new Graphics();
        layer->setType(GraphicsType(3));
        layer->setMeshesUuidList(meshes);
        layer->setShowState(shown);
        // The project's list holds the layer from here on and TearDown deletes it, so a test must
        // not delete the pointer it gets back.
        project().lst3DModels.append(layer);
        return layer;
    }

    void convert()
    {
        // Deleting leaves the old pointers in the list. They are cleared before the conversion so
        // that, if it throws, TearDown does not delete them a second time.
        qDeleteAll(paths);
        paths.clear();
        paths = strategy.convertSchemeToPaths(nullptr);
    }
    SchemePathOrigin origin(int index) const
    {
        // The index starts at -7, so a failed lookup, which does not stop the test, shows up as a
        // value no item has.
        SchemePathOrigin found{PathType::Pocket2D, false, -7};
        EXPECT_TRUE(strategy.findSchemePathOrigin(paths.at(index), found)) << index;
        return found;
    }
    // "type finishing index" of every operation.
    QStringList origins() const
    {
        QStringList list;
        for (int i = 0; i < paths.size(); ++i) {
            const SchemePathOrigin o = origin(i);
            // The type is printed as its enum number and the flag as 0 or 1: type 6, finishing,
            // from the third item reads "6 1 2".
            list << QStringLiteral("%1 %2 %3")
                        .arg(static_cast<int>(o.pathType))
                        .arg(o.finishing)
                        .arg(o.itemIndex);
        }
        return list;
    }
    QStringList names() const
    {
        QStringList list;
        for (const Paths* path : paths)
            list << path->getPathName();
        return list;
    }
    template <class T> T* as(int index) const
    {
        // A wrong type records a failure but still returns null, so a test must check the pointer
        // before using it.
        auto* path = dynamic_cast<T*>(paths.at(index));
        EXPECT_TRUE(path) << index;
        return path;
    }

    // Origins are asked of the strategy by operation pointer, so the object that converted must
    // also be the one questioned.
    CNC3DStrategy strategy;
    QList<Paths*> paths;
    std::map<QString, Tool> library;
    int lookups = 0;
    QStringList calls;
    std::map<std::string, std::vector<PocketRoughTopClearanceAnalysis>> topGroups;
    std::map<std::pair<std::string, int>, StepFaceSelectionMap> automatic;
    std::set<std::string> holesOf;      // objects whose snapshot lists a hole
    std::set<std::string> smallHolesOf; // objects that get small-hole operations
    bool savedAdjusts = true;           // false: the saved selection adjusts to nothing
    std::set<int> pickableFaces;
    std::set<std::string> meshesWithHoles;
    std::vector<Ids> holeTests;
    std::map<std::string, double> depths;

private:
    SchemeConversionServices previous;
    SchemeInfo3DCNC saved;
    StockInfo savedStock;
    QList<Graphics*> savedModels;
};

} // namespace cnc3dtest
