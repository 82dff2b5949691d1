/*
 * Keeps the state that operations share and carries it through copying, JSON and the marking of
 * outdated toolpaths. Copying and assignment go through copyPersistentFields; toJson and fromJson
 * cover a different set, which includes the generation state and its findings but leaves out
 * gcodeString and thumbnailImage. The cutter list owns its pointers, so assigning, loading,
 * clearing and destroying free the old cutters through deleteTools.
 */
#include "model/Paths.h"

#include "model/FaceSelectionJson.h"
#include "model/JsonFields.h"
#include "model/NewUuid.h"

#include <QJsonArray>

Paths::Paths() : id(newBracedUuid())
{
}

// Paths() runs first so that fields outside the copied set get their starting values; the fresh id
// it makes is then overwritten by the source's.
Paths::Paths(const Paths& other) : Paths()
{
    copyPersistentFields(other);
}

Paths::Paths(const Paths* other) : Paths()
{
    if (other)
        copyPersistentFields(*other);
}

Paths& Paths::operator=(const Paths& other)
{
    if (this != &other)
        copyPersistentFields(other);
    return *this;
}

Paths::~Paths()
{
    deleteTools();
}

// A new field is lost in copies unless it is listed here. On assignment the unlisted ones, such as
// pathState and partCollision, keep the target's values. Null cutters are skipped, so the copied
// list can be shorter than the source's.
void Paths::copyPersistentFields(const Paths& other)
{
    id = other.id;
    pathName = other.pathName;
    type = other.type;
    showState = other.showState;
    depth = other.depth;
    safePosition = other.safePosition;
    selectedMeshesUuid = other.selectedMeshesUuid;
    selectObjCount = other.selectObjCount;
    gcodeString = other.gcodeString;
    stepMeshFaceSelectionMap = other.stepMeshFaceSelectionMap;
    thumbnailImage = other.thumbnailImage;

    // Build the copies first: the source may hold one of our own cutters.
    QList<Tool*> copies;
    for (const Tool* tool : other.tools)
        if (tool)
            copies.append(new Tool(*tool));
    deleteTools();
    tools = copies;
}

// qDeleteAll frees the cutters but leaves their pointers in the list, so clear must follow. A
// cutter listed twice, or held by two operations, would be freed twice.
void Paths::deleteTools()
{
    qDeleteAll(tools);
    tools.clear();
}

void Paths::setPathState(const PathState& value)
{
    // Setting Stale here leaves staleReason as it was; makeStale sets the state and the reason
    // together.
    pathState = value;
    if (value != PathState::Stale)
        staleReason.clear();
}

bool Paths::makeStale(const QString& reason)
{
    // An operation that is already stale also stops here, so a second change does not replace the
    // first reason.
    if (pathState != PathState::Success)
        return false;
    pathState = PathState::Stale;
    staleReason = reason;
    return true;
}

void Paths::appendTool(Tool* tool)
{
    if (tool)
        tools.append(tool);
}

void Paths::clearTools()
{
    deleteTools();
}

// Cutters numbered 3 and 7 with an unnamed one between them give "[T3,7]"; repeated numbers are
// not merged. With only unnamed cutters the result is empty, not "[T]".
QString Paths::getToolNumberStr() const
{
    // A row left at "None" (no cutter) holds no number of the project's.
    QStringList numbers;
    for (const Tool* tool : tools)
        if (tool && !tool->getToolName().isEmpty())
            numbers.append(QString::number(tool->getToolNumber()));
    if (numbers.isEmpty())
        return QString();
    return "[T" + numbers.join(',') + "]";
}

