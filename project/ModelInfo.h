#pragma once
// The size of the project's model and the cut depth it needs, mm.

#include <QJsonObject>

#include <algorithm>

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
    // On a three-axis job, how deep below the stock's top the models' lowest
    // point seen from above lies: a relief drops its cutters onto the
    // models from above, so it cuts no deeper (a plate's top round the caps
    // standing on it, not the plate's foot, which its outside contour
    // reaches). Below 0: not measured, the relief is asked the whole cut
    // depth.
    float reliefDepth = -1.0f;

    // The depth a cutter's flute must reach.
    float fluteDepth() const { return wallDepth >= 0.0f ? wallDepth : requiredCutDepth; }
    // Whether a cutter's length below its holder must clear requiredCutDepth
    // on its own (the flute being asked less).
    bool holderJudgedApart() const { return wallDepth >= 0.0f; }
    // The depth a relief's flutes must reach, never more than the cut depth.
    float reliefCutDepth() const
    {
        return reliefDepth >= 0.0f ? std::min(reliefDepth, requiredCutDepth) : requiredCutDepth;
    }

    // Written widened to double; read back narrowed to float.
    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);
};
