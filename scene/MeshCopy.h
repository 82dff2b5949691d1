#pragma once
// A copy of a node that owns its own geometry, materials and children, so
// the source and the copy can each be destroyed on their own. It keeps the
// source's names, transforms, flags and STEP face data, with fresh uuids
// throughout, and hangs nowhere until it is added somewhere.

class Mesh;

Mesh* copyMeshOwningClones(const Mesh& source);
