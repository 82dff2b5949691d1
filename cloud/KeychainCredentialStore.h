#pragma once
// The desktop's credential store through QtKeychain (the secret service on
// Linux), filed under one service name. There is no fallback to a plain
// file: without a secret service every call reports unreachable.
//
// Each call runs its job in a local event loop for at most the wait given.

#include "cloud/CredentialStore.h"

class KeychainCredentialStore : public CredentialStore
{
public:
    static constexpr int kDefaultWaitMs = 5000;

    explicit KeychainCredentialStore(const QString& service = QStringLiteral("Brenwick"),
                                     int waitMs = kDefaultWaitMs);

    Result readAll(const QStringList& names, QMap<QString, QString>& found) override;
    Result write(const QString& name, const QString& secret) override;
    Result remove(const QString& name) override;

private:
    QString service;
    int waitMs;
};
