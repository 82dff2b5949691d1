// A separate program run of the desktop credential store for the secret
// service test: "write NAME TEXT", "read NAME" (prints "found:TEXT",
// "missing" or "unreachable"), "remove NAME".
#include "cloud/KeychainCredentialStore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    KeychainCredentialStore store(QStringLiteral("BrenwickTest"), 10000);
    const QString mode = args[1];
    const QString name = args[2];
    CredentialStore::Result result = CredentialStore::Result::Unreachable;
    if (mode == QLatin1String("write") && args.size() == 4) {
        result = store.write(name, args[3]);
    } else if (mode == QLatin1String("remove")) {
        result = store.remove(name);
    } else if (mode == QLatin1String("read")) {
        QMap<QString, QString> found;
        result = store.readAll({name}, found);
        if (result == CredentialStore::Result::Done)
            std::printf("%s\n", found.contains(name)
                                    ? ("found:" + found.value(name)).toUtf8().constData()
                                    : "missing");
    }
    if (result == CredentialStore::Result::Unreachable)
        std::printf("unreachable\n");
    return result == CredentialStore::Result::Done ? 0 : 1;
}
