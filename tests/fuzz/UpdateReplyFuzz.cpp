// The update service's answer from a hostile server: scrambled Base64 of a
// JSON object. Whatever the body, decoding answers an object or array with
// ok set, or the decoded text with ok clear; an object written out and
// scrambled again decodes to what its text reads.
#include "tests/fuzz/FuzzSupport.h"

#include "app/shell/UpdateCodec.h"

#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::prepareQuietCoreApplication();

    const QString body =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    bool ok = false;
    const QJsonValue value = UpdateCodec::decodeServerValue(body, &ok);
    if (ok) {
        fuzz::require(value.isObject() || value.isArray(), "ok without an object or array");
    } else {
        fuzz::require(value.isString(), "a failed decode is not the decoded text");
    }
    if (value.isObject()) {
        const QByteArray compact = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
        bool againOk = false;
        const QJsonValue back = UpdateCodec::decodeServerValue(
            UpdateCodec::encodeClientValue(QString::fromUtf8(compact)), &againOk);
        fuzz::require(againOk && back.toObject() == QJsonDocument::fromJson(compact).object(),
                      "object round trip");
    }
    return 0;
}
