#pragma once
// The size of the project's model and the cut depth it needs, mm.

#include <QJsonObject>

struct ModelInfo
{
    float modelLength = 0.0f;
    float modelWidth = 0.0f;
    float modelHeight = 0.0f;
    float requiredCutDepth = 0.0f;
    // On a four-axis job, the tallest wall a cutter's side meets: the
    // part's own relief about its axis, never more than requiredCutDepth.
    // The radial layers clear the bar round the part before they go deeper,
    // so a flute this long serves; requiredCutDepth stays what the
    // cutter's length below its holder must clear. Below 0: not measured
    // (three axes), the flute is asked the whole cut depth.
    float wallDepth = -1.0f;

    // The depth a cutter's flute must reach.
    float fluteDepth() const { return wallDepth >= 0.0f ? wallDepth : requiredCutDepth; }
    // Whether a cutter's length below its holder must clear requiredCutDepth
    // on its own (the flute being asked less).
    bool holderJudgedApart() const { return wallDepth >= 0.0f; }

    // Written widened to double; read back narrowed to float.
    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);
};
