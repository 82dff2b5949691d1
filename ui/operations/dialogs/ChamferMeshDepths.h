#pragma once
// The depth texts the 3D chamfer dialog derives from the meshes the view has
// selected: each mesh's start depth is the negated height of its lowest
// corner in the coordinate system; for edges already chamfered a STEP model
// also gives an end depth, its height. One distinct value is written with
// six significant digits, several as `differ`; an empty text leaves the
// field as it is.

#include <QString>

#include <glm/mat4x4.hpp>

#include <vector>

class Mesh;

struct ChamferDepthTexts
{
    QString start;
    QString end;
};

// `modelWorld` is the coordinate system's world matrix; null meshes are
// skipped.
ChamferDepthTexts chamferDepthTexts(const std::vector<Mesh*>& meshes, const glm::mat4& modelWorld,
                                    bool alreadyChamfer, const QString& differ);
