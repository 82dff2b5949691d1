#pragma once
// A cutter as operations, the cutter library and the job header use it.
// Lengths in mm, angles in degrees, feeds in mm/min, speed in rpm.

#include "model/ToolProperties.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <utility>

class Tool
{
public:
    // Defaults of a new cutter, with a fresh braced uuid as its id.
    Tool();
    Tool(const Tool& other) = default;
    explicit Tool(const Tool* other);
    Tool& operator=(const Tool& other) = default;

    // The same cutter: equal ids, whatever the other fields.
    bool operator==(const Tool& other) const { return id == other.id; }
    bool operator!=(const Tool& other) const { return !(*this == other); }

    // Cutter types: 0 ball nose, 1 flat end, 2 V-bit, 3 engraving, 4 bull
    // nose, 5 drill, 6 thread, 7 tapered ball nose.
    // The label of a cutter type, or an empty text for an unknown type.
    static QString typeLabel(int32_t toolType);

    QString getId() const { return id; }
    void setId(const QString& value) { id = value; }
    QString getg_ID() const { return gID; }
    void setg_ID(QString value) { gID = std::move(value); }
    QString getToolName() const { return toolName; }
    void setToolName(const QString& value) { toolName = value; }
    QString getGroupId() const { return groupId; }
    void setGroupId(const QString& value) { groupId = value; }
    int32_t getToolNumber() const { return toolNumber; }
    void setToolNumber(int32_t value) { toolNumber = value; }
    int32_t getToolType() const { return toolType; }
    void setToolType(int32_t value) { toolType = value; }
    double getStepOver() const { return stepOver; }
    void setStepOver(double value) { stepOver = value; }
    double getStepOverMM() const { return stepOverMM; }
    void setStepOverMM(double value) { stepOverMM = value; }
    int32_t getSpindleSpeed() const { return spindleSpeed; }
    void setSpindleSpeed(int32_t value) { spindleSpeed = value; }
    int32_t getFeedrate() const { return feedrate; }
    void setFeedrate(int32_t value) { feedrate = value; }
    int32_t getPlungeFeedrate() const { return plungeFeedrate; }
    void setPlungeFeedrate(int32_t value) { plungeFeedrate = value; }
    QString getMaterialPropertyId() const { return materialPropertyId; }
    void setMaterialPropertyId(const QString& value) { materialPropertyId = value; }
    QString getNote() const { return note; }
    void setNote(const QString& value) { note = value; }
    double getStepDown() const { return stepDown; }
    void setStepDown(double value) { stepDown = value; }
    double getDiameter() const { return diameter; }
    void setDiameter(double value) { diameter = value; }
    double getAngle() const { return angle; }
    void setAngle(double value) { angle = value; }
    double getTipDiameter() const { return tipDiameter; }
    void setTipDiameter(double value) { tipDiameter = value; }
    double getHalfAngle() const { return halfAngle; }
    void setHalfAngle(double value) { halfAngle = value; }
    double getCornerRadius() const { return cornerRadius; }
    void setCornerRadius(double value) { cornerRadius = value; }
    QString getMaterial() const { return material; }
    void setMaterial(const QString& value) { material = value; }
    int32_t getCoolant() const { return coolant; }
    void setCoolant(int32_t value) { coolant = value; }
    double getHandleDiameter() const { return handleDiameter; }
    void setHandleDiameter(double value) { handleDiameter = value; }
    double getStickoutLength() const { return stickoutLength; }
    void setStickoutLength(double value) { stickoutLength = value; }
    double getShoulderLength() const { return shoulderLength; }
    void setShoulderLength(double value) { shoulderLength = value; }
    double getFluteLength() const { return fluteLength; }
    void setFluteLength(double value) { fluteLength = value; }
    double getThreadAngle() const { return threadAngle; }
    void setThreadAngle(double value) { threadAngle = value; }
    int32_t getMetalDuty() const { return metalDuty; }
    void setMetalDuty(int32_t value) { metalDuty = value; }
    QByteArray getImage() const { return image; }
    void setImage(const QByteArray& value) { image = value; }
    QList<ToolProperties> getToolProperties() const { return toolProperties; }
    void setToolProperties(const QList<ToolProperties>& value) { toolProperties = value; }
    double getThreadSpecification() const { return threadSpecification; }
    void setThreadSpecification(double value) { threadSpecification = value; }
    double getPitch() const { return pitch; }
    void setPitch(double value) { pitch = value; }
    double getDrillDiameter() const { return drillDiameter; }
    void setDrillDiameter(double value) { drillDiameter = value; }

    // The 28 JSON fields; note, material, image and the per-material list
    // are neither written nor read.
    QJsonObject toJson() const;
    // Reads into this cutter. The thread and drill sizes are taken only when
    // present; the metal duty also from the older key "matelDuty".
    void fromJson(const QJsonObject& object);

private:
    QString id;
    QString gID;
    QString toolName;
    QString groupId;
    int32_t toolNumber = 1; // 0 or less: not numbered yet
    int32_t toolType = 1;
    double stepOver = 60.0; // percent of the diameter
    double stepOverMM = 0.0;
    int32_t spindleSpeed = 12000;
    int32_t feedrate = 500;
    int32_t plungeFeedrate = 200;
    QString materialPropertyId;
    QString note;
    double stepDown = 0.2;
    double diameter = 3.175;
    double angle = 60.0;
    double tipDiameter = 0.2;
    double halfAngle = 30.0;
    double cornerRadius = 1.0;
    QString material;
    int32_t coolant = 0; // 1 air cooling
    double handleDiameter = 3.175;
    double stickoutLength = 12.0;
    double shoulderLength = 12.0;
    double fluteLength = 5.0;
    double threadAngle = 60.0;
    int32_t metalDuty = 0;
    QByteArray image;
    QList<ToolProperties> toolProperties;
    double threadSpecification = 2.5;
    double pitch = 0.45;
    double drillDiameter = 2.05;
};

// Signals and item data carry a cutter by value.
Q_DECLARE_METATYPE(Tool)
