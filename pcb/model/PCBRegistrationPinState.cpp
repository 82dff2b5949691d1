/*
 * Saves and restores the pin setup and its positions. Each point passes its mesh link on to
 * PCBObjectReference, so a link stored as Valid comes back as Unresolved. Reading replaces every
 * member, including the position list.
 */
#include "pcb/model/PCBRegistrationPinState.h"

#include "pcb/model/PCBJson.h"

#include "model/JsonFields.h"

#include <QJsonArray>

namespace {
// Equals the default of diameterMm in the header; if they differed, a new state and one read from
// an empty object would not match.
constexpr double kDefaultPinDiameterMm = 2.0;
}

QJsonObject PCBPointInfo::toJson() const
{
    QJsonObject o;
    o["pointId"] = pointId;
    o["x"] = x;
    o["y"] = y;
    o["geometryReference"] = geometryReference.toJson();
    return o;
}

void PCBPointInfo::fromJson(const QJsonObject& object)
{
    pointId = PCBJson::textOr(object["pointId"]);
    x = PCBJson::numberOr(object["x"], 0.0);
    y = PCBJson::numberOr(object["y"], 0.0);
    geometryReference.fromJson(JsonFields::toObject(object["geometryReference"]));
}

QJsonObject PCBRegistrationPinState::toJson() const
{
    QJsonObject o;
    o["enabled"] = enabled;
    o["diameterMm"] = diameterMm;
    o["layoutRuleVersion"] = layoutRuleVersion;
    o["xySemanticsVersion"] = xySemanticsVersion;
    o["layoutMode"] = strLayoutMode;
    o["datumX"] = datumX;
    o["datumY"] = datumY;
    QJsonArray points;
    for (const PCBPointInfo& point : positions)
        points.append(point.toJson());
    o["positions"] = points;
    o["executionSide"] = PCBJson::toString(executionSide);
    return o;
}

void PCBRegistrationPinState::fromJson(const QJsonObject& object)
{
    enabled = PCBJson::boolOr(object["enabled"], false);
    diameterMm = PCBJson::numberOr(object["diameterMm"], kDefaultPinDiameterMm);
    // The negated comparison also catches NaN, which a test for 0 or less would let through. A
    // stored 0 or -1 becomes 2.0.
    if (!(diameterMm > 0.0))
        diameterMm = kDefaultPinDiameterMm;
    // Not in the file, yet operator== compares it: an old message left here would make two states
    // read from the same object differ.
    strLayoutMessage.clear();
    layoutRuleVersion = PCBJson::textOr(object["layoutRuleVersion"]);
    xySemanticsVersion = PCBJson::textOr(object["xySemanticsVersion"]);
    strLayoutMode = PCBJson::textOr(object["layoutMode"], QStringLiteral("Unspecified"));
    datumX = PCBJson::numberOr(object["datumX"], 0.0);
    datumY = PCBJson::numberOr(object["datumY"], 0.0);
    positions.clear();
    for (const QJsonValue element : JsonFields::toArray(object["positions"])) {
        // Entries that are not objects are dropped, but an object without x or y still gives a
        // point, with 0.0 for the missing coordinate.
        if (!element.isObject())
            continue;
        PCBPointInfo point;
        point.fromJson(element.toObject());
        positions.append(point);
    }
    executionSide = PCBJson::executionSideFromString(PCBJson::textOr(object["executionSide"]));
}
