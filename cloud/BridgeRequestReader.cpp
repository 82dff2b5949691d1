/*
 * Reads one HTTP request to a local bridge that reports its status and accepts STL uploads.
 * readHead collects bytes until the blank line and parseHead settles the outcome, which then stays
 * fixed in current. Body bytes that arrived with the head wait in takeLeftover and belong in
 * takeBody before any later ones. takeBody cuts the body to the announced length and keeps its
 * first 84 bytes, enough for looksLikeStl to judge the file.
 */
#include "cloud/BridgeRequestReader.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace bridge {

namespace {

// A binary STL starts with an 80-byte header and a 4-byte triangle count, followed by 50 bytes for
// each triangle.
constexpr int kStlPrefixBytes = 84;
constexpr int kStlTriangleBytes = 50;

bool isDecimal(const QString& text)
{
    // Eighteen digits always fit in a qint64, so the later conversion cannot overflow. Signs and
    // blanks, which toLongLong would tolerate, are refused.
    if (text.isEmpty() || text.size() > 18)
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The Host field names the bridge itself: a DNS name that a foreign page
// rebinds to 127.0.0.1 arrives with its own name and is refused.
bool isOwnHost(const QString& host, quint16 port)
{
    const QString portText = QLatin1Char(':') + QString::number(port);
    return host == QLatin1String("127.0.0.1") + portText ||
           host.compare(QLatin1String("localhost") + portText, Qt::CaseInsensitive) == 0;
}

} // namespace

CleanName sanitizeFileName(const QString& requested)
{
    QString text = requested.trimmed();
    // Backslashes become slashes first, so one cut removes the folders of either style:
    // "C:\parts\gear.stl" leaves "gear.stl".
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    text = text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
    static const QRegularExpression reserved(QStringLiteral("[\\\\/:*?\"<>|\\x{0000}-\\x{001F}]"));
    text.remove(reserved);
    if (text.isEmpty() || text == QLatin1String(".") || text == QLatin1String(".."))
        text = QStringLiteral("model.stl");
    const int dot = text.lastIndexOf(QLatin1Char('.'));
    CleanName clean;
    // Splits at the last dot: "a.b.stl" gives "a.b" and "stl", "gear" gets the suffix "stl" below,
    // and ".stl" has an empty base that becomes "model".
    clean.base = dot < 0 ? text : text.left(dot);
    clean.suffix = dot < 0 ? QString() : text.mid(dot + 1);
    // Strips leading dots so that the base can be neither a hidden name nor a step to the parent
    // folder; "..." ends as "model" and "stl".
    while (clean.base.startsWith(QLatin1Char('.')))
        clean.base.remove(0, 1);
    if (clean.base.isEmpty())
        clean.base = QStringLiteral("model");
    if (clean.suffix.isEmpty())
        clean.suffix = QStringLiteral("stl");
    return clean;
}

QString bareOrigin(const QString& origin)
{
    if (origin.isEmpty() || origin.size() > 2048)
        return {};
    const QUrl url(origin, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment() ||
        !url.path().isEmpty())
        return {};
    QString canonical = scheme + QStringLiteral("://") + url.host(QUrl::FullyEncoded);
    if (url.port() != -1)
        canonical += QLatin1Char(':') + QString::number(url.port());
    // Anything the parse dropped or repaired (blanks, line breaks, a bare
    // "/" path) makes the text no bare origin.
    return canonical.compare(origin, Qt::CaseInsensitive) == 0 ? canonical : QString();
}

bool sameSecret(const QByteArray& a, const QByteArray& b)
{
    // Runs over the longer input without stopping early, so the time does not show where the first
    // difference lies. The sizes are mixed in beforehand because padding with zero would otherwise
    // make "a" equal to "a" plus a zero byte.
    const int length = std::max(a.size(), b.size());
    unsigned difference = unsigned(a.size() ^ b.size());
    for (int i = 0; i < length; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        difference |= unsigned(x ^ y);
    }
    return difference == 0;
}

bool looksLikeStl(const QByteArray& prefix, qint64 size)
{
    if (size >= kStlPrefixBytes && prefix.size() >= kStlPrefixBytes) {
        const auto* count = reinterpret_cast<const unsigned char*>(prefix.constData() + 80);
        // Built byte by byte, lowest first, so neither the machine's byte order nor alignment
        // matters. A count of 12 demands exactly 84 + 50 * 12 = 684 bytes.
        const qint64 triangles = qint64(count[0]) | qint64(count[1]) << 8 | qint64(count[2]) << 16 |
                                 qint64(count[3]) << 24;
        if (kStlPrefixBytes + kStlTriangleBytes * triangles == size)
            return true;
    }
    int start = 0;
    while (start < prefix.size() && (prefix[start] == ' ' || prefix[start] == '\t' ||
                                     prefix[start] == '\r' || prefix[start] == '\n'))
        ++start;
    // The text form begins with "solid" in lower case after optional blanks; an empty prefix gives
    // false.
    return prefix.mid(start, 5) == "solid";
}

BridgeRequestReader::BridgeRequestReader(Expected values) : expected(std::move(values))
{
}

// Records the answer and returns the step, so callers can leave with "return fail(...)"; readHead
// then repeats Failed whatever else arrives.
BridgeRequestReader::Step BridgeRequestReader::fail(int status, const char* message)
{
    failStatus = status;
    failMessage = QString::fromLatin1(message);
    current = Step::Failed;
    return current;
}

QByteArray BridgeRequestReader::takeLeftover()
{
    QByteArray rest;
    // The swap empties the member, so the bytes are handed over once and a second call returns
    // nothing.
    rest.swap(leftover);
    return rest;
}

BridgeRequestReader::Step BridgeRequestReader::readHead(const QByteArray& bytes)
{
    if (current != Step::NeedMore)
        return current;
    buffer.append(bytes);
    // Searches the whole buffer, not just the new bytes, because the blank line may be split
    // between two reads.
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        // Bounds the memory a client can claim by never sending the blank line.
        if (buffer.size() > kMaxHeadBytes)
            return fail(431, "Request header is too large");
        return current;
    }
    // Measures the head alone: a short head that arrives with a large piece of body passes,
    // although the buffer exceeds the limit.
    if (end > kMaxHeadBytes)
        return fail(431, "Request header is too large");
    const QByteArray head = buffer.left(end);
    leftover = buffer.mid(end + 4);
    buffer.clear();
    return parseHead(head);
}

