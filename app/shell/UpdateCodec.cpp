/*
 * Converts text to and from the update service's form. Both directions share swapCase, which
 * undoes itself on the ASCII letters of Base64; the decoder swaps first, then decodes, then tries
 * to read JSON.
 */
#include "app/shell/UpdateCodec.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace UpdateCodec {

QString swapCase(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const ushort unit = c.unicode();
        if (unit >= 'A' && unit <= 'Z')
            c = QChar(ushort(unit - 'A' + 'a'));
        else if (unit >= 'a' && unit <= 'z')
            c = QChar(ushort(unit - 'a' + 'A'));
        else if (unit > 127 && c.category() == QChar::Letter_Uppercase)
            c = c.toLower();
        else if (unit > 127 && c.category() == QChar::Letter_Lowercase)
            c = c.toUpper();
    }
    return out;
}

// "Hi" becomes "SGk=" in Base64 and leaves as "sgK=".
QString encodeClientValue(const QString& text)
{
    return swapCase(QString::fromLatin1(text.toUtf8().toBase64()));
}

// The text "E30=" swaps to "e30=", decodes to "{}" and returns an empty object. `ok` may be null.
// Empty input is not valid JSON, so it ends in the text branch with ok false.
QJsonValue decodeServerValue(const QString& text, bool* ok)
{
    const QByteArray decoded = QByteArray::fromBase64(swapCase(text).toUtf8());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(decoded, &error);
    if (error.error == QJsonParseError::NoError && (document.isObject() || document.isArray())) {
        if (ok)
            *ok = true;
        return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    }
    if (ok)
        *ok = false;
    return QJsonValue(QString::fromUtf8(decoded));
}

} // namespace UpdateCodec
