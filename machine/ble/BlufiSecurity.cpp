#include "machine/ble/BlufiSecurity.h"

#include "machine/ble/BlufiCipher.h"

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/dhm.h>
#include <mbedtls/entropy.h>
#include <mbedtls/md5.h>
#include <mbedtls/platform_util.h>

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <vector>

const char* const BlufiSecurity::kDefaultPrimeHex =
    "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA63B139B22514A0879"
    "8E3404DDEF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245E485B576625E7EC6F44C42E9A637ED6B"
    "0BFF5CB6F406B7EDEE386BFB5A899FA5AE9F24117C4B1FE649286651ECE65381FFFFFFFFFFFFFFFF";

namespace {

// Feeds only our own generator; the machine never sees it.
constexpr char kPersonalisation[] = "Tenon";

std::array<uint16_t, 256> makeCrcTable()
{
    std::array<uint16_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        uint16_t value = static_cast<uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x8000) ? static_cast<uint16_t>((value << 1) ^ 0x1021)
                                     : static_cast<uint16_t>(value << 1);
        table[static_cast<size_t>(i)] = value;
    }
    return table;
}

bool isHexText(const QString& text, int digits)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]+$"));
    return !text.isEmpty() && (digits <= 0 || text.size() == digits) && hex.match(text).hasMatch();
}

// The smallest group the agreement accepts, as the machines' own default.
constexpr size_t kMinPrimeBits = 1024;
// Miller-Rabin rounds for a prime someone else chose: a composite passes
// with a chance of at most 2^-80, the strength of a 1024-bit group.
constexpr int kPrimeTestRounds = 40;

} // namespace

struct BlufiSecurity::State
{
    mbedtls_dhm_context dhm;
    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context drbg;
    bool seeded = false;
    // Why the prime setting is refused; empty when it is usable.
    QString primeRefusal;
    bool primeOk = false;
    bool hasPrivate = false;
    size_t length = 0;
    QByteArray primeHex;
    QByteArray salt; // 32 bytes or empty

    State()
    {
        mbedtls_dhm_init(&dhm);
        mbedtls_entropy_init(&entropy);
        mbedtls_ctr_drbg_init(&drbg);
    }
    ~State()
    {
        mbedtls_dhm_free(&dhm);
        mbedtls_ctr_drbg_free(&drbg);
        mbedtls_entropy_free(&entropy);
        if (!salt.isEmpty())
            mbedtls_platform_zeroize(salt.data(), static_cast<size_t>(salt.size()));
    }

    // Checks the prime once: hexadecimal, at least kMinPrimeBits long and
    // prime. The built-in group is known to be one.
    void checkPrime()
    {
        if (primeHex.isEmpty()) {
            primeRefusal = QStringLiteral("is not a hexadecimal number");
            return;
        }
        mbedtls_mpi p;
        mbedtls_mpi_init(&p);
        if (mbedtls_mpi_read_string(&p, 16, primeHex.constData()) != 0)
            primeRefusal = QStringLiteral("is not a hexadecimal number");
        else if (mbedtls_mpi_bitlen(&p) < kMinPrimeBits)
            primeRefusal = QStringLiteral("has fewer than %1 bits").arg(kMinPrimeBits);
        else if (primeHex.compare(kDefaultPrimeHex, Qt::CaseInsensitive) == 0)
            primeRefusal.clear();
        else if (!seeded)
            primeRefusal = QStringLiteral("cannot be tested without a random generator");
        else if (mbedtls_mpi_is_prime_ext(&p, kPrimeTestRounds, mbedtls_ctr_drbg_random, &drbg) !=
                 0)
            primeRefusal = QStringLiteral("is not a prime");
        mbedtls_mpi_free(&p);
    }

    int readGroup()
    {
        primeOk = false;
        hasPrivate = false;
        length = 0;
        mbedtls_mpi p;
        mbedtls_mpi g;
        mbedtls_mpi_init(&p);
        mbedtls_mpi_init(&g);
        if (primeRefusal.isEmpty() && mbedtls_mpi_read_string(&p, 16, primeHex.constData()) == 0 &&
            mbedtls_mpi_read_string(&g, 16, "02") == 0 &&
            mbedtls_dhm_set_group(&dhm, &p, &g) == 0) {
            primeOk = true;
            length = mbedtls_mpi_size(&dhm.P);
        }
        mbedtls_mpi_free(&p);
        mbedtls_mpi_free(&g);
        return static_cast<int>(length);
    }
};

BlufiSecurity::BlufiSecurity(const BlufiKeySettings& settings) : state(std::make_unique<State>())
{
    const QString prime = settings.dhPrimeHex.trimmed();
    state->primeHex = prime.isEmpty() ? QByteArray(kDefaultPrimeHex) : prime.toLatin1();
    if (!prime.isEmpty() && !isHexText(prime, 0))
        state->primeHex.clear();
    const QString salt = settings.keySaltHex.trimmed();
    if (isHexText(salt, 64))
        state->salt = QByteArray::fromHex(salt.toLatin1());
    state->seeded = mbedtls_ctr_drbg_seed(&state->drbg, mbedtls_entropy_func, &state->entropy,
                                          reinterpret_cast<const unsigned char*>(kPersonalisation),
                                          sizeof(kPersonalisation) - 1) == 0;
    state->checkPrime();
    state->readGroup();
}

