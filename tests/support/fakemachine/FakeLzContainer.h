#pragma once
// Decoding of an uploaded squeezer container on the fake machine's side.

#include "tests/support/fakemachine/FakeFrameCodec.h"

#include <string>

namespace fakemachine {

// An upload is taken for a container when the machine keeps compressed files
// and the bytes start with two zero bytes (the high half of the first
// packet's length).
bool looksLikeContainer(const Bytes& bytes);

struct ContainerContent
{
    bool ok = false;
    Bytes data;
    std::string error;
};

// Restores every block and checks the stored checksum.
ContainerContent decodeContainer(const Bytes& container);

// 32 lowercase hexadecimal digits.
std::string md5Hex(const Bytes& bytes);

} // namespace fakemachine
