/*
 * Turns the PCB part of a project into JSON and back, field by field, and compares two such parts.
 * Reading starts from the defaults and then goes by the stored schema version: version 1 is
 * parsed, a higher one is kept as raw JSON. Writing hands that raw JSON back untouched, so a round
 * trip loses nothing of it.
 */
#include "pcb/model/SchemeInfoPCB.h"

#include "pcb/model/PCBJson.h"

#include "model/JsonFields.h"

#include <QJsonArray>

#include <tuple>

namespace {

template <typename Record> QJsonArray arrayOf(const QList<Record>& records)
{
    QJsonArray array;
    for (const Record& record : records)
        array.append(record.toJson());
    return array;
}

// Object elements only, each into a default record.
template <typename Record> QList<Record> recordsOf(const QJsonValue& value)
{
    QList<Record> records;
    for (const QJsonValue element : JsonFields::toArray(value)) {
        // Elements of another type are dropped, so the list can be shorter than the stored array:
        // [{}, 5, {}] gives two records.
        if (!element.isObject())
            continue;
        Record record;
        record.fromJson(element.toObject());
        records.append(record);
    }
    return records;
}

// Ties the members by reference, the read-only flag and raw JSON included. A member added to the
// class must be added here too, or two parts that differ only in it compare equal.
auto fields(const SchemeInfoPCB& p)
{
    return std::tie(p.schemaVersion, p.boardMode, p.outlineSourceSide, p.outlineSupportEnabled,
                    p.sources, p.topFace, p.bottomFace, p.registrationPins, p.outlineFallbacks,
                    p.layerStrategies, p.drillGroups, p.strCurrentWizardPageId, p.bReadOnly,
                    p.readOnlyJson);
}

} // namespace

// Both faces share one type, so each is told its side here; reset() goes through this constructor
// and restores the sides as well.
SchemeInfoPCB::SchemeInfoPCB()
{
    topFace.side = PCBExecutionSide::Top;
    bottomFace.side = PCBExecutionSide::Bottom;
}

bool SchemeInfoPCB::operator==(const SchemeInfoPCB& other) const
{
    return fields(*this) == fields(other);
}

QJsonObject SchemeInfoPCB::toJson() const
{
    // After a newer part was read, the members below hold defaults apart from the version, so
    // writing them would lose its content.
    if (bReadOnly && !readOnlyJson.isEmpty())
        return readOnlyJson;
    QJsonObject o;
    o["schemaVersion"] = schemaVersion;
    o["boardMode"] = PCBJson::toString(boardMode);
    o["outlineSourceSide"] = PCBJson::toString(outlineSourceSide);
    o["outlineSupportEnabled"] = outlineSupportEnabled;
    o["sources"] = arrayOf(sources);
    o["topFace"] = topFace.toJson();
    o["bottomFace"] = bottomFace.toJson();
    o["registrationPins"] = registrationPins.toJson();
    o["outlineFallbacks"] = arrayOf(outlineFallbacks);
    o["layerStrategies"] = arrayOf(layerStrategies);
    o["drillGroups"] = arrayOf(drillGroups);
    o["currentWizardPageId"] = strCurrentWizardPageId;
    return o;
}

void SchemeInfoPCB::fromJson(const QJsonObject& object)
{
    using namespace PCBJson;
    reset();
    if (object.isEmpty())
        return;
    schemaVersion = intOr(object["schemaVersion"], 1);
    // Zero and negative versions are read as version 1.
    if (schemaVersion < 1)
        schemaVersion = 1;
    if (schemaVersion > 1) {
        // A newer layout: kept whole, unread, and not to be changed.
        bReadOnly = true;
        readOnlyJson = object;
        return;
    }
    boardMode = boardModeFromString(textOr(object["boardMode"]));
    outlineSourceSide = executionSideFromString(textOr(object["outlineSourceSide"]));
    outlineSupportEnabled = boolOr(object["outlineSupportEnabled"], true);
    sources = recordsOf<PCBSourceRecord>(object["sources"]);
    topFace.fromJson(JsonFields::toObject(object["topFace"]), PCBExecutionSide::Top);
    bottomFace.fromJson(JsonFields::toObject(object["bottomFace"]), PCBExecutionSide::Bottom);
    registrationPins.fromJson(JsonFields::toObject(object["registrationPins"]));
    outlineFallbacks = recordsOf<PCBOutlineFallbackState>(object["outlineFallbacks"]);
    layerStrategies = recordsOf<PCBLayerStrategyInfo>(object["layerStrategies"]);
    drillGroups = recordsOf<PCBDrillGroupInfo>(object["drillGroups"]);
    strCurrentWizardPageId = textOr(object["currentWizardPageId"], QStringLiteral("setup"));
    // A stored but empty page id gets the same default as a missing one.
    if (strCurrentWizardPageId.isEmpty())
        strCurrentWizardPageId = QStringLiteral("setup");
}
