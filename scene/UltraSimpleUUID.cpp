#include "scene/UltraSimpleUUID.h"

#include <array>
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
    std::uniform_real_distribution<double> pick(0.0, 62.0);

    std::lock_guard<std::mutex> lock(guard);
    std::string id(36, '-');
    for (std::size_t position = 0; position < id.size(); ++position) {
        if (position == 8 || position == 13 || position == 18 || position == 23)
            continue;
        const auto index = static_cast<std::size_t>(pick(engine));
        id[position] = alphabet[index < 62 ? index : 61];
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
