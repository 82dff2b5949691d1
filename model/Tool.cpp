#include "model/Tool.h"

#include "model/JsonFields.h"
#include "model/NewUuid.h"
#include "model/ToolType.h"

Tool::Tool() : id(newRandomUuid().toString())
{
}

Tool::Tool(const Tool* other) : Tool(other ? *other : Tool())
{
}

QString Tool::typeLabel(int32_t type)
{
    switch (toolTypeOf(type)) {
    case ToolType::BallNose:
        return QStringLiteral("Ball Nose");
    case ToolType::FlatEnd:
        return QStringLiteral("Flat End");
    case ToolType::VBit:
        return QStringLiteral("V-Bit");
    case ToolType::Engraving:
        return QStringLiteral("Engraving");
    case ToolType::BullNose:
        return QStringLiteral("Bull Nose");
    case ToolType::Drill:
        return QStringLiteral("Drill");
    case ToolType::Thread:
        return QStringLiteral("Thread");
    case ToolType::TaperedBallNose:
        return QStringLiteral("Tapered Ball Nose");
    default:
        return QString();
    }
}

QJsonObject Tool::toJson() const
{
    QJsonObject o;
    o["id"] = id;
    o["gID"] = gID;
    o["toolName"] = toolName;
    o["strGroupID"] = groupId;
    o["toolNumber"] = toolNumber;
    o["toolType"] = toolType;
    o["stepOver"] = stepOver;
    o["stepOverMM"] = stepOverMM;
    o["spindleSpeed"] = spindleSpeed;
    o["feedrate"] = feedrate;
    o["plungeFeedrate"] = plungeFeedrate;
    o["materialPropertyId"] = materialPropertyId;
    o["stepDown"] = stepDown;
    o["diameter"] = diameter;
    o["angle"] = angle;
    o["tipDiameter"] = tipDiameter;
    o["halfAngle"] = halfAngle;
    o["cornerRadius"] = cornerRadius;
    o["coolant"] = coolant;
    o["handleDiameter"] = handleDiameter;
    o["stickoutLength"] = stickoutLength;
    o["shoulderLength"] = shoulderLength;
    o["fluteLength"] = fluteLength;
    o["threadAngle"] = threadAngle;
    o["metalDuty"] = metalDuty;
    o["threadSpecification"] = threadSpecification;
    o["pitch"] = pitch;
    o["drillDiameter"] = drillDiameter;
    return o;
}

void Tool::fromJson(const QJsonObject& o)
{
    using namespace JsonFields;
    id = toText(o["id"]);
    gID = toText(o["gID"]);
    toolName = toText(o["toolName"]);
    groupId = toText(o["strGroupID"]);
    toolNumber = toInt32(o["toolNumber"]);
    toolType = toInt32(o["toolType"]);
    stepOver = toDouble(o["stepOver"]);
    stepOverMM = toDouble(o["stepOverMM"]);
    spindleSpeed = toInt32(o["spindleSpeed"]);
    feedrate = toInt32(o["feedrate"]);
    plungeFeedrate = toInt32(o["plungeFeedrate"]);
    materialPropertyId = toText(o["materialPropertyId"]);
    stepDown = toDouble(o["stepDown"]);
    diameter = toDouble(o["diameter"]);
    angle = toDouble(o["angle"]);
    tipDiameter = toDouble(o["tipDiameter"]);
    halfAngle = toDouble(o["halfAngle"]);
    cornerRadius = toDouble(o["cornerRadius"]);
    coolant = toInt32(o["coolant"]);
    handleDiameter = toDouble(o["handleDiameter"]);
    stickoutLength = toDouble(o["stickoutLength"]);
    shoulderLength = toDouble(o["shoulderLength"]);
    fluteLength = toDouble(o["fluteLength"]);
    threadAngle = toDouble(o["threadAngle"]);

    if (o.contains("matelDuty"))
        metalDuty = toInt32(o["matelDuty"]);
    if (o.contains("metalDuty"))
        metalDuty = toInt32(o["metalDuty"]);

    if (o.contains("threadSpecification"))
        threadSpecification = toDouble(o["threadSpecification"]);
    if (o.contains("pitch"))
        pitch = toDouble(o["pitch"]);
    if (o.contains("drillDiameter"))
        drillDiameter = toDouble(o["drillDiameter"]);
}
