/*
 * Saves and loads a 2D thread step as JSON on top of the base item's keys. The thread cutter and
 * the pilot-hole cutter are embedded as whole nested objects, so the step does not refer to them
 * by id.
 */
#include "project/scheme/Thread2DSchemeItemInfo.h"

#include "model/JsonFields.h"
#include "project/scheme/SchemeItemKeys.h"

using namespace JsonFields;

QJsonObject Thread2DSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o.insert(QStringLiteral("startDepth"), startDepth);
    o.insert(QStringLiteral("endDepth"), endDepth);
    o.insert(QStringLiteral("inSide"), inSide);
    o.insert(QStringLiteral("toolSelected"), toolSelected.toJson());
    o.insert(QStringLiteral("isSetUpToolPath"), isSetUpToolPath);
    o.insert(QStringLiteral("openingMethod"), openingMethod);
    // Written whether or not isSetUpToolPath is set, so the chosen pilot-hole cutter is kept while
    // that toolpath is off.
    o.insert(QStringLiteral("toolSelectedDrill"), toolSelectedDrill.toJson());
    o.insert(QStringLiteral("sameDiameter"), sameDiameter);
    o.insert(QStringLiteral("minDiameter"), minDiameter);
    o.insert(QStringLiteral("minCornerRadius"), static_cast<double>(minCornerRadius));
    o.insert(QStringLiteral("minLineSpacing"), static_cast<double>(minLineSpacing));
    return o;
}

void Thread2DSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    startDepth = toDouble(o[QStringLiteral("startDepth")]);
    // Assigned even when the key is absent, so the 3.0 of a new step is no fallback here.
    endDepth = toDouble(o[QStringLiteral("endDepth")]);
    inSide = toBool(o[QStringLiteral("inSide")]);
    toolSelected.fromJson(toObject(o[QStringLiteral("toolSelected")]));
    isSetUpToolPath = toBool(o[QStringLiteral("isSetUpToolPath")]);
    openingMethod = toBool(o[QStringLiteral("openingMethod")]);
    toolSelectedDrill.fromJson(toObject(o[QStringLiteral("toolSelectedDrill")]));
    sameDiameter = toBool(o[QStringLiteral("sameDiameter")]);
    minDiameter = toDouble(o[QStringLiteral("minDiameter")]);
    // These two keep -1 for a missing key, where 0 would look like a measured value.
    minCornerRadius = SchemeItemKeys::floatOr(o, "minCornerRadius", -1.0f);
    minLineSpacing = SchemeItemKeys::floatOr(o, "minLineSpacing", -1.0f);
}
