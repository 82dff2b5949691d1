#pragma once
// The light scrambling of the update service: Base64 text with the case of
// every letter swapped, both ways.

#include <QJsonValue>
#include <QString>

namespace UpdateCodec {

// Swaps the case of each UTF-16 unit on its own: ASCII letters directly,
// other units by their Unicode category; digits, "+", "/", "=" and the rest
// stay as they are.
QString swapCase(const QString& text);
// UTF-8, standard Base64, then swapCase.
QString encodeClientValue(const QString& text);
// swapCase, lenient Base64, then JSON: an object or an array with ok true;
// anything else comes back as the decoded text with ok false.
QJsonValue decodeServerValue(const QString& text, bool* ok);

} // namespace UpdateCodec
