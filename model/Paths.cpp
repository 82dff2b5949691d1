#include "model/Paths.h"

#include "model/FaceSelectionJson.h"
#include "model/JsonFields.h"
#include "model/NewUuid.h"

#include <QJsonArray>

Paths::Paths() : id(newBracedUuid())
{
}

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

void Paths::deleteTools()
{
    qDeleteAll(tools);
    tools.clear();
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
    object["id"] = utf8Text(id);
    object["type"] = static_cast<int>(type);
    object["pathName"] = pathName;
    object["showstate"] = showState;
    object["depth"] = depth.toJson();
    object["safe"] = safePosition.toJson();

    QJsonArray toolArray;
    for (const Tool* tool : tools)
        if (tool)
            toolArray.append(tool->toJson());
    object["tools"] = toolArray;

    object["selectedmeshes"] = JsonFields::fromUtf8List(selectedMeshesUuid);
    object["nSelectObjCount"] = selectObjCount;
    object["emPathState"] = static_cast<int>(pathState);
    if (!partCollision.isEmpty())
        object["partCollision"] = partCollision;
    if (!leftStanding.isEmpty())
        object["leftStanding"] = leftStanding;
    object["dPathAngle"] = pathAngle;
    object["processingTime"] = estimatedProcessingTime;

    QJsonObject meshMap;
    for (const auto& [key, uuids] : mapGcodeMeshesUuid)
        meshMap[QString::number(key)] = JsonFields::fromUtf8List(uuids);
    object["gcodemeshuuidmap"] = meshMap;

    object["stepmesh_face_selection_map"] = FaceSelectionJson::toJson(stepMeshFaceSelectionMap);
    return object;
}

void Paths::fromJson(QJsonObject object)
{
    using namespace JsonFields;
    id = toUtf8(object["id"]);
    type = static_cast<PathType>(toInt32(object["type"]));
    pathName = toText(object["pathName"]);
    showState = toBool(object["showstate"]);
    depth.fromJson(toObject(object["depth"]));
    safePosition.fromJson(toObject(object["safe"]));

    deleteTools();
    for (const QJsonValue element : toArray(object["tools"])) {
        auto* tool = new Tool;
        tool->fromJson(toObject(element));
        tools.append(tool);
    }

    selectedMeshesUuid = toUtf8List(object["selectedmeshes"]);
    selectObjCount = toInt32(object["nSelectObjCount"]);
    pathState = static_cast<PathState>(toInt32(object["emPathState"]));
    partCollision = toText(object["partCollision"]);
    leftStanding = toText(object["leftStanding"]);
    pathAngle = toDouble(object["dPathAngle"]);
    estimatedProcessingTime = toDouble(object["processingTime"]);

    GcodeMeshesUuidMap meshMap;
    const QJsonObject meshObject = toObject(object["gcodemeshuuidmap"]);
    for (auto it = meshObject.begin(); it != meshObject.end(); ++it) {
        if (!it.value().isArray())
            continue;
        bool ok = false;
        const int32_t key = it.key().toInt(&ok);
        meshMap[ok ? key : 0] = toUtf8List(it.value());
    }
    mapGcodeMeshesUuid = meshMap;

    stepMeshFaceSelectionMap = FaceSelectionJson::fromJson(object["stepmesh_face_selection_map"]);
}
