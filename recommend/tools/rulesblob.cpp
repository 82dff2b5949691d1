// Build-time tool: seals a rule set (JSON) into a rules blob under the key
// in a key file. Takes the key file's path, never the key, so no command
// line or build log shows it.
//
//   rulesblob <key file> <rule set .json> <blob .dat>
#include "recommend/engine/RulesCrypto.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cstdio>

namespace {

int fail(const QString& text)
{
    std::fprintf(stderr, "rulesblob: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return fail(QStringLiteral("usage: rulesblob <key file> <rule set .json> <blob .dat>"));

    QString error;
    QByteArray key;
    if (!RulesCrypto::readKeyFile(args[1], &key, &error))
        return fail(error);

    QFile input(args[2]);
    if (!input.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(args[2]));
    const QByteArray json = input.readAll();
    // A rule set the program would refuse stops the build here.
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("%1: %2 at offset %3")
                        .arg(args[2], parseError.errorString())
                        .arg(parseError.offset));
    if (!document.isObject() || !document.object().contains(QStringLiteral("id")))
        return fail(QStringLiteral("%1: a rule set is a JSON object with an \"id\"").arg(args[2]));

    const QByteArray blob = RulesCrypto::encryptWithKey(json, key, &error);
    if (blob.isEmpty())
        return fail(error);
    QSaveFile output(args[3]);
    if (!output.open(QIODevice::WriteOnly) || output.write(blob) != blob.size() || !output.commit())
        return fail(QStringLiteral("cannot write %1").arg(args[3]));
    return 0;
}
