#pragma once
// The size of the project's model and the cut depth it needs, mm.

#include <QJsonObject>

struct ModelInfo
{
    float modelLength = 0.0f;
    float modelWidth = 0.0f;
    float modelHeight = 0.0f;
    float requiredCutDepth = 0.0f;

    // Written widened to double; read back narrowed to float.
    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);
};
