// Arrays, mirrors, clones and mesh groups: forwarded to SceneArrays.
#include "workspace/Interaction.h"

#include "workspace/SceneArrays.h"

// Each facade call hands its arguments on to the SceneArrays object that the Interaction
// constructor builds, and passes back its result where there is one. No call checks the arrays
// pointer, so none may run before the constructor has filled it.
bool Interaction::arrayGraphicObj(float spacingX, float spacingY, int countY, int countX,
                                  bool fillStock)
{
    // The row count countY goes before countX, although the spacings run X then Y; both are ints,
    // so a swap would compile unnoticed.
    return arrays->array(spacingX, spacingY, countY, countX, fillStock);
}

void Interaction::mirrorGraphicObj(bool horizontal, bool aboutObjectCentre, bool createCopy)
{
    arrays->mirror(horizontal, aboutObjectCentre, createCopy);
}

void Interaction::cloneModelMeshes(Graphics* from, Graphics* to)
{
    arrays->cloneLayerMeshes(from, to);
}

std::map<std::string, std::string>
Interaction::cloneMeshesByUuids(const std::vector<std::string>& uuids)
{
    return arrays->cloneByUuids(uuids);
}

int Interaction::makeMeshGroup(const std::vector<std::string>& uuids)
{
    return arrays->makeGroup(uuids);
}
