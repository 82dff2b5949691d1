#pragma once
// What the user typed into the connect-by-address dialog, read as a
// machine's network address: a host name, an IPv4 address or an IPv6
// address in brackets, each optionally followed by ":" and a port, or a
// bare IPv6 address. Anything else is refused with a sentence for the
// user; the typed text itself is never changed.

#include <QString>

struct TypedMachineAddress
{
    bool valid = false;
    // What the Wi-Fi link opens: the host, ":" and the port when one was
    // typed (the link's own port otherwise); an IPv6 host in brackets.
    QString linkAddress;
    // Why the text is refused; empty for a valid or an empty text.
    QString problem;

    static TypedMachineAddress read(const QString& typed);
};
