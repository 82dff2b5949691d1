/*
 * Saves and loads a 3D thread step as JSON on top of the base item's keys. The reader also tidies
 * the optional told thread, so that a positive toldNominal after a load means a usable nominal and
 * pitch.
 */
#include "project/scheme/Thread3DSchemeItemInfo.h"

#include "model/JsonFields.h"

using namespace JsonFields;

QJsonObject Thread3DSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o.insert(QStringLiteral("bEnableDrilling"), bEnableDrilling);
    o.insert(QStringLiteral("bDrillMethod"), bDrillMethod);
    o.insert(QStringLiteral("sameDiameter"), sameDiameter);
    o.insert(QStringLiteral("sameDepth"), sameDepth);
    o.insert(QStringLiteral("cutterID"), cutterID);
    o.insert(QStringLiteral("drillID"), drillID);
    // Leaving the key out loses nothing: the reader turns a missing thread back into three zeros.
    if (toldNominal > 0.0)
        o.insert(QStringLiteral("toldThread"), QJsonObject{{QStringLiteral("nominal"), toldNominal},
                                                           {QStringLiteral("pitch"), toldPitch},
                                                           {QStringLiteral("pilot"), toldPilot}});
    o.insert(QStringLiteral("stepmesh_face_selection_map"),
             FaceSelectionJson::toJson(stepmesh_face_selection_map));
    return o;
}

void Thread3DSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    const QJsonValue enableDrilling = o[QStringLiteral("bEnableDrilling")];
    // Only a real boolean counts: a stored 0 or null gives true, where plain conversion would give
    // false.
    bEnableDrilling = enableDrilling.isBool() ? enableDrilling.toBool() : true;
    bDrillMethod = toBool(o[QStringLiteral("bDrillMethod")]);
    sameDiameter = toBool(o[QStringLiteral("sameDiameter")]);
    sameDepth = toBool(o[QStringLiteral("sameDepth")]);
    cutterID = toText(o[QStringLiteral("cutterID")]);
    drillID = toText(o[QStringLiteral("drillID")]);
    const QJsonObject told = o[QStringLiteral("toldThread")].toObject();
    toldNominal = toDouble(told[QStringLiteral("nominal")]);
    toldPitch = toDouble(told[QStringLiteral("pitch")]);
    toldPilot = toDouble(told[QStringLiteral("pilot")]);
    // Nominal and pitch count only as a pair: nominal 6 with pitch 0 clears all three. The negated
    // test also catches NaN.
    if (!(toldNominal > 0.0 && toldPitch > 0.0))
        toldNominal = toldPitch = toldPilot = 0.0;
    // The pilot may be missing on its own: 6, 1 and -2 load as 6, 1 and 0.
    if (!(toldPilot > 0.0))
        toldPilot = 0.0;
    stepmesh_face_selection_map =
        FaceSelectionJson::fromJson(o[QStringLiteral("stepmesh_face_selection_map")]);
}
