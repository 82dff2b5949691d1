// libFuzzer entry point; built only by scripts/fuzz-squeezer.
#include "FuzzHarness.h"

#include <cstdio>
#include <cstdlib>

// A non-empty text names what broke. The abort turns it into a crash, which makes libFuzzer keep
// the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string broken = squeezer_test::fuzzOneInput(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "squeezer fuzz: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
