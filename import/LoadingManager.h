#pragma once
// The loader of drawings, images and models. So far it only keeps the box
// around the content its loads bring in (loading grows it), which the mirror
// copies use as a pivot; the workspace owner holds the one loader.

#include "Aabb.h"

class LoadingManager
{
public:
    // Starts with an empty content box.
    LoadingManager();

    glm::AABB contentBox;
};
