/*
 * Builds the credential store from the installed factory, or the keychain store when that is
 * empty.
 */
#include "cloud/CredentialStore.h"

#include "cloud/KeychainCredentialStore.h"

namespace {

CredentialStore::Factory& installedFactory()
{
    static CredentialStore::Factory factory;
    return factory;
}

} // namespace

std::unique_ptr<CredentialStore> CredentialStore::makeDefault()
{
    if (const Factory& factory = installedFactory())
        return factory();
    return std::make_unique<KeychainCredentialStore>();
}

CredentialStore::Factory CredentialStore::setFactory(Factory factory)
{
    // The old factory is moved out before the new one overwrites it, so the caller can restore it.
    Factory previous = std::move(installedFactory());
    installedFactory() = std::move(factory);
    return previous;
}
