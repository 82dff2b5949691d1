#pragma once
// A stored 4x4 placement transform: sixteen numbers of a glm matrix in
// column-major order (element of column c, row r at 4c + r) with a format
// tag and a state. Reading accepts only what it can prove; anything else
// reads as Invalid with the identity.

#include "pcb/model/PCBEnums.h"

#include <QJsonObject>
#include <QList>
#include <QString>

class PCBTransformInfo
{
public:
    static QList<double> identityMatrix();

    void reset() { *this = PCBTransformInfo(); }
    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);

    int conventionVersion = 1;
    QString strFormat = QStringLiteral("glm_mat4_column_major_v1");
    PCBTransformState state = PCBTransformState::Unconfigured;
    QList<double> matrix = identityMatrix();

    bool operator==(const PCBTransformInfo& other) const
    {
        return conventionVersion == other.conventionVersion && strFormat == other.strFormat &&
               state == other.state && matrix == other.matrix;
    }
};
