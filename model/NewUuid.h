#pragma once
// Identities of operations and cutters: a random uuid in braced form,
// "{" 8-4-4-4-12 lower-case hexadecimal digits "}".

#include <QRandomGenerator>
#include <QUuid>

#include <string>

// A random (version 4) uuid from the process's generator, which the system's
// seeds. QUuid::createUuid asks the system's generator for every uuid, and
// where the processor has one that is a hardware instruction taking about a
// microsecond: a tenth of reading a large project, whose every operation
// and cutter is made with a fresh id before the stored one replaces it.
inline QUuid newRandomUuid()
{
    quint32 words[4];
    QRandomGenerator::global()->fillRange(words);
    QUuid uuid;
    uuid.data1 = words[0];
    uuid.data2 = ushort(words[1] >> 16);
    uuid.data3 = ushort((words[1] & 0x0fff) | 0x4000);
    for (int i = 0; i < 4; ++i) {
        uuid.data4[i] = uchar(words[2] >> (8 * i));
        uuid.data4[4 + i] = uchar(words[3] >> (8 * i));
    }
    uuid.data4[0] = uchar((uuid.data4[0] & 0x3f) | 0x80);
    return uuid;
}

inline std::string newBracedUuid()
{
    return newRandomUuid().toString(QUuid::WithBraces).toStdString();
}
