#pragma once
// The left-right mirror of the Bottom side's layers as one step of the undo
// history: the root meshes, by uuid, mirrored about the plane x = cx on
// their world matrices. Redo mirrors and records that the Bottom stands
// mirrored, undo mirrors back and clears that; either way the Bottom
// alignment is to be checked again and the Bottom operations' toolpaths no
// longer fit, so they are marked not generated and hidden.
//
// The placement also takes the mirror back without a step of its own
// before it moves layers between the sides; that makes every command
// recorded before inert (they compare an epoch), so no undo can mirror
// layers that were placed anew.
//
// The command is handed the scene its roots live in and the project whose
// Bottom face it records; both outlive the history that holds the command.

#include "project/ProjectRecord.h"
#include "workspace/commands/Command.h"

#include <string>
#include <vector>

class Scene;

class PCBBottomMirrorCommand : public Command
{
public:
    PCBBottomMirrorCommand(ProjectRecord project, Scene* scene, std::vector<std::string> rootUuids,
                           double planeX);

    void redo() override;
    void undo() override;

    bool isInert() const;
    // Makes every existing command inert.
    static void invalidateRecorded();
    // Mirrors the roots about x = planeX on their world matrices; the
    // number of meshes mirrored. No history, no flag.
    static int mirrorRoots(Scene* scene, const std::vector<std::string>& rootUuids, double planeX);

private:
    void apply(bool mirrored);

    ProjectRecord m_project;
    Scene* m_scene;
    std::vector<std::string> m_roots;
    double m_planeX;
    int m_epoch;
};
