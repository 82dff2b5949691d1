#pragma once
// Indented JSON text of an object tree, written straight into one growing
// buffer. The bytes are the ones QJsonDocument::toJson(Indented) writes for
// the same object (key order, four-space indent, number forms, escapes), so
// files written before and after read and compare alike; only the many
// small temporaries Qt's writer makes per key, string and number are gone.

#include <QByteArray>
#include <QJsonObject>

namespace JsonText {

QByteArray indented(const QJsonObject& object);

} // namespace JsonText
