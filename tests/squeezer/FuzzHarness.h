#pragma once
// One fuzz input run through the packet decoder, the container reader and an
// encode-decode round trip. Shared by the libFuzzer target and the test that
// replays its kept corpus.
#include <cstddef>
#include <cstdint>
#include <string>

namespace squeezer_test {

// Empty when every property held, else what broke. Memory faults are left
// to the sanitizers.
std::string fuzzOneInput(const std::uint8_t* data, std::size_t size);

} // namespace squeezer_test
