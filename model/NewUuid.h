#pragma once
// Identities of operations and cutters: a random uuid in braced form,
// "{" 8-4-4-4-12 lower-case hexadecimal digits "}".

#include <QUuid>

#include <string>

inline std::string newBracedUuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toStdString();
}
