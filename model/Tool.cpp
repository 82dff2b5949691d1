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
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("gID"), gID);
    o.insert(QStringLiteral("toolName"), toolName);
    o.insert(QStringLiteral("strGroupID"), groupId);
    o.insert(QStringLiteral("toolNumber"), toolNumber);
    o.insert(QStringLiteral("toolType"), toolType);
    o.insert(QStringLiteral("stepOver"), stepOver);
    o.insert(QStringLiteral("stepOverMM"), stepOverMM);
    o.insert(QStringLiteral("spindleSpeed"), spindleSpeed);
    o.insert(QStringLiteral("feedrate"), feedrate);
    o.insert(QStringLiteral("plungeFeedrate"), plungeFeedrate);
    o.insert(QStringLiteral("materialPropertyId"), materialPropertyId);
    o.insert(QStringLiteral("stepDown"), stepDown);
    o.insert(QStringLiteral("diameter"), diameter);
    o.insert(QStringLiteral("angle"), angle);
    o.insert(QStringLiteral("tipDiameter"), tipDiameter);
    o.insert(QStringLiteral("halfAngle"), halfAngle);
    o.insert(QStringLiteral("cornerRadius"), cornerRadius);
    o.insert(QStringLiteral("coolant"), coolant);
    o.insert(QStringLiteral("handleDiameter"), handleDiameter);
    o.insert(QStringLiteral("stickoutLength"), stickoutLength);
    o.insert(QStringLiteral("shoulderLength"), shoulderLength);
    o.insert(QStringLiteral("fluteLength"), fluteLength);
    o.insert(QStringLiteral("threadAngle"), threadAngle);
    o.insert(QStringLiteral("metalDuty"), metalDuty);
    o.insert(QStringLiteral("threadSpecification"), threadSpecification);
    o.insert(QStringLiteral("pitch"), pitch);
    o.insert(QStringLiteral("drillDiameter"), drillDiameter);
    return o;
}

void Tool::fromJson(const QJsonObject& o)
{
    using namespace JsonFields;
    id = toText(o[QStringLiteral("id")]);
    gID = toText(o[QStringLiteral("gID")]);
    toolName = toText(o[QStringLiteral("toolName")]);
    groupId = toText(o[QStringLiteral("strGroupID")]);
    toolNumber = toInt32(o[QStringLiteral("toolNumber")]);
    toolType = toInt32(o[QStringLiteral("toolType")]);
    stepOver = toDouble(o[QStringLiteral("stepOver")]);
    stepOverMM = toDouble(o[QStringLiteral("stepOverMM")]);
    spindleSpeed = toInt32(o[QStringLiteral("spindleSpeed")]);
    feedrate = toInt32(o[QStringLiteral("feedrate")]);
    plungeFeedrate = toInt32(o[QStringLiteral("plungeFeedrate")]);
    materialPropertyId = toText(o[QStringLiteral("materialPropertyId")]);
    stepDown = toDouble(o[QStringLiteral("stepDown")]);
    diameter = toDouble(o[QStringLiteral("diameter")]);
    angle = toDouble(o[QStringLiteral("angle")]);
    tipDiameter = toDouble(o[QStringLiteral("tipDiameter")]);
    halfAngle = toDouble(o[QStringLiteral("halfAngle")]);
    cornerRadius = toDouble(o[QStringLiteral("cornerRadius")]);
    coolant = toInt32(o[QStringLiteral("coolant")]);
    handleDiameter = toDouble(o[QStringLiteral("handleDiameter")]);
    stickoutLength = toDouble(o[QStringLiteral("stickoutLength")]);
    shoulderLength = toDouble(o[QStringLiteral("shoulderLength")]);
    fluteLength = toDouble(o[QStringLiteral("fluteLength")]);
    threadAngle = toDouble(o[QStringLiteral("threadAngle")]);

    if (o.contains("matelDuty"))
        metalDuty = toInt32(o[QStringLiteral("matelDuty")]);
    if (o.contains("metalDuty"))
        metalDuty = toInt32(o[QStringLiteral("metalDuty")]);

    if (o.contains("threadSpecification"))
        threadSpecification = toDouble(o[QStringLiteral("threadSpecification")]);
    if (o.contains("pitch"))
        pitch = toDouble(o[QStringLiteral("pitch")]);
    if (o.contains("drillDiameter"))
        drillDiameter = toDouble(o[QStringLiteral("drillDiameter")]);
}
