#pragma once
// What a strategy says a scheme page is. The page copies every field; a
// strategy fills one record for its first page, changes what differs for
// the next, and so on, in page order.

#include "model/PathType.h"
#include "project/SchemeType.h"

#include <string>
#include <vector>

struct SchemeStepConfig
{
    // The scheme the page belongs to: a kind several schemes share picks
    // its texts and picture by it.
    SchemeType schemeType = SchemeType::CNC2D;
    // The kind of operation the page's items become.
    PathType pathType = PathType::Pocket2D;
    // The finishing page of a two-stage kind (3D relief, 3D pocket); other
    // kinds ignore it.
    bool finishing = false;
    // The meshes each new item card starts with as its selected objects.
    std::vector<std::string> initialMeshIds;
    int initialObjectCount = 0;
};
