/*
 * Stores a placement matrix with its format tag and state as JSON and reads it back under strict
 * checks. Reading first resets the object and takes over the stored values only once all of them
 * have passed, so a half-read transform can't arise. An empty object leaves the defaults and stays
 * Unconfigured, while one that fails a check ends as Invalid with the identity.
 */
#include "pcb/model/PCBTransformInfo.h"

#include "pcb/model/PCBJson.h"

#include <cmath>

namespace {

const char* const kFormat = "glm_mat4_column_major_v1";
// A matrix stored as Unconfigured or Identity must be the identity within
// this distance, element by element.
constexpr double kIdentityTolerance = 1e-12;

bool isKnownStateText(const QString& text)
{
    for (const char* known : {"Unconfigured", "Identity", "Configured", "Invalid"})
        if (text == QLatin1String(known))
            return true;
    return false;
}

} // namespace

QList<double> PCBTransformInfo::identityMatrix()
{
    QList<double> identity;
    // Indices 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, in row or column order alike.
    for (int i = 0; i < 16; ++i)
        identity.append(i % 5 == 0 ? 1.0 : 0.0);
    return identity;
}

QJsonObject PCBTransformInfo::toJson() const
{
    QJsonObject o;
    o["conventionVersion"] = conventionVersion;
    o["format"] = strFormat;
    o["state"] = PCBJson::toString(state);
    o["matrix"] = PCBJson::numberListToJson(matrix);
    return o;
}

void PCBTransformInfo::fromJson(const QJsonObject& object)
{
    reset();
    if (object.isEmpty())
        return;
    const int version = PCBJson::intOr(object["conventionVersion"], 0);
    const QString format = PCBJson::textOr(object["format"]);
    const QString stateText = PCBJson::textOr(object["state"]);
    const QList<double> numbers = PCBJson::numberListFromJson(object["matrix"]);

    // The state is checked by its text, before the parsed value is put to use.
    bool accepted = version == 1 && format == QLatin1String(kFormat) && numbers.size() == 16 &&
                    isKnownStateText(stateText);
    const PCBTransformState stored = PCBJson::transformStateFromString(stateText);
    if (accepted) {
        const QList<double> identity = identityMatrix();
        // Configured and Invalid may carry any finite matrix; the other two states must match the
        // identity within the tolerance.
        const bool free =
            stored == PCBTransformState::Configured || stored == PCBTransformState::Invalid;
        for (int i = 0; i < 16 && accepted; ++i)
            accepted = std::isfinite(numbers[i]) &&
                       (free || std::fabs(numbers[i] - identity[i]) <= kIdentityTolerance);
    }
    if (!accepted) {
        state = PCBTransformState::Invalid;
        return;
    }
    conventionVersion = 1;
    strFormat = format;
    matrix = numbers;
    state = stored;
}
