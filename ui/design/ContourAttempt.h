#pragma once
// What generating an operation's face contours may change, recorded before
// the attempt so that one that throws (a STEP face query or the hole
// analysis failing on a model) can be taken back: the operation's contour
// and selection lists, the meshes the scene holds and its selection.

#include <string>
#include <unordered_set>
#include <vector>

class Interaction;
class Mesh;
class Paths;

class ContourAttempt
{
public:
    ContourAttempt(Paths* path, Interaction* facade);

    // Retires the meshes the attempt added to the scene, and puts the
    // operation's lists and the selection back as they were.
    void rollBack();

private:
    Paths* m_path;
    Interaction* m_facade;
    std::vector<std::string> m_contours;
    std::vector<std::string> m_selectedUuids;
    int m_selectCount = 0;
    std::unordered_set<const Mesh*> m_meshes;
    std::vector<Mesh*> m_selection;
};
