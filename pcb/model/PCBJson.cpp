/*
 * Turns enumeration values, lists and single JSON members into their file form and back. The two
 * directions of an enumeration share one text table, and textOf and valueOf do the work for all of
 * them. Records nest the readers: textOr first turns a missing or mistyped member into an empty
 * text, which matches no table entry and so becomes value 0. No function here reports an error;
 * input that cannot be used gives the fallback or is left out of the list.
 */
#include "pcb/model/PCBJson.h"

#include "model/JsonFields.h"

#include <array>
#include <cstddef>

namespace {

// Texts of values 0, 1, ...: value 0 is also the text of anything unlisted.
template <typename Enum, std::size_t N>
QString textOf(Enum value, const std::array<const char*, N>& texts)
{
    // The upper bound is the size of the table passed in, so each enumeration is checked against
    // its own texts: a PCBExecutionSide of 2 gives "Bottom", while 3 or -1 gives "Unassigned"
    // instead of reading outside the array.
    const auto index = static_cast<int32_t>(value);
    if (index < 1 || static_cast<std::size_t>(index) >= N)
        return QString::fromLatin1(texts[0]);
    return QString::fromLatin1(texts[static_cast<std::size_t>(index)]);
}

// Compared from value 1 on: the neutral text reads as 0 by the fallback.
template <typename Enum, std::size_t N>
Enum valueOf(const QString& text, const std::array<const char*, N>& texts)
{
    // As a PCBLayerType, "Drill" is found at i = 4 and returns Drill; "drill" matches nothing and
    // leaves the loop as Unknown.
    for (std::size_t i = 1; i < N; ++i)
        if (text == QLatin1String(texts[i]))
            return static_cast<Enum>(static_cast<int32_t>(i));
    return static_cast<Enum>(0);
}

// In this table and those below, a text's position is its enumerator's value, so the order must
// follow PCBEnums.h. Swapping two texts changes what existing files mean, and renaming one makes
// files with the old text read as value 0. A new enumerator needs its text at the matching
// position and a larger array size; without them it is written as the neutral text and lost on the
// next read.
constexpr std::array<const char*, 4> kBoardModes{"Unknown", "SingleTop", "SingleBottom",
                                                 "DoubleSided"};
constexpr std::array<const char*, 4> kSourceSides{"Unknown", "Top", "Bottom", "SharedMechanical"};
constexpr std::array<const char*, 3> kExecutionSides{"Unassigned", "Top", "Bottom"};
constexpr std::array<const char*, 8> kLayerTypes{
    "Unknown", "Copper", "Soldermask", "Silkscreen", "Drill", "Solderpaste", "Outline", "Ignore"};
constexpr std::array<const char*, 3> kDrillFeatureTypes{"Unknown", "RoundHole", "Slot"};
constexpr std::array<const char*, 5> kClassificationSources{"Unknown", "GerberX2", "GerberJob",
                                                            "FileName", "User"};
constexpr std::array<const char*, 5> kReferenceStates{"Missing", "Unresolved", "Valid", "Invalid",
                                                      "NeedsRemap"};
constexpr std::array<const char*, 4> kTransformStates{"Unconfigured", "Identity", "Configured",
                                                      "Invalid"};
constexpr std::array<const char*, 5> kParseStatuses{"Unknown", "Ready", "Unsupported", "Error",
                                                    "Empty"};
constexpr std::array<const char*, 5> kAlignmentStates{
    "NotChecked", "Aligned", "NeedsManualCorrection", "Confirmed", "Failed"};
constexpr std::array<const char*, 3> kFallbackModes{"Disabled", "SingleLine", "DoubleLine"};

} // namespace

