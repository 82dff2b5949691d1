#pragma once
// Key settings for BluFi tests: the default prime and the salt the fake
// machine shares.

#include "machine/ble/BlufiKeySettings.h"
#include "tests/support/fakeble/FakeBlufiDevice.h"

namespace blufi_test {

inline BlufiKeySettings testKeys()
{
    BlufiKeySettings keys;
    keys.keySaltHex = QString::fromLatin1(FakeBlufiDevice::kTestSaltHex);
    return keys;
}

} // namespace blufi_test