BlufiSecurity::~BlufiSecurity()
{
    if (!key.isEmpty())
        mbedtls_platform_zeroize(key.data(), static_cast<size_t>(key.size()));
}

int BlufiSecurity::initDH()
{
    return state->readGroup();
}

bool BlufiSecurity::primeValid() const
{
    return state->primeOk;
}

QString BlufiSecurity::primeRefusal() const
{
    if (!state->primeRefusal.isEmpty() || state->primeOk)
        return state->primeRefusal;
    return QStringLiteral("is not a usable group");
}

bool BlufiSecurity::hasSalt() const
{
    return state->salt.size() == 32;
}

QByteArray BlufiSecurity::getPBytes() const
{
    if (!state->primeOk)
        return {};
    QByteArray out(static_cast<int>(state->length), '\0');
    mbedtls_mpi_write_binary(&state->dhm.P, reinterpret_cast<unsigned char*>(out.data()),
                             state->length);
    return out;
}

QByteArray BlufiSecurity::getGBytes() const
{
    if (!state->primeOk)
        return {};
    const size_t size = mbedtls_mpi_size(&state->dhm.G);
    QByteArray out(static_cast<int>(size), '\0');
    mbedtls_mpi_write_binary(&state->dhm.G, reinterpret_cast<unsigned char*>(out.data()), size);
    return out;
}

bool BlufiSecurity::GetYBytesChecked(QByteArray& y)
{
    if (!state->primeOk || !state->seeded)
        return false;
    y.resize(static_cast<int>(state->length));
    const int result = mbedtls_dhm_make_public(
        &state->dhm, static_cast<int>(state->length), reinterpret_cast<unsigned char*>(y.data()),
        state->length, mbedtls_ctr_drbg_random, &state->drbg);
    state->hasPrivate = result == 0;
    return result == 0;
}

QByteArray BlufiSecurity::getYBytes()
{
    QByteArray y;
    return GetYBytesChecked(y) ? y : QByteArray();
}

bool BlufiSecurity::ComputeSharedKeyChecked(const QByteArray& peerY)
{
    if (!key.isEmpty())
        mbedtls_platform_zeroize(key.data(), static_cast<size_t>(key.size()));
    key.clear();
    if (!hasSalt() || !state->primeOk || !state->hasPrivate || !state->seeded)
        return false;
    if (peerY.isEmpty() || static_cast<size_t>(peerY.size()) > state->length)
        return false;
    // The reader refuses values outside 2 .. P-2.
    if (mbedtls_dhm_read_public(&state->dhm,
                                reinterpret_cast<const unsigned char*>(peerY.constData()),
                                static_cast<size_t>(peerY.size())) != 0)
        return false;
    std::vector<unsigned char> secret(std::max<size_t>(256, state->length), 0);
    size_t secretLength = 0;
    if (mbedtls_dhm_calc_secret(&state->dhm, secret.data(), secret.size(), &secretLength,
                                mbedtls_ctr_drbg_random, &state->drbg) != 0 ||
        secretLength == 0) {
        mbedtls_platform_zeroize(secret.data(), secret.size());
        return false;
    }
    for (size_t i = 0; i < secretLength; ++i)
        secret[i] ^= static_cast<unsigned char>(state->salt[static_cast<int>(i % 32)]);
    std::array<unsigned char, 16> digest{};
    const bool ok = mbedtls_md5_ret(secret.data(), secretLength, digest.data()) == 0;
    mbedtls_platform_zeroize(secret.data(), secret.size());
    if (!ok)
        return false;
    key = QByteArray(reinterpret_cast<const char*>(digest.data()), 16);
    mbedtls_platform_zeroize(digest.data(), digest.size());
    return true;
}

bool BlufiSecurity::computeSharedKey(const QByteArray& peerY)
{
    return ComputeSharedKeyChecked(peerY);
}

QByteArray BlufiSecurity::encrypt(const QByteArray& data, uint8_t sequence) const
{
    return blufiCfb128(key, blufiSequenceIv(sequence), data, true);
}

QByteArray BlufiSecurity::decrypt(const QByteArray& data, uint8_t sequence) const
{
    return blufiCfb128(key, blufiSequenceIv(sequence), data, false);
}

uint16_t BlufiSecurity::calcCRC(uint16_t crc, const uint8_t* data, int length)
{
    if (length <= 0 || !data)
        return crc;
    static const std::array<uint16_t, 256> table = makeCrcTable();
    uint16_t reg = static_cast<uint16_t>(~crc);
    for (int i = 0; i < length; ++i)
        reg = static_cast<uint16_t>((reg << 8) ^ table[((reg >> 8) ^ data[i]) & 0xFF]);
    return static_cast<uint16_t>(~reg);
}
