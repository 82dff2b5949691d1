/*
 * Overrides the generators' entry points so that a test can see what a generation passes to them.
 * Each generation override first copies what it was handed, then gives its base class's own map
 * and selected meshes to RunLog::run, which swaps the scene's previews and answers as scripted.
 * FakeWorkspace puts one of each kind into the application's slots and keeps plain pointers to
 * them. A test sets the script through such a pointer, starts the generation and then reads the
 * log; as copying comes first, a scripted exception loses no record.
 */
#pragma once
// Recording stand-ins for the generators whose engines are not in this
// program: each keeps what a generation hands it and answers with the
// scripted previews, code, time or exception.

#include "tests/workspace/BridgeFixture.h"

#include "toolpath/heightmap/ReliefGenerator.h"
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"
#include "toolpath/heightmap/rotary/Rotation4dGenerator.h"
#include "toolpath/special/BladeGenerator.h"
#include "toolpath/special/LaserPathGenerator.h"
#include "toolpath/special/Screw2DGenerator.h"
#include "toolpath/special/Thread3DGenerator.h"
#include "toolpath/special/VPathGenerator.h"

namespace bridgetest {

// What every recording generator keeps of its last run.
struct RunLog
{
    RunScript script;
    // Counts runs that throw as well, so 0 means that no generation reached this generator.
    int runs = 0;
    std::vector<Mesh*> meshes;
    PreviewMap handedMap;
    std::vector<ContourParam> list;
    // The face selection of a watched STEP mesh as the run saw it.
    Mesh* watched = nullptr;
    std::vector<int32_t> watchedFaces;
    // -2 says that no watched run has happened; -1 could not, being the pick of a mesh with
    // nothing selected.
    int32_t watchedPicked = -2;

