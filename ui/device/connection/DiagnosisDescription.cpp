/*
 * Turns the JSON page description into sections of typed elements, and tells for an element
 * whether it fits a machine model and whether a status report disables it. readSections collects
 * the sections first, then passes each element through readItem, which splits its references with
 * parseReference. Missing or wrongly typed fields fall back to defaults instead of stopping the
 * read. Titles and descriptions are translated during the read, so they keep that moment's
 * language until the description is read again.
 */
#include "ui/device/connection/DiagnosisDescription.h"

#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/LanguageManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtDebug>

namespace diagnosis_description {

namespace {

QString stringOf(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// Only a JSON number counts: a "max_value" written as the string "50" yields the fallback.
double numberOf(const QJsonObject& object, const char* key, double fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? value.toDouble() : fallback;
}

QJsonArray arrayOf(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isArray() ? value.toArray() : QJsonArray();
}

QString translated(const QString& text)
{
    return LanguageManager::instance().translate(text);
}

} // namespace

Reference parseReference(const QString& text)
{
    Reference reference;
    if (!text.contains(QLatin1Char(':')))
        return reference;
    // The text holds a colon, so the split yields at least two parts and at(1) exists: "fan:3"
    // gives key fan and index 3.
    const QStringList parts = text.split(QLatin1Char(':'));
    reference.key = parts.at(0);
    bool isNumber = false;
    const int index = parts.at(1).toInt(&isNumber, 10);
    reference.index = isNumber ? index : 0;
    return reference;
}

JsonItemConfig readItem(const QJsonObject& element)
{
    JsonItemConfig item;
    item.id = stringOf(element, "id");
    item.type = stringOf(element, "type");
    item.title = translated(item.id);
    item.description = translated(stringOf(element, "description"));
    item.defaultValue = element.value(QLatin1String("default_value")).toVariant();
    item.icon = stringOf(element, "icon");

    const Reference value = parseReference(stringOf(element, "value"));
    item.valueKey = value.key;
    item.valueIndex = value.index;
    item.valueType = stringOf(element, "valuetype");

    QString disabled = stringOf(element, "disabled");
    // The trailing "!" must go before parsing: in "door:2!" the index part "2!" is no number and
    // would read as 0.
    if (disabled.endsWith(QLatin1Char('!'))) {
        item.disabledInverted = true;
        disabled.chop(1);
    }
    const Reference disabling = parseReference(disabled);
    item.disabledKey = disabling.key;
    item.disabledIndex = disabling.index;

    item.minValue = numberOf(element, "min_value", 0);
    item.maxValue = numberOf(element, "max_value", 100);
    item.step = numberOf(element, "step", 1);
    item.unit = stringOf(element, "unit");
    item.format = stringOf(element, "format");
    // A state that is no string is kept as an empty entry, so the positions of later states do not
    // shift.
    for (const QJsonValue& state : arrayOf(element, "possible_states"))
        item.possibleStates << (state.isString() ? state.toString() : QString());
    item.cmdOn = stringOf(element, "cmd_on");
    item.cmdOff = stringOf(element, "cmd_off");
    item.cmd = stringOf(element, "cmd");
    // The part before the first dot names the switch: "sw_a.on" gives sw_a. Without a dot the id
    // stays empty.
    const QString enable = stringOf(element, "cmd_enable");
    const int dot = enable.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        item.enableSwitchId = enable.left(dot);
    item.machine = stringOf(element, "machine");
    item.section = stringOf(element, "section");
    return item;
}

QList<JsonSectionConfig> readSections(const QByteArray& json)
{
    QList<JsonSectionConfig> sections;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Unparsable bytes give a null document whose object is empty, so they end at the check below
    // like a missing key.
    const QJsonValue config = document.object().value(QLatin1String("interface_config"));
    if (!config.isObject())
        return sections;
    const QJsonObject root = config.toObject();
    for (const QJsonValue& entry : arrayOf(root, "sections")) {
        JsonSectionConfig section;
        section.id = stringOf(entry.toObject(), "id");
        section.title = translated(section.id);
        sections << section;
    }
    for (const QJsonValue& entry : arrayOf(root, "elements")) {
        const JsonItemConfig item = readItem(entry.toObject());
        auto owner = std::find_if(sections.begin(), sections.end(),
                                  [&](const JsonSectionConfig& s) { return s.id == item.section; });
        if (owner == sections.end()) {
            qWarning() << "Element" << item.id << "belongs to unknown section" << item.section;
            continue;
        }
        owner->items << item;
    }
    return sections;
}

bool appliesToModel(const JsonItemConfig& item, int modelCode)
{
    if (item.machine == QLatin1String("all"))
        return true;
    const QString code = CNCStateManager::getModelNameFromCode(modelCode);
    // Blanks around each code are trimmed, but case must match. The word "all" is special only as
    // the whole filter, not as one entry of a list.
    for (const QString& part : item.machine.split(QLatin1Char(',')))
        if (part.trimmed() == code)
            return true;
    return false;
}

bool isDisabled(const JsonItemConfig& item, const MachineStatusData& data)
{
    if (item.disabledKey.isEmpty())
        return false;
    const bool value =
        data.getTypedValue(item.disabledKey, item.disabledIndex, QStringLiteral("bool")).toBool();
    // The inequality applies the inversion: when it is set, true gives false and false gives true.
    // An invalid value converts to false, so an inverted reference then disables the element.
    return value != item.disabledInverted;
}

} // namespace diagnosis_description
