/*
 * Saves, restores and compares one source of a PCB project with its classification, execution
 * assignment, scene links and parser result. The members are flat in memory, while the file groups
 * some of them in the nested objects mechanicalAttributes and parserState. fromJson starts from a
 * default record, reads all groups and decides last whether the machining flag may stay on, since
 * that depends on several of them. A new stored member needs an entry in fields, toJson and
 * fromJson alike.
 */
#include "pcb/model/PCBSourceRecord.h"

#include "pcb/model/PCBJson.h"

#include "model/JsonFields.h"

#include <QJsonArray>

#include <tuple>

namespace {

// Goes into mappingReason and is saved with it from then on.
const char* const kUnvalidatedReason = "Source state requires validation before machining.";

// The tuple holds references into r, so it must not outlive the record; operator== uses it within
// one expression. A member missing from the list is ignored by the comparison, and the compiler
// does not point it out.
auto fields(const PCBSourceRecord& r)
{
    return std::tie(r.sourceId, r.strSourceKind, r.originalFileName, r.originalFilePath,
                    r.displayName, r.sourceSide, r.executionSide, r.layerType,
                    r.classificationSource, r.machiningEnabled, r.strMappingState, r.mappingReason,
                    r.preserveImportMappingPosition, r.function, r.layerSpanStart, r.layerSpanEnd,
                    r.strPlating, r.strViaKind, r.strOperationKind, r.projectLevelShared,
                    r.singleGenerationEligible, r.executionAssignmentSource, r.executionRuleVersion,
                    r.objectReference, r.importedLayers, r.importContentSha256,
                    r.sharedBottomObjectReference, r.status, r.capabilityVersion,
                    r.unsupportedConstructs, r.reason, r.usesRelativeCoordinates);
}

} // namespace

bool PCBSourceRecord::operator==(const PCBSourceRecord& other) const
{
    return fields(*this) == fields(other);
}

QJsonObject PCBSourceRecord::toJson() const
{
    QJsonObject o;
    o["sourceId"] = sourceId;
    o["sourceKind"] = strSourceKind;
    o["originalFileName"] = originalFileName;
    o["originalFilePath"] = originalFilePath;
    o["displayName"] = displayName;
    o["sourceSide"] = PCBJson::toString(sourceSide);
    o["executionSide"] = PCBJson::toString(executionSide);
    o["layerType"] = PCBJson::toString(layerType);
    o["classificationSource"] = PCBJson::toString(classificationSource);
    o["machiningEnabled"] = machiningEnabled;
    o["mappingState"] = strMappingState;
    o["mappingReason"] = mappingReason;
    o["preserveImportMappingPosition"] = preserveImportMappingPosition;

    // fromJson must look in the same nested object under the same keys, or these values silently
    // fall back to their defaults.
    QJsonObject mechanical;
    mechanical["function"] = function;
    mechanical["layerSpanStart"] = layerSpanStart;
    mechanical["layerSpanEnd"] = layerSpanEnd;
    mechanical["plating"] = strPlating;
    mechanical["viaKind"] = strViaKind;
    mechanical["operationKind"] = strOperationKind;
    mechanical["projectLevelShared"] = projectLevelShared;
    mechanical["singleGenerationEligible"] = singleGenerationEligible;
    o["mechanicalAttributes"] = mechanical;

    o["executionAssignmentSource"] = executionAssignmentSource;
    o["executionRuleVersion"] = executionRuleVersion;
    // The program never edits a source's geometry in place.
    o["sourceGeometryImmutable"] = true;
    o["objectReference"] = objectReference.toJson();
    QJsonArray layers;
    for (const PCBImportedLayerInfo& layer : importedLayers)
        layers.append(
            QJsonObject{{"role", layer.role}, {"objectReference", layer.objectReference.toJson()}});
    o["importedLayers"] = layers;
    o["importContentSha256"] = importContentSha256;
    // Without this key, fromJson reads an empty object, which gives a reference in the state
    // Missing. A reason held by an empty reference is therefore not saved.
    if (sharedBottomObjectReference.hasReference())
        o["sharedBottomObjectReference"] = sharedBottomObjectReference.toJson();

    QJsonObject parser;
    parser["status"] = PCBJson::toString(status);
    parser["capabilityVersion"] = capabilityVersion;
    parser["unsupportedConstructs"] = PCBJson::stringListToJson(unsupportedConstructs);
    parser["reason"] = reason;
    parser["usesRelativeCoordinates"] = usesRelativeCoordinates;
    o["parserState"] = parser;
    return o;
}