    // Runs the script: the kept map's meshes leave the scene, then the new
    // previews come in; returns the new map and sets `map` and `seconds`.
    PreviewMap run(Scene* scene, PreviewMap& map, double& seconds, int& result,
                   const std::vector<Mesh*>& selected)
    {
        ++runs;
        meshes = selected;
        // Copied before the removal and the clear below, since `map` is the generator's own and is
        // emptied there.
        handedMap = map;
        if (watched) {
            // Taken during the run, because a selection lent to the mesh for the generation may be
            // given back by the time the test looks.
            watchedFaces = watched->selectedFaces;
            watchedPicked = watched->pickedFace;
        }
        // Old previews go before the script may throw: after a failure the scene and the map hold
        // none of them, while `seconds` and `result` keep the values they came with.
        removeMapped(scene, map);
        map.clear();
        if (script.throws)
            throw std::runtime_error("engine failure");
        map = addPreviews(scene, script.previews);
        seconds = script.seconds;
        result = script.code;
        return map;
    }
};

class RecordingRelief : public ReliefGenerator
{
public:
    using ReliefGenerator::ReliefGenerator;
    PreviewMap generateToScene(ContourParam& param, int& result, bool) override
    {
        handed = param;
        log.list = contourParamList;
        stagesWithPasses = stagesFound;
        return log.run(scene, mapGcodeMeshesUuid, processingTime, result, selectedMeshes);
    }
    RunLog log;
    ContourParam handed;
    // How many stages the run says had passes to drop onto the model.
    int stagesFound = 0;
    // The models' lowest top as seen from above, as the test sets it.
    std::optional<float> lowestTop;
    std::optional<float> lowestModelTop() const override { return lowestTop; }
};

class RecordingPocket3D : public Pocket3DGenerator
{
public:
    using Pocket3DGenerator::Pocket3DGenerator;
    PreviewMap generateToScene(ContourParam& param, int& result, bool) override
    {
        handed = param;
        log.list = contourParams;
        return log.run(scene, previewMap, processingTime, result, selectedMeshes);
    }
    std::vector<Mesh*> getAll3DMeshesFromScene() override { return {}; }
    void setStockBox(const glm::AABB& box) override { stock = box; }
    // One region per projection, named after the faces the mesh showed.
    std::vector<Mesh*> getMeshesFromPolygonList_AllYK(std::vector<Mesh*>, Mesh* mesh) override
    {
        // Copied at each call, so the lists show how the selection changed from one projection to
        // the next. Both grow together, and one index reads both.
        projected.push_back(mesh->selectedFaces);
        projectedPicked.push_back(mesh->pickedFace);
        auto* region = new Mesh(nullptr, nullptr, MeshType::Vector2D);
        scene->add("regions", region);
        return {region};
    }
    RunLog log;
    ContourParam handed;
    glm::AABB stock;
    std::vector<std::vector<int32_t>> projected;
    std::vector<int32_t> projectedPicked;
};

class RecordingRotary : public Rotation4dGenerator
{
public:
    using Rotation4dGenerator::Rotation4dGenerator;
    PreviewMap generateToScene(ContourParam& param, int& result, bool) override
    {
        return record(param, result, false);
    }
    // Both entries record alike; `newer` then tells which of the two ran last.
    PreviewMap generateToSceneForNew4d(ContourParam& param, int& result, bool) override
    {
        return record(param, result, true);
    }
    RunLog log;
    ContourParam handed;
    bool newer = false;

private:
    PreviewMap record(ContourParam& param, int& result, bool newerPlanning)
    {
        handed = param;
        newer = newerPlanning;
        log.list = contourParamList;
        return log.run(scene, mapGcodeMeshesUuid, processingTime, result, selectedMeshes);
    }
};

class RecordingBlade : public BladeGenerator
{
public:
    using BladeGenerator::BladeGenerator;
    PreviewMap generateToScene(ContourParam& param, int& index, bool) override
    {
        handed = param;
        return log.run(scene, gcodeMeshesUuidMap, processingTime, index, selectedMeshes);
    }
    RunLog log;
    ContourParam handed;
};

class RecordingLaser : public LaserPathGenerator
{
public:
    using LaserPathGenerator::LaserPathGenerator;
    PreviewMap generateToScene(LaserVectorParam& param, int& code) override
    {
        vector = param;
        // The scripted time ends in this local, so a test cannot expect script.seconds back from a
        // laser run.
        double seconds = 0.0;
        return log.run(scene, gcodeMeshesUuidMap, seconds, code, selectedMeshes);
    }
    PreviewMap generateToScene1(LaserImageParam& param, int& code) override
    {
        image = param;
        double seconds = 0.0;
        return log.run(scene, gcodeMeshesUuidMap, seconds, code, selectedMeshes);
    }
    // One log serves both entries: `runs` adds them up, and only the parameter kept, vector or
    // image, shows which was called.
    RunLog log;
    LaserVectorParam vector;
    LaserImageParam image;
};

// Serves both thread kinds, which differ in base class and parameter type. Members of the base
// need this-> because Base is a template argument, and plain lookup would not search it.
template <typename Base, typename Para> class RecordingThread : public Base
{
public:
    using Base::Base;
    int CreateThreadMesh(Para& param) override
    {
        handed = param;
        listed = this->threadParam;
        int result = 0;
        // The returned map can be dropped, as run has already written it into gcodeMeshesUuidMap.
        // The scripted code goes back as the return value instead.
        log.run(this->scene, this->gcodeMeshesUuidMap, this->processingTime, result,
                this->selectedMeshes);
        return result;
    }
    RunLog log;
    Para handed;
    Para listed;
};
using RecordingScrew2D = RecordingThread<Screw2DGenerator, Screw2DPara>;
using RecordingThread3D = RecordingThread<Thread3DGenerator, Thread3DPara>;

class RecordingVPath : public VPathGenerator
{
public:
    using VPathGenerator::VPathGenerator;
    PreviewMap generateToScene(int& result) override
    {
        log.list = contourParams;
        return log.run(scene, previewMap, processingTime, result, selectedMeshes);
    }
    RunLog log;
};

// A workspace whose generators all record.
struct FakeWorkspace : BridgeWorkspace
{
    // The base workspace is complete by now, so the scene exists and `paths` already records.
    FakeWorkspace()
    {
        Scene* scene = app.getScene();
        relief = install(app.reliefGenerator, std::make_unique<RecordingRelief>(scene));
        pocket = install(app.pocket3DGenerator, std::make_unique<RecordingPocket3D>(scene));
        rotary = install(app.rotation4dGenerator, std::make_unique<RecordingRotary>(scene));
        blade = install(app.bladeGenerator, std::make_unique<RecordingBlade>(scene));
        laser = install(app.laserPathGenerator, std::make_unique<RecordingLaser>(scene));
        screw = install(app.screw2DGenerator, std::make_unique<RecordingScrew2D>(scene));
        thread = install(app.thread3DGenerator, std::make_unique<RecordingThread3D>(scene));
        vpath = install(app.vPathGenerator, std::make_unique<RecordingVPath>(scene));
    }

    template <typename Slot, typename Fake> Fake* install(Slot& slot, std::unique_ptr<Fake> fake)
    {
        // Taken before the move, which leaves `fake` empty. The slot owns the generator, so the
        // pointer holds only until something else is put in that slot.
        Fake* raw = fake.get();
        slot = std::move(fake);
        return raw;
    }

    RecordingRelief* relief = nullptr;
    RecordingPocket3D* pocket = nullptr;
    RecordingRotary* rotary = nullptr;
    RecordingBlade* blade = nullptr;
    RecordingLaser* laser = nullptr;
    RecordingScrew2D* screw = nullptr;
    RecordingThread3D* thread = nullptr;
    RecordingVPath* vpath = nullptr;
};

} // namespace bridgetest
