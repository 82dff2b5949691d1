/*
 * Reads typed text into a link address or a reason for refusal. read() trims it, picks one of
 * three forms by its brackets and colons, and has the helpers check host and port. The first
 * problem found ends the reading, so the user sees one sentence at a time. The check covers the
 * form alone; no host is looked up.
 */
#include "ui/device/connection/TypedMachineAddress.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QRegularExpression>

namespace {

QString addressText(const char* text)
{
    // The fixed context ties these texts to their translations, as free functions have no tr() of
    // their own.
    return QCoreApplication::translate("TypedMachineAddress", text);
}

TypedMachineAddress refusedAddress(const QString& problem)
{
    // `valid` keeps its default of false and `linkAddress` stays empty.
    TypedMachineAddress address;
    address.problem = problem;
    return address;
}

bool isIpv6Text(const QString& text)
{
    QHostAddress host;
    return host.setAddress(text) && host.protocol() == QAbstractSocket::IPv6Protocol;
}

// Empty or a port, decimal digits only: "2222" but not "+2222" or "0x8AE".
bool readPortText(const QString& text, QString& problem)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    // At most five digits get through the pattern, so toInt() cannot overflow; "99999" then fails
    // the upper limit. An empty text fails too, so a colon with nothing after it is refused.
    const bool ok = digits.match(text).hasMatch() && text.toInt() >= 1 && text.toInt() <= 65535;
    if (!ok)
        problem = addressText("The port after \":\" must be a number from 1 to 65535.");
    return ok;
}

QString hostProblem(const QString& host)
{
    // Dotted numbers are an IPv4 address, and all four are needed: the
    // system would read "192.168" as another host (192.0.0.168).
    static const QRegularExpression numeric(QStringLiteral("^[0-9.]+$"));
    static const QRegularExpression ipv4(
        QStringLiteral("^((25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}"
                       "(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)$"));
    // Each label has 1 to 63 characters and neither starts nor ends with "-", and the whole has at
    // most 253. "mill-2.local" passes; "-mill" and "my_mill" do not.
    static const QRegularExpression name(
        QStringLiteral("^(?=.{1,253}$)([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)"
                       "(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
    if (host.isEmpty())
        return addressText("Type the machine's address before the port.");
    // Numbers are tested before names because "192.168" would also pass as a host name.
    if (numeric.match(host).hasMatch())
        return ipv4.match(host).hasMatch()
                   ? QString()
                   : addressText(
                         "An IPv4 address has four numbers from 0 to 255, as in 192.168.1.20.");
    return name.match(host).hasMatch()
               ? QString()
               : addressText("\"%1\" is not a host name: use letters, digits, \"-\" and \".\".")
                     .arg(host);
}

} // namespace

TypedMachineAddress TypedMachineAddress::read(const QString& typed)
{
    const QString text = typed.trimmed();
    // Nothing typed is neither valid nor a problem, which lets a caller tell it from a refused
    // text.
    if (text.isEmpty())
        return {};
    if (text.contains(QRegularExpression(QStringLiteral("\\s"))))
        return refusedAddress(addressText("An address has no spaces."));

    QString host;
    QString port;
    bool bracketed = false;
    if (text.startsWith(QLatin1Char('['))) {
        const int close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return refusedAddress(addressText("The \"]\" after the IPv6 address is missing."));
        // For "[fe80::1]:2222" the bracket closes at index 8, so the host is the 7 characters
        // "fe80::1" and the rest is ":2222".
        host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(QLatin1Char(':')))
            return refusedAddress(addressText("Only \":\" and a port may follow \"]\"."));
        if (!isIpv6Text(host))
            return refusedAddress(addressText("\"%1\" is not an IPv6 address.").arg(host));
        port = rest.mid(1);
        bracketed = true;
        // With nothing after the bracket the port stays empty and is accepted as absent; a lone
        // ":" goes to the check and is refused.
        if (rest.startsWith(QLatin1Char(':'))) {
            QString problem;
            if (!readPortText(port, problem))
                return refusedAddress(problem);
        }
    } else if (text.count(QLatin1Char(':')) > 1) {
        // Several colons without brackets are read as one whole address, so in "fe80::1:2222" the
        // last group belongs to the address and is not a port.
        if (!isIpv6Text(text))
            return refusedAddress(
                addressText("\"%1\" is not an IPv6 address; put one in brackets before a port, "
                            "as in [fe80::1]:2222.")
                    .arg(text));
        host = text;
        // Set although none were typed, so that the link address gets its brackets.
        bracketed = true;
    } else {
        // At most one colon is left in this branch, so it can only separate host and port.
        const int colon = text.indexOf(QLatin1Char(':'));
        host = colon < 0 ? text : text.left(colon);
        if (colon >= 0) {
            port = text.mid(colon + 1);
            QString problem;
            if (!readPortText(port, problem))
                return refusedAddress(problem);
        }
        // The port has been checked by now, so if both parts are wrong the port is what gets
        // reported.
        if (const QString problem = hostProblem(host); !problem.isEmpty())
            return refusedAddress(problem);
    }
    TypedMachineAddress address;
    address.valid = true;
    address.linkAddress = bracketed ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    // The port is appended as typed, so "0080" keeps its zeros.
    if (!port.isEmpty())
        address.linkAddress += QLatin1Char(':') + port;
    return address;
}
