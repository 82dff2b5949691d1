#pragma once
// Creates the operation class that a stored operation object belongs to.

#include <QJsonObject>

#include <memory>

class Paths;

// A default-constructed operation of the class that the object's "type"
// (an integral number 0 to 17) selects, not yet filled; null for any other
// "type". Kind 15 is the four-axis operation unless the object is a rotary
// V relief ("rotationV4D" not true and a "pocket_strategy" member).
std::unique_ptr<Paths> createPathForJson(const QJsonObject& object);
