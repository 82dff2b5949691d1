/*
 * Builds an in-memory PCB project for the drill tests and reads back what the services stored in
 * it. A test makes a library first, then its Drill processes, and then either drill layers with
 * real meshes for detection to read or finished groups appended to the project. A layer and its
 * source record are tied together by mesh uuids, which have to be the same in both. The readers go
 * to the project on every call, so they show the state after the latest edit and not a kept copy.
 */
#pragma once
// A PCB project on a headless application for the drill grouping and the
// drill tool assignment: drill layers of circle line meshes named as the
// drill import names them, Drill processes, hand-made features and groups,
// and a cutter library (the PCB test library or one arranged by the test).
// Links: pcb_services, workspace, render, library.

#include "tests/pcb/PcbCutterLibrary.h"
#include "tests/pcb/PcbProjectFixture.h"

#include "model/Paths.h"
#include "pcb/services/toolpath/PCBDrillToolAssignmentService.h"
#include "render/core/Geometry.h"
#include "scene/MeshType.h"

#include <cmath>
#include <memory>
#include <vector>

class PcbDrillFixture : public PcbProjectFixture
{
protected:
    using Side = PCBExecutionSide;
    using Kind = PCBDrillFeatureType;
    using Assign = PCBDrillToolAssignmentService;

    void SetUp() override
    {
        PcbProjectFixture::SetUp();
        // Set after the base set-up, so that nothing done there replaces it.
        pcb().boardMode = PCBBoardMode::DoubleSided;
    }
    void TearDown() override
    {
        // The library goes before the project it was made after, the reverse of the order of
        // building.
        library.reset();
        PcbProjectFixture::TearDown();
    }

    void standardLibrary() { library = std::make_unique<pcbtest::PcbCutterLibrary>(); }
    // An empty library for the test's own cutters, loaded by `load()`.
    pcbtest::PcbCutterLibrary& ownLibrary()
    {
        // Replaces any earlier library, so a reference returned by a previous call no longer
        // holds.
        library = std::make_unique<pcbtest::PcbCutterLibrary>(false);
        library->group("g-own", "Own cutters");
        return *library;
    }
    void drill(const QString& id, double mm)
    {
        // The id also serves as the name. `ownLibrary` must have run, because it makes the group
        // named here.
        library->cutter("g-own", {id, id, 5, mm, 0, 118, 59, mm});
    }
    void flat(const QString& id, double mm, const QString& name = QString())
    {
        // An omitted name falls back to the id; a test passes one when the name has to set two
        // equal cutters apart.
        library->cutter("g-own", {id, name.isEmpty() ? id : name, 1, mm});
    }

    PCBLayerStrategyInfo& drillProcess(Side side, bool enabled = true)
    {
        PCBLayerStrategyInfo process;
        // The id comes from the side, so a second process on the same side would repeat it.
        process.strategyId = QStringLiteral("drill-%1").arg(static_cast<int>(side));
        process.executionSide = side;
        process.layerType = PCBLayerType::Drill;
        process.machiningEnabled = enabled;
        pcb().layerStrategies.append(process);
        // The reference points into the list and may dangle once another process is appended.
        return pcb().layerStrategies.last();
    }

