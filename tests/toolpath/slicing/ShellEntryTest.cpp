// The slicer's shell building entry: which branch a list of meshes takes,
// what each prints, and the lists that make nothing.

#include "toolpath/slicing/MeshSlicer.h"

#include "tests/toolpath/slicing/ShellMeshFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

using namespace shellmesh;

namespace {

using OwnedMesh = std::unique_ptr<Mesh>;

// The shell is owned here, so the mesh that processOriMeshs hands back is freed with the run, even
// when an assertion ends the test early.
struct EntryRun
{
    OwnedMesh shell;
    std::string printed;
};

EntryRun runEntry(MeshSlicer& slicer, const std::vector<Mesh*>& meshes)
{
    // The capture has to be closed again by GetCapturedStdout before the next one starts. A
    // throwing call would skip that, so this helper is only for calls that return.
    testing::internal::CaptureStdout();
    EntryRun run;
    run.shell.reset(slicer.processOriMeshs(meshes));
    run.printed = testing::internal::GetCapturedStdout();
    return run;
}

bool timingLine(const std::string& printed, const std::string& branch)
{
    // regex_match needs the whole text to fit, so exactly one line may be printed.
    // "[processOriMeshs] STL Build Outer Shell: 12.345 ms" with its newline passes; 12.3 ms or a
    // second line fails.
    return std::regex_match(printed, std::regex("\\[processOriMeshs\\] " + branch +
                                                " Build Outer Shell: [0-9]+\\.[0-9]{3} ms\n"));
}

glm::vec3 lowest(const Mesh& mesh)
{
    // Starting at +infinity lets the first vertex win on each axis. A mesh without positions gives
    // back infinity, which matches no expected corner.
    glm::vec3 lo(INFINITY);
    for (const glm::vec3& p : mesh.geometry->position.data)
        lo = glm::min(lo, p);
    return lo;
}

glm::vec3 highest(const Mesh& mesh)
{
    glm::vec3 hi(-INFINITY);
    for (const glm::vec3& p : mesh.geometry->position.data)
        hi = glm::max(hi, p);
    return hi;
}

} // namespace

TEST(ShellEntry, AnEmptyListMakesNothingAndPrintsNothing)
{
    OwnedMesh before(meshOfFaces(boxFaces({0, 0, 0}, {1, 1, 1}), MeshType::Model));
    MeshSlicer slicer;
    // A mesh is set first so that an untouched slicer can be told from one reset to null.
    slicer.setMesh(before.get());
    const EntryRun run = runEntry(slicer, {});
    EXPECT_EQ(run.shell, nullptr);
    EXPECT_EQ(run.printed, "");
    EXPECT_EQ(slicer.mesh, before.get());
}

TEST(ShellEntry, AnyStepMeshTakesTheStepBranchOverTheStepMeshesAlone)
{
    // This box lies apart and stands higher than the STEP box. Were it let into the shell, the
    // highest corner would be (104, 10, 9) instead of (20, 10, 6).
    OwnedMesh ordinary(meshOfFaces(boxFaces({100, 0, 0}, {104, 4, 9}), MeshType::Model));
    OwnedMesh step(meshOfFaces(boxFaces({0, 0, 0}, {20, 10, 6}), MeshType::StepModel));
    MeshSlicer slicer;
    // The null between the two meshes must be skipped, not followed.
    const EntryRun run = runEntry(slicer, {ordinary.get(), nullptr, step.get()});

    ASSERT_NE(run.shell, nullptr);
    EXPECT_TRUE(timingLine(run.printed, "STEP")) << run.printed;
    EXPECT_EQ(slicer.mesh, run.shell.get());
    // The shell is an ordinary mesh even though its source was a STEP one.
    EXPECT_EQ(run.shell->kind, MeshType::Model);
    EXPECT_EQ(lowest(*run.shell), glm::vec3(0, 0, 0));
    EXPECT_EQ(highest(*run.shell), glm::vec3(20, 10, 6));
}

TEST(ShellEntry, WithoutStepMeshesTheStlBranchTakesEveryMesh)
{
    OwnedMesh left(meshOfFaces(boxFaces({0, 0, 0}, {2, 2, 1}), MeshType::Model));
    OwnedMesh right(meshOfFaces(boxFaces({5, 0, 0}, {7, 2, 3}), MeshType::Model));
    MeshSlicer slicer;
    const EntryRun run = runEntry(slicer, {left.get(), nullptr, right.get()});

    ASSERT_NE(run.shell, nullptr);
    EXPECT_TRUE(timingLine(run.printed, "STL")) << run.printed;
    EXPECT_EQ(slicer.mesh, run.shell.get());
    // A ray that misses gives -1, which fails the comparison. The boxes differ in height, 1 and 3,
    // so each ray shows that its own box is in the shell.
    EXPECT_NEAR(heightAt(*run.shell, 1.0f, 1.0f).value_or(-1.0f), 1.0f, 1e-4f);
    EXPECT_NEAR(heightAt(*run.shell, 6.0f, 1.0f).value_or(-1.0f), 3.0f, 1e-4f);
}

TEST(ShellEntry, ListsWithoutATriangleToKeepThrowAndChangeNothing)
{
    // A STEP mesh whose only face looks down, which the visible shell
    // drops; a STEP mesh without indices, which gives no patch; an
    // ordinary mesh without positions.
    OwnedMesh underside(meshOfFaces({boxFaces({0, 0, 0}, {3, 3, 3})[1]}, MeshType::StepModel));
    // Built by hand because meshOfFaces writes indices for each polygon it is given.
    OwnedMesh noIndices(new Mesh(new Geometry(), nullptr, MeshType::StepModel));
    noIndices->geometry->position.setData(std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    OwnedMesh empty(new Mesh(new Geometry(), nullptr, MeshType::Model));
    OwnedMesh before(meshOfFaces(boxFaces({0, 0, 0}, {1, 1, 1}), MeshType::Model));
    for (Mesh* input : {underside.get(), noIndices.get(), empty.get()}) {
        // A new slicer for each input keeps one case from affecting the next.
        MeshSlicer slicer;
        slicer.setMesh(before.get());
        // The capture is opened outside EXPECT_THROW, so it can still be read and closed after the
        // exception.
        testing::internal::CaptureStdout();
        EXPECT_THROW(slicer.processOriMeshs({input}), std::out_of_range);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(slicer.mesh, before.get());
    }
}
