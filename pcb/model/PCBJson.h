#pragma once
// The file texts of the PCB enumerations and the list conversions every PCB
// record reads and writes through. Texts compare exactly (case and blanks
// count); an unknown text reads as the neutral value 0.
//
// The member readers below apply model/JsonFields.h's rules (a value of
// another JSON type counts as missing) with a default of the caller's.

#include "pcb/model/PCBEnums.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

namespace PCBJson {

QString toString(PCBBoardMode value);
QString toString(PCBSourceSide value);
QString toString(PCBExecutionSide value);
QString toString(PCBLayerType value);
QString toString(PCBDrillFeatureType value);
QString toString(PCBClassificationSource value);
QString toString(PCBReferenceState value);
QString toString(PCBTransformState value);
QString toString(PCBParseStatus value);
QString toString(PCBAlignmentState value);
QString toString(PCBOutlineFallbackMode value);

PCBBoardMode boardModeFromString(const QString& text);
PCBSourceSide sourceSideFromString(const QString& text);
PCBExecutionSide executionSideFromString(const QString& text);
PCBLayerType layerTypeFromString(const QString& text);
PCBDrillFeatureType drillFeatureTypeFromString(const QString& text);
PCBClassificationSource classificationSourceFromString(const QString& text);
PCBReferenceState referenceStateFromString(const QString& text);
PCBTransformState transformStateFromString(const QString& text);
PCBParseStatus parseStatusFromString(const QString& text);
PCBAlignmentState alignmentStateFromString(const QString& text);
PCBOutlineFallbackMode outlineFallbackModeFromString(const QString& text);

// One JSON string per element, in order.
QJsonArray stringListToJson(const QStringList& list);
// The string elements of an array, in order; other elements are skipped,
// and a value that is not an array gives an empty list.
QStringList stringListFromJson(const QJsonValue& value);
QJsonArray numberListToJson(const QList<double>& list);
// As stringListFromJson, keeping the numbers.
QList<double> numberListFromJson(const QJsonValue& value);

// An integral JSON number in the 32-bit range, else `fallback`.
int intOr(const QJsonValue& value, int fallback);
// A JSON number, else `fallback`.
double numberOr(const QJsonValue& value, double fallback);
// A JSON bool, else `fallback`.
bool boolOr(const QJsonValue& value, bool fallback);
// A JSON string, else `fallback`.
QString textOr(const QJsonValue& value, const QString& fallback = QString());

} // namespace PCBJson
