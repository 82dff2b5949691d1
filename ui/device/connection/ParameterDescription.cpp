/*
 * Turns the JSON description into rows and checks texts bound for a command line. readParameters()
 * walks the root array and hands each entry to readParameter(), which tolerates missing or
 * mistyped members by leaving empty texts or the Unknown kind, so one bad entry does not stop the
 * rest.
 */
#include "ui/device/connection/ParameterDescription.h"

#include "machine/protocol/LanguageManager.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace parameter_description {

namespace {

QString stringOf(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

int32_t kindOf(const QString& type)
{
    // The position in this list is the Kind value, so its order must follow the enum: "bool" is at
    // index 2, which is Bool.
    static const QStringList kinds = {QStringLiteral("title"), QStringLiteral("numeric"),
                                      QStringLiteral("bool"), QStringLiteral("string"),
                                      QStringLiteral("options")};
    const int index = kinds.indexOf(type);
    return index < 0 ? ParameterConfig::Unknown : index;
}

} // namespace

ParameterConfig readParameter(const QJsonObject& entry)
{
    const LanguageManager& language = LanguageManager::instance();
    ParameterConfig config;
    const QString type = stringOf(entry, "type");
    config.type = kindOf(type);
    config.title = language.translate(stringOf(entry, "title"));
    config.desc = language.translate(stringOf(entry, "desc"));
    config.section = stringOf(entry, "section");
    config.key = stringOf(entry, "key");
    config.defaultValue = entry.value(QLatin1String("default")).toVariant();
    if (type == QLatin1String("options")) {
        const QJsonValue options = entry.value(QLatin1String("options"));
        // Options that are not texts are converted, so the number 5 is offered as "5"; a member
        // that is no array adds none.
        for (const QJsonValue& option : options.toArray())
            config.options << (option.isString() ? option.toString()
                                                 : option.toVariant().toString());
    }
    return config;
}

QList<ParameterConfig> readParameters(const QByteArray& json)
{
    QList<ParameterConfig> parameters;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isArray())
        return parameters;
    // An entry that is no object reads as an empty one and still yields a row, of kind Unknown.
    for (const QJsonValue& entry : document.array())
        parameters << readParameter(entry.toObject());
    return parameters;
}

bool isSafeCommandValue(const QString& value)
{
    // The two Unicode separators are tested by name because they lie outside the control category
    // that covers "\n" and "\r". An empty value passes.
    for (const QChar c : value)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return false;
    return true;
}

} // namespace parameter_description
