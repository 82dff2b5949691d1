#pragma once
// The rule that lays out the two registration pins from their diameter, the
// X inset from the stock sides and the Y inset from the stock front,
// mirrored about the stock's centre line in X.

#include "pcb/workflow/alignment/PCBRegistrationPinStockFrame.h"

#include "geometry/Aabb.h"

#include <glm/vec3.hpp>

class PCBRegistrationPinState;
class ProjectInfo;
class ProjectRecord;
class Scene;

PCBRegistrationPinStockFrame registrationPinStockFrame(const ProjectInfo& project);

// Fills `positions` (or the reason there are none, in strLayoutMessage).
// When the record's pins are editable only synchronises those. A board that never had pins
// gets insets that keep the holes clear of `board` (its world box, null
// when unknown): 5 mm in from the sides, at the Y nearest 5 mm in from the
// front that clears it.
// The editable pins are read in `scene`.
void applyRegistrationPinLayout(const ProjectRecord& record, Scene* scene,
                                PCBRegistrationPinState& pins, bool doubleSided,
                                const PCBRegistrationPinStockFrame& frame,
                                const glm::AABB* board = nullptr);

// The X and Y insets of a pin centred at (x, y), kept inside the stock by
// the pin's radius.
double registrationPinInsetX(const PCBRegistrationPinStockFrame& frame, double radius, double x);
double registrationPinInsetY(const PCBRegistrationPinStockFrame& frame, double radius, double y);

// The pin colour as floats in [0, 1].
glm::vec3 registrationPinColor();
