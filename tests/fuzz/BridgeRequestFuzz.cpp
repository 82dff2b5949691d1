// What a web page, or anything else on this machine, sends the model-upload
// bridge: the request head (its size limit, request line, fields, Host and
// Origin, the routes and the upload's checks) and then the body, fed in
// pieces of a size the input chooses. Whatever the bytes, a refusal has a
// status of the bridge's own and a sentence, an accepted upload has a
// length within the limit, an axis count of 3 or 4 and a clean STL name,
// and the body never passes its announced length. The helpers the head's
// checks rest on hold their promises for any text too.
#include "tests/fuzz/FuzzSupport.h"

#include "cloud/BridgeRequestReader.h"

#include <QByteArray>
#include <QString>

#include <algorithm>

namespace {

using bridge::BridgeRequestReader;

bool isBridgeStatus(int status)
{
    for (int known : {400, 401, 403, 404, 405, 411, 413, 431})
        if (status == known)
            return true;
    return false;
}

void checkName(const bridge::CleanName& name)
{
    const QString file = name.fileName();
    fuzz::require(!name.base.isEmpty() && !name.suffix.isEmpty(), "an empty part of the name");
    fuzz::require(!name.base.startsWith(QLatin1Char('.')), "a hidden stored name");
    for (QChar c : file)
        fuzz::require(c.unicode() >= 0x20 && !QStringLiteral("\\/:*?\"<>|").contains(c),
                      "a reserved character in the stored name");
}

void checkHelpers(const QByteArray& text)
{
    const QString value = QString::fromUtf8(text);
    const QString origin = bridge::bareOrigin(value);
    if (!origin.isEmpty()) {
        fuzz::require(origin.startsWith(QLatin1String("http://")) ||
                          origin.startsWith(QLatin1String("https://")),
                      "a bare origin of another scheme");
        for (QChar c : origin)
            fuzz::require(c.unicode() > 0x20 && c.unicode() < 0x7f, "a bare origin with a blank");
        fuzz::require(bridge::bareOrigin(origin) == origin, "a bare origin is not its own form");
    }
    checkName(bridge::sanitizeFileName(value));
    const QByteArray other = text.left(text.size() / 2);
    fuzz::require(bridge::sameSecret(text, text), "a secret differs from itself");
    fuzz::require(bridge::sameSecret(text, other) == (text == other), "secrets compared wrong");
    (void)bridge::looksLikeStl(text.left(84), text.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    const int chunk = 1 + input.byte();
    const QByteArray bytes = QByteArray::fromStdString(input.rest());

    BridgeRequestReader reader(
        BridgeRequestReader::Expected{QStringLiteral("req-1"), QStringLiteral("tok-1"),
                                      QStringLiteral("https://shop.example.test"), 47821});
    int at = 0;
    BridgeRequestReader::Step step = BridgeRequestReader::Step::NeedMore;
    while (at < bytes.size() && step == BridgeRequestReader::Step::NeedMore) {
        step = reader.readHead(bytes.mid(at, chunk));
        at += chunk;
        if (step == BridgeRequestReader::Step::NeedMore)
            fuzz::require(at <= bridge::kMaxHeadBytes + chunk,
                          "a head past its limit is waited on");
    }
    fuzz::require(reader.step() == step, "the step read is not the step kept");

    if (step == BridgeRequestReader::Step::Failed) {
        fuzz::require(isBridgeStatus(reader.status()), "a refusal with a status of no one's");
        fuzz::require(!reader.message().isEmpty(), "a refusal without its sentence");
    }
    if (step == BridgeRequestReader::Step::Upload) {
        fuzz::require(reader.contentLength() > 0 && reader.contentLength() <= bridge::kMaxFileBytes,
                      "an upload length outside the limit");
        fuzz::require(reader.axisCount() == 3 || reader.axisCount() == 4,
                      "an axis count of no one's");
        checkName(reader.fileName());
        fuzz::require(reader.fileName().suffix.compare(QLatin1String("stl"), Qt::CaseInsensitive) ==
                          0,
                      "an upload that is no STL by name");
        QByteArray body = reader.takeLeftover();
        if (at < bytes.size())
            body += bytes.mid(at);
        qint64 taken = 0;
        for (int i = 0; i < body.size(); i += chunk) {
            const QByteArray part = reader.takeBody(body.mid(i, chunk));
            taken += part.size();
            fuzz::require(reader.bodyReceived() == taken, "the body count drifts");
            fuzz::require(taken <= reader.contentLength(), "the body passes its length");
        }
        fuzz::require(reader.bodyComplete() == (taken == reader.contentLength()),
                      "the body's end is told wrong");
        (void)reader.bodyIsStl();
    } else {
        fuzz::require(reader.takeBody(bytes).isEmpty(), "a body taken without an upload");
    }
    checkHelpers(bytes.left(4096));
    return 0;
}