QJsonObject Paths::toJson() const
{
    using JsonFields::utf8Text;
    QJsonObject object;
    object.insert(QStringLiteral("id"), utf8Text(id));
    object.insert(QStringLiteral("type"), static_cast<int>(type));
    object.insert(QStringLiteral("pathName"), pathName);
    object.insert(QStringLiteral("showstate"), showState);
    object.insert(QStringLiteral("depth"), depth.toJson());
    object.insert(QStringLiteral("safe"), safePosition.toJson());

    QJsonArray toolArray;
    for (const Tool* tool : tools)
        if (tool)
            toolArray.append(tool->toJson());
    object.insert(QStringLiteral("tools"), toolArray);

    object.insert(QStringLiteral("selectedmeshes"), JsonFields::fromUtf8List(selectedMeshesUuid));
    object.insert(QStringLiteral("nSelectObjCount"), selectObjCount);
    object.insert(QStringLiteral("emPathState"), static_cast<int>(pathState));
    if (!staleReason.isEmpty())
        object.insert(QStringLiteral("stale"), staleReason);
    if (!partCollision.isEmpty())
        object.insert(QStringLiteral("partCollision"), partCollision);
    if (copperJoined)
        object.insert(QStringLiteral("copperJoined"), true);
    if (!leftStanding.isEmpty())
        object.insert(QStringLiteral("leftStanding"), leftStanding);
    if (!verdictLeft.isEmpty())
        object.insert(QStringLiteral("verdictLeft"), verdictLeft);
    if (!verdictNote.isEmpty())
        object.insert(QStringLiteral("verdictNote"), verdictNote);
    object.insert(QStringLiteral("dPathAngle"), pathAngle);
    object.insert(QStringLiteral("processingTime"), estimatedProcessingTime);

    QJsonObject meshMap;
    // JSON keys are text, so result index 2 is stored as "2" and turned back into a number by
    // fromJson.
    for (const auto& [key, uuids] : mapGcodeMeshesUuid)
        meshMap[QString::number(key)] = JsonFields::fromUtf8List(uuids);
    object.insert(QStringLiteral("gcodemeshuuidmap"), meshMap);

    object.insert(QStringLiteral("stepmesh_face_selection_map"),
                  FaceSelectionJson::toJson(stepMeshFaceSelectionMap));
    return object;
}

// Missing keys give the readers' empty values, not the member initialisers, so an object without
// "dPathAngle" does not bring back the -1 of an unset angle. Fields that have no key, such as
// gcodeString and enableRestMachining, keep what they held.
void Paths::fromJson(QJsonObject object)
{
    using namespace JsonFields;
    id = toUtf8(object[QStringLiteral("id")]);
    type = static_cast<PathType>(toInt32(object[QStringLiteral("type")]));
    pathName = toText(object[QStringLiteral("pathName")]);
    showState = toBool(object[QStringLiteral("showstate")]);
    depth.fromJson(toObject(object[QStringLiteral("depth")]));
    safePosition.fromJson(toObject(object[QStringLiteral("safe")]));

    deleteTools();
    // Each array element makes a cutter, even one that is not an object, so the list keeps the
    // array's length and order.
    for (const QJsonValue element : toArray(object[QStringLiteral("tools")])) {
        auto* tool = new Tool;
        tool->fromJson(toObject(element));
        tools.append(tool);
    }

    selectedMeshesUuid = toUtf8List(object[QStringLiteral("selectedmeshes")]);
    selectObjCount = toInt32(object[QStringLiteral("nSelectObjCount")]);
    pathState = static_cast<PathState>(toInt32(object[QStringLiteral("emPathState")]));
    // A reason stored beside another state is dropped, which keeps the rule that only a stale
    // operation has one.
    staleReason =
        pathState == PathState::Stale ? toText(object[QStringLiteral("stale")]) : QString();
    // The basis belonged to the toolpath held before loading and says nothing about the loaded
    // one.
    basis.reset();
    partCollision = toText(object[QStringLiteral("partCollision")]);
    // The flag qualifies the finding, so it stays false without a text, the same rule as in
    // setPartCollision.
    copperJoined = !partCollision.isEmpty() && object[QStringLiteral("copperJoined")].toBool();
    leftStanding = toText(object[QStringLiteral("leftStanding")]);
    verdictLeft = toText(object[QStringLiteral("verdictLeft")]);
    verdictNote = toText(object[QStringLiteral("verdictNote")]);
    pathAngle = toDouble(object[QStringLiteral("dPathAngle")]);
    estimatedProcessingTime = toDouble(object[QStringLiteral("processingTime")]);

    GcodeMeshesUuidMap meshMap;
    const QJsonObject meshObject = toObject(object[QStringLiteral("gcodemeshuuidmap")]);
    for (auto it = meshObject.begin(); it != meshObject.end(); ++it) {
        if (!it.value().isArray())
            continue;
        bool ok = false;
        const int32_t key = it.key().toInt(&ok);
        // Key "4" gives index 4, while a key that is not a number, such as "abc", goes to index 0.
        // If several keys end at the same index, the last one visited stays.
        meshMap[ok ? key : 0] = toUtf8List(it.value());
    }
    mapGcodeMeshesUuid = meshMap;

    stepMeshFaceSelectionMap =
        FaceSelectionJson::fromJson(object[QStringLiteral("stepmesh_face_selection_map")]);
}
