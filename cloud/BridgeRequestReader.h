#pragma once
// Reads one HTTP request of the model-upload bridge from the bytes a
// loopback client sends, without any socket or file: the head (at most
// 16 KiB, fields, the request target), who may ask (the Host must be the
// bridge's own loopback address and port, an Origin field must be the one
// page the bridge was started for), what is asked (OPTIONS, the status,
// an upload with its length, size, axis count, request id and bearer
// token) and then the body, up to the announced length. Every refusal
// comes with the status and the sentence the client is answered.
//
// Any web page can reach the bridge's port, so everything here is outside
// input; the service (LocalModelService) keeps the socket and the files.
// One reader per request; not thread-safe, used on the service's thread.

#include <QByteArray>
#include <QString>

namespace bridge {

constexpr qint64 kMaxFileBytes = 268435456;
constexpr int kMaxHeadBytes = 16384;

// The stored name for a requested one: the last path component, without
// path and reserved characters, never empty, hidden or a folder name;
// "model" and "stl" stand in for a missing base name and suffix.
struct CleanName
{
    QString base;
    QString suffix;
    QString fileName() const { return base + QLatin1Char('.') + suffix; }
};
CleanName sanitizeFileName(const QString& name);

// `origin` in its canonical form when it is a bare "scheme://host[:port]"
// of http or https (nothing else: no path, query, user or blank), else "".
QString bareOrigin(const QString& origin);

// Equal texts, in a time that does not depend on where they differ.
bool sameSecret(const QByteArray& a, const QByteArray& b);

// Whether a body of `size` bytes whose first bytes are `prefix` (at least
// 84 of them when it has that many) is an STL file: binary (84 bytes of
// head and count, then 50 bytes a triangle, exactly) or text ("solid").
bool looksLikeStl(const QByteArray& prefix, qint64 size);

class BridgeRequestReader
{
public:
    struct Expected
    {
        QString requestId;
        QString token;
        QString origin; // canonical bare origin, or "" for none
        quint16 port = 0;
    };
    enum class Step {
        NeedMore, // the head is not whole yet
        Options,  // a pre-flight request: answer 204
        Status,   // the status request, checked
        Upload,   // an upload whose head passed every check: the body follows
        Failed,   // refused: status() and message()
    };

    explicit BridgeRequestReader(Expected expected);

    // Bytes that arrive before the head is whole. Once the step is no longer
    // NeedMore, the bytes that followed the head are in takeLeftover().
    Step readHead(const QByteArray& bytes);
    Step step() const { return current; }
    int status() const { return failStatus; }
    const QString& message() const { return failMessage; }
    QByteArray takeLeftover();

    // What the head asked for (once it was read).
    const QString& method() const { return requestMethod; }
    const QString& path() const { return requestPath; }
    // Of an upload.
    const CleanName& fileName() const { return name; }
    int axisCount() const { return axes; }
    qint64 contentLength() const { return expectedLength; }

    // The part of `bytes` that belongs to the body; bytes beyond the
    // announced length are dropped.
    QByteArray takeBody(const QByteArray& bytes);
    qint64 bodyReceived() const { return received; }
    bool bodyComplete() const { return current == Step::Upload && received == expectedLength; }
    // The whole body is an STL file (see looksLikeStl).
    bool bodyIsStl() const { return looksLikeStl(prefix, received); }

private:
    Step fail(int status, const char* message);
    Step parseHead(const QByteArray& head);

    Expected expected;
    Step current = Step::NeedMore;
    int failStatus = 0;
    QString failMessage;
    QByteArray buffer;
    QByteArray leftover;
    QString requestMethod;
    QString requestPath;
    CleanName name;
    int axes = 3;
    qint64 expectedLength = -1;
    qint64 received = 0;
    QByteArray prefix;
};

} // namespace bridge
