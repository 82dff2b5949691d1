#pragma once
// The per-connection state of a BluFi exchange: what is sent how, the
// sequence numbers each way and the message being reassembled.

#include <QByteArray>

#include <cstdint>

struct BlufiSession
{
    bool encrypt = false;
    bool checksum = false;
    bool requireAck = false;
    // The sequence of the last frame sent: the next one carries 0.
    uint8_t sendSequence = 255;
    int lastReceivedSequence = -1;
    QByteArray reassembly;

    void reset() { *this = BlufiSession(); }
};
