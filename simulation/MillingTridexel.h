#pragma once
// The in-process tri-dexel milling simulation of one G-code program.
//
// Threads: every public operation runs on the caller's thread, holds the one
// mutex only for a few assignments and never waits for the worker. The
// worker thread, owned by this object, parses, cuts and meshes without the
// lock on data only it touches (program, stock); it takes the lock only to
// take work and to publish. Stale work is recognised by a load generation
// (raised by load and cancel) and a command counter (raised by every
// command): a batch or load begun under older values publishes nothing.
// The destructor lets a running batch finish, then joins the worker.

#include "simulation/LoadOptions.h"
#include "simulation/SurfaceMesh.h"
#include "simulation/SurfaceUpdate.h"
#include "simulation/ToolSurface.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tridexel {

// One drawn toolpath segment per program move.
struct PathSegment
{
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    bool rapid = false;
    // A laser burn (ProgramMove::burns): the preview marks it on the stock.
    bool burn = false;
};

class MillingTridexel
{
public:
    using LoadOptions = tridexel::LoadOptions;

    struct Status
    {
        bool loading = false;
        bool ready = false;
        bool playing = false;
        bool failed = false;
        bool seeking = false; // computed by status() only
        std::uint64_t currentMove = 0;
        std::uint64_t totalMoves = 0;
        std::uint64_t sourceLine = 0;
        double sourceFraction = 0.0;
        double elapsedSeconds = 0.0;
        std::string message = "Ready";
        bool toolValid = false;
        bool toolRoundTip = false;
        bool toolTapered = false;
        bool toolAngleFromCornerRadius = false;
        bool toolMechanical = false;
        std::int32_t toolNumber = 0;
        float toolDiameter = 0.0f;
        float fluteLength = 0.0f;
        float shankDiameter = 0.0f;
        float shoulderLength = 0.0f;
        float tipDiameter = 0.0f;
        float toolAngle = 0.0f;
        glm::vec3 toolPosition{0.0f};
        glm::vec3 stockMin{0.0f};
        glm::vec3 stockMax{0.0f};
        glm::quat toolOrientation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::mat4 stockTransform{1.0f};
    };

    // Test seams, run on the worker thread. afterCut runs after a batch was
    // cut and before it is published, outside the lock.
    struct Hooks
    {
        std::function<void()> afterCut;
    };

    MillingTridexel();
    explicit MillingTridexel(Hooks hooks);
    ~MillingTridexel();
    MillingTridexel(const MillingTridexel&) = delete;
    MillingTridexel& operator=(const MillingTridexel&) = delete;

    // The cell size is cleaned first: not finite -> 0.6, then held in 0.2..2.0 mm.
    void load(std::string text, double cellSize);
    void load(std::string text, double cellSize, const LoadOptions& options);
    void play();
    void playTo(float fraction);
    void setSpeedLevel(std::int32_t level);
    void pause();
    void cancel();
    void step();
    void reset();
    void seek(float fraction);
    void seekSource(std::uint64_t line, double fraction, bool play);

    Status status() const;
    bool consumeSurface(SurfaceMesh& mesh);
    bool consumeSurface(SurfaceMesh& mesh, Status& statusOut);
    std::shared_ptr<const std::vector<PathSegment>> toolpath() const;
    // With incremental surfaces: moves the merged pending update out (bricks
    // in ascending index) with the status of its last extension. False, and
    // both arguments untouched, when nothing is pending.
    bool consumeSurfaceUpdate(SurfaceUpdate& update, Status& statusOut);

    // The cutter of a status as a surface of revolution in the tool frame;
    // empty without a valid tool. Throws the std::invalid_argument of
    // ValidateToolGeometry for an impossible tool.
    static SurfaceMesh toolSurface(const Status& status);
    // Shoulder and shank, collar and holder of a mechanical tool; all empty
    // otherwise.
    static ToolAssemblySurface toolAssemblySurface(const Status& status);

    struct Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace tridexel