namespace PCBJson {

QString toString(PCBBoardMode value)
{
    return textOf(value, kBoardModes);
}
QString toString(PCBSourceSide value)
{
    return textOf(value, kSourceSides);
}
QString toString(PCBExecutionSide value)
{
    return textOf(value, kExecutionSides);
}
QString toString(PCBLayerType value)
{
    return textOf(value, kLayerTypes);
}
QString toString(PCBDrillFeatureType value)
{
    return textOf(value, kDrillFeatureTypes);
}
QString toString(PCBClassificationSource value)
{
    return textOf(value, kClassificationSources);
}
QString toString(PCBReferenceState value)
{
    return textOf(value, kReferenceStates);
}
QString toString(PCBTransformState value)
{
    return textOf(value, kTransformStates);
}
QString toString(PCBParseStatus value)
{
    return textOf(value, kParseStatuses);
}
QString toString(PCBAlignmentState value)
{
    return textOf(value, kAlignmentStates);
}
QString toString(PCBOutlineFallbackMode value)
{
    return textOf(value, kFallbackModes);
}

PCBBoardMode boardModeFromString(const QString& text)
{
    return valueOf<PCBBoardMode>(text, kBoardModes);
}
PCBSourceSide sourceSideFromString(const QString& text)
{
    return valueOf<PCBSourceSide>(text, kSourceSides);
}
PCBExecutionSide executionSideFromString(const QString& text)
{
    return valueOf<PCBExecutionSide>(text, kExecutionSides);
}
PCBLayerType layerTypeFromString(const QString& text)
{
    return valueOf<PCBLayerType>(text, kLayerTypes);
}
PCBDrillFeatureType drillFeatureTypeFromString(const QString& text)
{
    return valueOf<PCBDrillFeatureType>(text, kDrillFeatureTypes);
}
PCBClassificationSource classificationSourceFromString(const QString& text)
{
    return valueOf<PCBClassificationSource>(text, kClassificationSources);
}
PCBReferenceState referenceStateFromString(const QString& text)
{
    return valueOf<PCBReferenceState>(text, kReferenceStates);
}
PCBTransformState transformStateFromString(const QString& text)
{
    return valueOf<PCBTransformState>(text, kTransformStates);
}
PCBParseStatus parseStatusFromString(const QString& text)
{
    return valueOf<PCBParseStatus>(text, kParseStatuses);
}
PCBAlignmentState alignmentStateFromString(const QString& text)
{
    return valueOf<PCBAlignmentState>(text, kAlignmentStates);
}
PCBOutlineFallbackMode outlineFallbackModeFromString(const QString& text)
{
    return valueOf<PCBOutlineFallbackMode>(text, kFallbackModes);
}

QJsonArray stringListToJson(const QStringList& list)
{
    QJsonArray array;
    for (const QString& text : list)
        array.append(text);
    return array;
}

QStringList stringListFromJson(const QJsonValue& value)
{
    QStringList list;
    // Skipped elements leave no gap: ["a", 3, "b"] gives two entries, with "b" at index 1 instead
    // of 2.
    for (const QJsonValue element : JsonFields::toArray(value))
        if (element.isString())
            list.append(element.toString());
    return list;
}

QJsonArray numberListToJson(const QList<double>& list)
{
    QJsonArray array;
    for (double number : list)
        array.append(number);
    return array;
}

QList<double> numberListFromJson(const QJsonValue& value)
{
    QList<double> list;
    for (const QJsonValue element : JsonFields::toArray(value))
        if (element.isDouble())
            list.append(element.toDouble());
    return list;
}

int intOr(const QJsonValue& value, int fallback)
{
    // toInt32 answers 0 for anything unusable, so a 0 is checked against
    // the value itself.
    const int32_t number = JsonFields::toInt32(value);
    if (number != 0)
        return number;
    // The number is 0 here, either stored or as the sign of unusable input. With a fallback of -1,
    // a stored 0 gives 0, while 0.5 or a missing member gives -1.
    return value.isDouble() && value.toDouble() == 0.0 ? 0 : fallback;
}

double numberOr(const QJsonValue& value, double fallback)
{
    // The range is not checked, so a record that needs a positive number tests it afterwards, as
    // PCBRegistrationPinState does with its diameter.
    return value.isDouble() ? value.toDouble() : fallback;
}

bool boolOr(const QJsonValue& value, bool fallback)
{
    return value.isBool() ? value.toBool() : fallback;
}

QString textOr(const QJsonValue& value, const QString& fallback)
{
    // An empty stored string is still a string and is returned as it is; the fallback does not
    // replace blank text.
    return value.isString() ? value.toString() : fallback;
}

} // namespace PCBJson
