#include "scene/UltraSimpleUUID.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <random>

namespace {

// One engine for the whole run, seeded once with a full state's worth of
// entropy. Reseeding a 32-bit seed per identifier made duplicates likely in
// large scenes (the birthday bound of 2^32), and a duplicate id makes the
// scene refuse a node.
std::string nextIdentifier()
{
    static std::mutex guard;
    static std::mt19937 engine = [] {
        std::random_device device("/dev/urandom");
        std::array<std::mt19937::result_type, std::mt19937::state_size> seed{};
        for (auto& word : seed)
            word = device();
        std::seed_seq sequence(seed.begin(), seed.end());
        return std::mt19937(sequence);
    }();
    static const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Five characters a draw, each uniform over the 62: one word of the
    // engine per five characters rather than two a character, which made
    // the ids a large part of building a scene of thousands of nodes.
    constexpr std::uint32_t kFive = 62u * 62u * 62u * 62u * 62u;
    std::uniform_int_distribution<std::uint32_t> pick(0, kFive - 1);

    std::lock_guard<std::mutex> lock(guard);
    std::string id(36, '-');
    std::uint32_t draw = 0;
    int left = 0;
    for (std::size_t position = 0; position < id.size(); ++position) {
        if (position == 8 || position == 13 || position == 18 || position == 23)
            continue;
        if (left == 0) {
            draw = pick(engine);
            left = 5;
        }
        id[position] = alphabet[draw % 62u];
        draw /= 62u;
        --left;
    }
    return id;
}

} // namespace

std::string UltraSimpleUUID::generate()
{
    return nextIdentifier();
}

std::string get_uuid()
{
    return nextIdentifier();
}