    // A circle of line segments about (x, y).
    static std::vector<glm::vec3> circle(float x, float y, float r, int n = 16)
    {
        std::vector<glm::vec3> points;
        for (int k = 0; k < n; ++k) {
            // Each segment writes both its ends because the mesh is drawn as separate lines. With
            // n = 16 that makes 32 points, and the last segment ends at a full turn, which closes
            // the circle.
            const double a0 = 2.0 * M_PI * k / n;
            const double a1 = 2.0 * M_PI * (k + 1) / n;
            points.emplace_back(x + r * std::cos(a0), y + r * std::sin(a0), 0.0f);
            points.emplace_back(x + r * std::cos(a1), y + r * std::sin(a1), 0.0f);
        }
        return points;
    }
    Mesh* lineMesh(const std::vector<glm::vec3>& points)
    {
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        geometry->position.data = points;
        auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
        // The mesh has to be in the scene, since a uuid in a layer is of use to detection only if
        // the scene can resolve it.
        scene()->add("pcb", mesh);
        return mesh;
    }
    // One drill layer of one circle mesh per centre, in the Top coordinate
    // system, for the source `sourceId` (made on first use).
    Graphics* drillLayer(const QString& sourceId, Side side, const QString& name,
                         const std::vector<glm::vec2>& centres, float radius = 0.4f)
    {
        auto* layer = new Graphics();
        layer->setId(nextLayerId++);
        layer->setName(name);
        layer->setType(static_cast<GraphicsType>(2));
        std::vector<std::string> uuids;
        for (const glm::vec2& c : centres)
            uuids.push_back(lineMesh(circle(c.x, c.y, radius))->uuid);
        layer->setMeshesUuidList(uuids);
        // The list is read, extended and set again. The new layer ends up last, and a test relies
        // on that to reach it.
        QList<Graphics*> layers = top->getGraphics();
        layers.append(layer);
        top->setGraphics(layers);
        // A source with this id is reused, so several layers can belong to one file. `side` then
        // has no effect, as it is written only when the record is made.
        PCBSourceRecord* source = nullptr;
        for (PCBSourceRecord& s : pcb().sources)
            if (s.sourceId == sourceId)
                source = &s;
        if (!source) {
            PCBSourceRecord record;
            record.sourceId = sourceId;
            record.layerType = PCBLayerType::Drill;
            record.sourceSide = PCBSourceSide::SharedMechanical;
            record.executionSide = side;
            record.status = PCBParseStatus::Ready;
            record.strMappingState = QStringLiteral("Confirmed");
            pcb().sources.append(record);
            // The pointer is taken after the append, which may move the records.
            source = &pcb().sources.last();
        }
        // The source collects the meshes of all its layers, while the layer itself lists just its
        // own.
        for (const std::string& uuid : uuids)
            source->objectReference.meshUuids.append(QString::fromStdString(uuid));
        return layer;
    }

    static PCBDrillFeatureInfo feature(Kind kind, double mm, const QString& meshId)
    {
        PCBDrillFeatureInfo f;
        f.featureType = kind;
        f.featureSizeMm = mm;
        // One mesh id for each hand-made feature. The reference is marked valid without checking
        // that such a mesh exists.
        f.objectReference.meshUuids = QStringList{meshId};
        f.objectReference.referenceState = PCBReferenceState::Valid;
        return f;
    }
    static PCBDrillFeatureInfo hole(double mm, const QString& meshId)
    {
        return feature(Kind::RoundHole, mm, meshId);
    }
    static PCBDrillGroupInfo group(const QString& key, Side side, const QString& toolId,
                                   const QList<PCBDrillFeatureInfo>& features, bool rounded = false,
                                   double nominal = 1.0)
    {
        PCBDrillGroupInfo g;
        // Both ids derive from the key, so a test can recognise a stored group that is carried on:
        // corn-0.600 gives corn-0.600-id.
        g.groupId = key + QStringLiteral("-id");
        g.taskId = key + QStringLiteral("-task");
        g.groupKey = key;
        g.executionSide = side;
        g.machiningEnabled = true;
        g.toolId = toolId;
        g.features = features;
        g.roundedSmallHoleGroup = rounded;
        g.nominalToolDiameterMm = nominal;
        return g;
    }
    // Returns a pointer into the stored list, or null when the side has no such group. An edit
    // that regroups the holes can invalidate it.
    const PCBDrillGroupInfo* storedGroup(Side side, const QString& key) const
    {
        for (const PCBDrillGroupInfo& g :
             ProjectManager::getInstance().getProjectInfo().SchemeInfoPCB.drillGroups)
            if (g.executionSide == side && g.groupKey == key)
                return &g;
        return nullptr;
    }
    QStringList groupKeys(Side side) const
    {
        QStringList keys;
        for (const PCBDrillGroupInfo& g :
             ProjectManager::getInstance().getProjectInfo().SchemeInfoPCB.drillGroups)
            if (g.executionSide == side)
                keys << g.groupKey;
        return keys;
    }
    // Flattens the features: one with two meshes adds two ids.
    static QStringList featureMeshes(const PCBDrillGroupInfo& g)
    {
        QStringList ids;
        for (const PCBDrillFeatureInfo& f : g.features)
            ids << f.objectReference.meshUuids;
        return ids;
    }
    QStringList entryTools(Side side)
    {
        QStringList ids;
        for (const PCBDrillToolEntry& e : Assign::entries(pcb(), side))
            ids << e.toolId;
        return ids;
    }
    // Gives the first match, and an empty string when no entry has the tool. An empty `toolId`
    // finds the first entry without a tool.
    QString entryIdOf(Side side, const QString& toolId)
    {
        for (const PCBDrillToolEntry& e : Assign::entries(pcb(), side))
            if (e.toolId == toolId)
                return e.entryId;
        return QString();
    }

    // Null until one of the two library helpers is called.
    std::unique_ptr<pcbtest::PcbCutterLibrary> library;
    int nextLayerId = 60;
};