BridgeRequestReader::Step BridgeRequestReader::parseHead(const QByteArray& head)
{
    const QList<QByteArray> lines = head.split('\n');
    if (head.trimmed().isEmpty())
        return fail(400, "Empty HTTP request");
    const QStringList words =
        QString::fromUtf8(lines.first()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2)
        return fail(400, "Invalid HTTP request line");
    requestMethod = words[0].trimmed().toUpper();
    const QString target = words[1].trimmed();
    QUrl url(target, QUrl::TolerantMode);
    // The usual target is only a path and query, so a scheme and host are put in front for the
    // parser. They take no part in the access check, which uses the Host field.
    if (url.isRelative())
        url = QUrl(QStringLiteral("http://127.0.0.1") + target, QUrl::TolerantMode);
    if (!url.isValid() || url.path().isEmpty())
        return fail(400, "Invalid request target");
    requestPath = url.path(QUrl::FullyDecoded);
    const QUrlQuery query(url);
    auto item = [&query](const char* key) {
        return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    };

    QMap<QString, QString> fields;
    for (int i = 1; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        const int colon = line.indexOf(QLatin1Char(':'));
        // Lines without a colon, or with nothing before it, are skipped.
        if (colon < 1)
            continue;
        const QString key = line.left(colon).trimmed().toLower();
        const QString value = line.mid(colon + 1).trimmed();
        // Two different lengths would leave the end of the body ambiguous; a repeat of the same
        // value is harmless. For other fields the last value wins.
        if (key == QLatin1String("content-length") && fields.contains(key) &&
            fields.value(key) != value)
            return fail(400, "Conflicting Content-Length headers");
        fields.insert(key, value);
    }

    // Who asks: only the bridge's own address, and only the page it was
    // started for (a client without an Origin field is no web page).
    if (!isOwnHost(fields.value(QStringLiteral("host")), expected.port))
        return fail(403, "Host is not allowed");
    if (fields.contains(QStringLiteral("origin")) &&
        (expected.origin.isEmpty() || fields.value(QStringLiteral("origin")) != expected.origin))
        return fail(403, "Origin is not allowed");

    // Answered before path and token are looked at, because a browser's preflight request carries
    // no Authorization field.
    if (requestMethod == QLatin1String("OPTIONS"))
        return current = Step::Options;

    if (requestPath == QLatin1String("/bridge/v1/status")) {
        if (requestMethod != QLatin1String("GET"))
            return fail(405, "Only GET is allowed for status endpoint");
        if (item("requestId").trimmed() != expected.requestId)
            return fail(403, "requestId does not match");
        return current = Step::Status;
    }
    if (requestPath != QLatin1String("/bridge/v1/files"))
        return fail(404, "Unknown request path");
    if (requestMethod != QLatin1String("POST"))
        return fail(405, "Only POST is allowed for files endpoint");

    const QString authorization = fields.value(QStringLiteral("authorization"));
    const QString token = authorization.startsWith(QLatin1String("Bearer "), Qt::CaseInsensitive)
                              ? authorization.mid(7).trimmed()
                              : QString();
    const QString lengthText = fields.value(QStringLiteral("content-length"));
    // Missing, signed or otherwise malformed text becomes 0 and is refused as a missing length.
    const qint64 length = isDecimal(lengthText) ? lengthText.toLongLong() : 0;
    if (length <= 0)
        return fail(411, "Content-Length is required");
    if (length > kMaxFileBytes)
        return fail(413, "Upload file is too large");
    bool sizeOk = false;
    // The size item is optional: absent, unreadable or non-positive values are ignored, and only a
    // positive one must equal Content-Length.
    const qint64 size = item("size").toLongLong(&sizeOk);
    if (sizeOk && size > 0 && size != length)
        return fail(400, "size does not match Content-Length");
    bool axesOk = false;
    const int axisCount = item("axisCount").toInt(&axesOk);
    if (!axesOk || (axisCount != 3 && axisCount != 4))
        return fail(400, "axisCount must be 3 or 4");
    if (item("requestId").trimmed() != expected.requestId)
        return fail(403, "requestId does not match");
    if (token.isEmpty() || !sameSecret(token.toUtf8(), expected.token.toUtf8()))
        return fail(401, "Invalid authorization token");
    name = sanitizeFileName(item("name"));
    if (name.suffix.compare(QLatin1String("stl"), Qt::CaseInsensitive) != 0)
        return fail(400, "Only STL files are accepted");
    // Set only after every check has passed; takeBody relies on these values and on the Upload
    // step.
    expectedLength = length;
    axes = axisCount;
    received = 0;
    return current = Step::Upload;
}

QByteArray BridgeRequestReader::takeBody(const QByteArray& bytes)
{
    if (current != Step::Upload || received >= expectedLength || bytes.isEmpty())
        return {};
    // Bytes past the announced length are dropped: with 100 expected and 90 received, a block of
    // 30 yields 10.
    const qint64 take = std::min<qint64>(bytes.size(), expectedLength - received);
    QByteArray part = take == bytes.size() ? bytes : bytes.left(int(take));
    // Fills up across calls, so the prefix is complete even when the first blocks are shorter than
    // 84 bytes.
    if (prefix.size() < kStlPrefixBytes)
        prefix.append(part.left(kStlPrefixBytes - prefix.size()));
    received += take;
    return part;
}

} // namespace bridge
