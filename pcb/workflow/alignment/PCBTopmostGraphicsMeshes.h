#pragma once
// The meshes of some layers that none of their ancestors belongs to: what a
// move of the layers as a whole must move, so that no mesh moves twice.

#include <QList>

class Graphics;
class Mesh;
class Scene;

QList<Mesh*> collectTopmostGraphicsMeshes(const QList<Graphics*>& layers, Scene* scene);
