#pragma once
// A 3D contour measured off a model machines outlines projected from it,
// which stand in the work system apart from the model: a move of the model
// leaves them where they were drawn. Before such a contour is made again,
// each outline is put back where it stood against its model when the
// contour was last made (the placements its basis recorded,
// model/WorkBasis.h), so the toolpath follows the part. An outline and a
// model moved together (a new stock, a new origin) stay as they are. Main
// thread only.

class Contour3DPath;
class Scene;

namespace OutlinesFollowModel {

// True when an outline moved.
bool follow(Scene& scene, Contour3DPath& path);

} // namespace OutlinesFollowModel