void PCBSourceRecord::fromJson(const QJsonObject& object)
{
    using namespace PCBJson;
    *this = PCBSourceRecord();
    // The reset above removes layers from an earlier read; importedLayers is appended to below and
    // would otherwise collect them twice.
    sourceId = textOr(object["sourceId"]);
    originalFileName = textOr(object["originalFileName"]);
    originalFilePath = textOr(object["originalFilePath"]);
    displayName = textOr(object["displayName"]);
    mappingReason = textOr(object["mappingReason"]);
    executionAssignmentSource = textOr(object["executionAssignmentSource"]);
    importContentSha256 = textOr(object["importContentSha256"]);
    // Kind and mapping state are free texts without a table, so an unfamiliar word is kept as it
    // is, where an enumeration would read it as value 0.
    strSourceKind = textOr(object["sourceKind"], QStringLiteral("Unknown"));
    strMappingState = textOr(object["mappingState"], QStringLiteral("Unclassified"));

    sourceSide = sourceSideFromString(textOr(object["sourceSide"]));
    executionSide = executionSideFromString(textOr(object["executionSide"]));
    layerType = layerTypeFromString(textOr(object["layerType"]));
    classificationSource = classificationSourceFromString(textOr(object["classificationSource"]));

    machiningEnabled = boolOr(object["machiningEnabled"], false);
    preserveImportMappingPosition = boolOr(object["preserveImportMappingPosition"], false);
    executionRuleVersion = intOr(object["executionRuleVersion"], 0);

    // If the group is missing, the lookups below run on an empty object and each takes its own
    // fallback, such as "Unknown" for the plating.
    const QJsonObject mechanical = JsonFields::toObject(object["mechanicalAttributes"]);
    function = textOr(mechanical["function"]);
    layerSpanStart = textOr(mechanical["layerSpanStart"]);
    layerSpanEnd = textOr(mechanical["layerSpanEnd"]);
    strPlating = textOr(mechanical["plating"], QStringLiteral("Unknown"));
    strViaKind = textOr(mechanical["viaKind"], QStringLiteral("Unknown"));
    strOperationKind = textOr(mechanical["operationKind"], QStringLiteral("Unknown"));
    projectLevelShared = boolOr(mechanical["projectLevelShared"], false);
    singleGenerationEligible = boolOr(mechanical["singleGenerationEligible"], false);

    objectReference.fromJson(JsonFields::toObject(object["objectReference"]));
    sharedBottomObjectReference.fromJson(
        JsonFields::toObject(object["sharedBottomObjectReference"]));

    for (const QJsonValue element : JsonFields::toArray(object["importedLayers"])) {
        // An element that is not an object becomes an empty one, has no role and is dropped by the
        // test below.
        const QJsonObject layer = JsonFields::toObject(element);
        PCBImportedLayerInfo info;
        info.role = textOr(layer["role"]);
        info.objectReference.fromJson(JsonFields::toObject(layer["objectReference"]));
        // toJson writes layers of every role, so a new role must be added here too, or its layers
        // vanish on the next read.
        if (info.role == QLatin1String("basic") || info.role == QLatin1String("pad"))
            importedLayers.append(info);
    }

    const QJsonObject parser = JsonFields::toObject(object["parserState"]);
    // A record without a parser state reads as Unknown, which is enough to fail the machinable
    // test below.
    status = parseStatusFromString(textOr(parser["status"]));
    capabilityVersion = textOr(parser["capabilityVersion"]);
    reason = textOr(parser["reason"]);
    unsupportedConstructs = stringListFromJson(parser["unsupportedConstructs"]);
    usesRelativeCoordinates = boolOr(parser["usesRelativeCoordinates"], false);

    // All conditions must hold, so this runs after every group is read. A Ready copper layer on
    // Top with one unsupported construct is not machinable.
    const bool machinable =
        layerType != PCBLayerType::Unknown && layerType != PCBLayerType::Ignore &&
        executionSide != PCBExecutionSide::Unassigned && status == PCBParseStatus::Ready &&
        !usesRelativeCoordinates && unsupportedConstructs.isEmpty();
    if (!machinable) {
        // The flag is lowered here but not raised: a machinable source stored as switched off
        // stays off.
        machiningEnabled = false;
        // A stored reason is kept; the general text fills an empty one, even if machining was
        // already off.
        if (mappingReason.isEmpty())
            mappingReason = QString::fromLatin1(kUnvalidatedReason);
    }
}
