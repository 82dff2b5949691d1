#pragma once
// The key material of BluFi sessions, as the program's settings hold it
// ("Blufi/dhPrime", "Blufi/keySalt" in "setting.ini"). Read by the program and
// handed to each client by its creator; this library reads no file. Neither
// value is ever logged or shown.

#include <QString>

struct BlufiKeySettings
{
    // Hexadecimal; empty means the default group prime (it travels to the
    // machine in the negotiation, so any agreed prime works). A number that
    // is not a prime or has fewer than 1024 bits refuses negotiation.
    QString dhPrimeHex;
    // 64 hexadecimal digits, shared with the machines' firmware. Empty (the
    // default: the machines' value is not ours to know) refuses negotiation.
    QString keySaltHex;

    static constexpr const char* kPrimeKey = "Blufi/dhPrime";
    static constexpr const char* kSaltKey = "Blufi/keySalt";
};
