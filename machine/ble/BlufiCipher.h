#pragma once
// AES-128 in CFB-128 mode, the cipher of BluFi frame payloads. The block
// cipher runs in its encryption direction both ways; the output has the
// length of the input.

#include <QByteArray>

#include <array>
#include <cstdint>

using BlufiIv = std::array<uint8_t, 16>;

// key must hold 16 bytes; anything else returns the data unchanged.
QByteArray blufiCfb128(const QByteArray& key, const BlufiIv& iv, const QByteArray& data,
                       bool encrypt);

// The frame's initialisation vector: the sequence number, then zeros.
BlufiIv blufiSequenceIv(uint8_t sequence);
