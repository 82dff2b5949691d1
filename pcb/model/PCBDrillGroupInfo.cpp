/*
 * Reads and writes drill groups as JSON, accepting two forms: a "features" list in which each hole
 * has its own size, and an older one with shared diameters and plain references. Reading keeps
 * only valid features, turns the older form into features where one diameter serves all, and then
 * switches machining off for a group that cannot be drilled. That check has to come last, as it
 * depends on the features and fields read before it.
 */
#include "pcb/model/PCBDrillGroupInfo.h"

#include "pcb/model/PCBJson.h"

#include "model/JsonFields.h"

#include <QJsonArray>

#include <cmath>

// The finite check is needed beside the sign check, because infinity is also greater than 0.
bool PCBDrillFeatureInfo::isValid() const
{
    return featureType != PCBDrillFeatureType::Unknown && std::isfinite(featureSizeMm) &&
           featureSizeMm > 0.0 && objectReference.hasReference();
}

QJsonObject PCBDrillFeatureInfo::toJson() const
{
    QJsonObject o;
    o["featureType"] = PCBJson::toString(featureType);
    o["featureSizeMm"] = featureSizeMm;
    o["objectReference"] = objectReference.toJson();
    return o;
}

void PCBDrillFeatureInfo::fromJson(const QJsonObject& object)
{
    featureType = PCBJson::drillFeatureTypeFromString(PCBJson::textOr(object["featureType"]));
    // The fallback of -1 fails isValid, so the group drops an entry without a usable size.
    featureSizeMm = PCBJson::numberOr(object["featureSizeMm"], -1.0);
    // Without an object here the reference keeps its earlier value, which in a fresh feature is
    // the default one.
    const QJsonValue reference = object["objectReference"];
    if (reference.isObject())
        objectReference.fromJson(reference.toObject());
}

QJsonObject PCBDrillGroupInfo::toJson() const
{
    QJsonObject o;
    o["groupId"] = groupId;
    o["taskId"] = taskId;
    o["groupKey"] = groupKey;
    o["executionSide"] = PCBJson::toString(executionSide);
    o["machiningEnabled"] = machiningEnabled;
    o["nominalToolDiameterMm"] = nominalToolDiameterMm;
    o["roundedSmallHoleGroup"] = roundedSmallHoleGroup;
    QJsonArray featureArray;
    for (const PCBDrillFeatureInfo& feature : features)
        featureArray.append(feature.toJson());
    o["features"] = featureArray;
    o["featureType"] = PCBJson::toString(featureType);
    o["holeDiametersMm"] = PCBJson::numberListToJson(holeDiametersMm);
    QJsonArray references;
    for (const PCBObjectReference& reference : holeReferences)
        references.append(reference.toJson());
    o["holeReferences"] = references;
    o["toolId"] = toolId;
    return o;
}

void PCBDrillGroupInfo::fromJson(const QJsonObject& object)
{
    using namespace PCBJson;
    groupId = textOr(object["groupId"]);
    taskId = textOr(object["taskId"]);
    groupKey = textOr(object["groupKey"]);
    toolId = textOr(object["toolId"]);
    executionSide = executionSideFromString(textOr(object["executionSide"]));
    machiningEnabled = boolOr(object["machiningEnabled"], false);
    roundedSmallHoleGroup = boolOr(object["roundedSmallHoleGroup"], false);
    nominalToolDiameterMm = numberOr(object["nominalToolDiameterMm"], -1.0);

    features.clear();
    for (const QJsonValue element : JsonFields::toArray(object["features"])) {
        if (!element.isObject())
            continue;
        PCBDrillFeatureInfo feature;
        feature.fromJson(element.toObject());
        if (feature.isValid())
            features.append(feature);
    }
    // A group without a stored type counts as round holes, and the older form below copies this
    // type into its features.
    featureType =
        drillFeatureTypeFromString(textOr(object["featureType"], QStringLiteral("RoundHole")));
    holeDiametersMm = numberListFromJson(object["holeDiametersMm"]);
    holeReferences.clear();
    for (const QJsonValue element : JsonFields::toArray(object["holeReferences"])) {
        if (!element.isObject())
            continue;
        PCBObjectReference reference;
        reference.fromJson(element.toObject());
        holeReferences.append(reference);
    }

    // The older form names one diameter for all its holes; with none or
    // several there is no telling which hole has which.
    if (features.isEmpty() && holeDiametersMm.size() == 1) {
        // Also reached when every entry in "features" was dropped. With the diameter list [0.8]
        // and three references, three features of 0.8 mm result, less those that fail isValid.
        for (const PCBObjectReference& reference : holeReferences) {
            PCBDrillFeatureInfo feature;
            feature.featureType = featureType;
            feature.featureSizeMm = holeDiametersMm.first();
            feature.objectReference = reference;
            if (feature.isValid())
                features.append(feature);
        }
    }

    // Reading can only switch machining off: a stored true survives only with an assigned side, a
    // finite positive tool diameter and at least one feature. The -1 fallback for the diameter
    // fails this test.
    const bool machinable = executionSide != PCBExecutionSide::Unassigned &&
                            std::isfinite(nominalToolDiameterMm) && nominalToolDiameterMm > 0.0 &&
                            !features.isEmpty();
    if (!machinable)
        machiningEnabled = false;
}
