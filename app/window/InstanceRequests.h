#pragma once
// The requests one copy of the program hands another: what a second copy
// sends for its argument, how a bridge start URL reads, and the form of a
// request that may go into the log. Pure functions, tested without
// processes.

#include <QString>

namespace InstanceRequests {

// The text that stands for a logout request.
extern const char* const kLogoutMessage;

// What a second copy sends for its first argument: a "brenwick://callback"
// URL whole when it has a code (nothing without one), kLogoutMessage for
// "brenwick://logout", a bridge start or open URL whole, and nothing for
// anything else (a plain file path is not forwarded).
QString messageForArgument(const QString& argument);

struct BridgeStart
{
    int protocolVersion = -1; // -1 when missing or not a decimal integer
    QString requestId;
    QString token;
    QString origin;
};

// Whether `message` is a "brenwick://bridge/start" URL; fills `start`.
bool parseBridgeStart(const QString& message, BridgeStart& start);

// The "url" and "name" items of a "brenwick://open" URL, fully decoded.
void parseOpen(const QString& message, QString& url, QString& name);

// The value of the "code" item of a URL ("" when it has none).
QString codeOf(const QString& url);

// A request as it may be logged: the values of "code", "state" and "token" items of
// the program's URLs replaced by "***", and any text that is neither one of
// its URLs, the logout text nor an existing file (so possibly a bare code)
// withheld.
QString forLog(const QString& request);

} // namespace InstanceRequests
