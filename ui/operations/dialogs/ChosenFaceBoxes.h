#pragma once
// What the 3D drill and 3D thread dialogs read from the scene when they load
// an operation: its models become the scene selection, and the STEP faces
// picked on them give one box each, in the active coordinate system. The
// boxes' heights become depth texts for the depth panel.

#include "geometry/Aabb.h"

#include <QString>

#include <vector>

class Interaction;
class Paths;

// Replaces the selection of `facade`'s scene with the operation's visible
// models (none clears it) and returns the boxes of their chosen faces,
// model by model: each model's selected faces and its picked face, ids of 1
// or more, each once. Empty when no model is visible or none has a chosen
// face.
std::vector<glm::AABB> chosenFaceBoxes(Interaction& facade, const Paths& operation);

// The depth of the boxes' bottoms (or tops): the negated height with six
// significant digits in C-locale text when all boxes agree exactly,
// `differ` when they do not, empty without boxes.
QString faceDepthText(const std::vector<glm::AABB>& boxes, bool tops, const QString& differ);
