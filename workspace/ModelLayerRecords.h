#pragma once
// The project's 3D-model layers that a deleted or cut model belongs to, as
// the delete and cut commands carry them for undo: each layer's name, its
// first uuid, the model's colour and the layer's whole uuid list, keyed by
// layer id.

#include <glm/vec3.hpp>

#include <map>
#include <string>
#include <vector>

class Mesh;
struct ProjectInfo;

struct ModelLayerRecord
{
    std::map<int, std::string> names;
    std::map<int, std::string> firstUuids;
    std::map<int, glm::vec3> colours;
    std::map<int, std::vector<std::string>> uuidLists;

    // One colour per recorded layer, in id order, as the hub reads them.
    std::vector<glm::vec3> coloursInIdOrder() const;
};

// Records every layer not yet recorded whose uuid list holds the mesh or one
// of its ancestors below the coordinate-system node; the colour is that of
// the mesh's material.
void recordModelLayers(const ProjectInfo& project, const Mesh& mesh, ModelLayerRecord& record);
