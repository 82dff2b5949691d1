#pragma once
// One entry of per-material cutting data of a cutter.

#include <QDataStream>
#include <QString>

#include <cstdint>

struct ToolProperties
{
    QString propertiesId;
    QString materialId;
    QString materialSubcategoryName;
    int32_t spindleSpeed = 0;
    int32_t feedRate = 0;
    int32_t plungeFeedRate = 0;
    double stepOverPercent = 0.0; // copied into Tool::stepOver
    double stepOver = 0.0;        // millimetres, copied into Tool::stepOverMM
    double stepDown = 0.0;
    int32_t coolant = 0;
    bool deleted = false; // removed in the cutter editor, dropped on save
    QString lastUpdateDate;
};

// The fields in declaration order, in the stream's byte order and precision
// (the form used inside the cutter-library exchange file).
QDataStream& operator<<(QDataStream& stream, const ToolProperties& properties);
QDataStream& operator>>(QDataStream& stream, ToolProperties& properties);
