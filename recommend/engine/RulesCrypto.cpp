/*
 * Compresses rules JSON, encrypts it with AES-GCM into a binary blob, and reverses both steps. On
 * the way in, encryptWithKey() compresses and sealWithKey() adds a fresh IV, the header and the
 * tag; decryptWithKey() checks header, version and key size, then the tag, and decompresses last.
 * A blob is header, IV, ciphertext and tag, and both directions derive their offsets from the same
 * constants, so a change to one must suit both. Functions that return data signal failure with an
 * empty array and a text in the optional error string.
 */
#include "recommend/engine/RulesCrypto.h"

#include "RulesKeyData.h"

#include <QFile>
#include <QtEndian>

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/gcm.h>

namespace {

constexpr int kHeaderSize = 8;
constexpr int kIvSize = 12;
constexpr int kTagSize = 16;
// 8 + 12 + 16 = 36 bytes that surround the ciphertext, so a blob is always 36 bytes longer than
// its packed content.
constexpr int kOverhead = kHeaderSize + kIvSize + kTagSize;
// Four characters without a terminating zero, which is why each use passes the length 4
// explicitly.
const char kMagic[4] = {'K', 'S', 'W', 'L'};
// Seeds the nonce generator; fixed length, no secret.
const char kPersonalisation[] = "brenwick-rules-iv";
// sizeof counts the terminating zero, so 1 is taken off here and again where the text is passed to
// the generator.
static_assert(sizeof(kPersonalisation) - 1 == 17, "personalisation is 17 bytes");

// Callers may pass null when they do not want the text. The string is not cleared on success, so
// the return value, not the text, tells whether a call worked.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The pointer belongs to the array and holds only while that array lives and is not modified.
const unsigned char* bytes(const QByteArray& a)
{
    return reinterpret_cast<const unsigned char*>(a.constData());
}

// The GCM context freed on every path.
struct Gcm
{
    mbedtls_gcm_context ctx;
    Gcm() { mbedtls_gcm_init(&ctx); }
    ~Gcm() { mbedtls_gcm_free(&ctx); }
    // A copy would share the internals of the context, and both destructors would then free them.
    Gcm(const Gcm&) = delete;
    Gcm& operator=(const Gcm&) = delete;
};

QByteArray programKey()
{
    return QByteArray(reinterpret_cast<const char*>(brenwick_rules_key::kBytes),
                      RulesCrypto::kKeySize);
}

} // namespace

// A cheap check of length and magic only; the version is left to decryptWithKey(). The minimum
// length is what lets the later reads of version, IV and tag stay inside the blob.
bool RulesCrypto::isEncryptedBlob(const QByteArray& data)
{
    return data.size() >= kOverhead && data.startsWith(QByteArray(kMagic, 4));
}

QByteArray RulesCrypto::decrypt(const QByteArray& blob, QString* error)
{
    return decryptWithKey(blob, programKey(), error);
}

QByteArray RulesCrypto::encrypt(const QByteArray& json, QString* error)
{
    return encryptWithKey(json, programKey(), error);
}

QByteArray RulesCrypto::decryptWithKey(const QByteArray& blob, const QByteArray& key,
                                       QString* error)
{
    if (!isEncryptedBlob(blob)) {
        setError(error, QStringLiteral("Invalid rules blob magic"));
        return {};
    }
    // The version sits at offset 4, right after the magic, and is read as little-endian to match
    // sealWithKey() on every platform.
    const quint16 version = qFromLittleEndian<quint16>(bytes(blob) + 4);
    if (version != 1) {
        setError(error, QStringLiteral("Unsupported rules blob version %1").arg(version));
        return {};
    }
    // Exactly 36 bytes pass the check above but leave no ciphertext. Past this point n is at least
    // 1.
    if (blob.size() == kOverhead) {
        setError(error, QStringLiteral("Rules blob too short"));
        return {};
    }
    if (key.size() != kKeySize) {
        setError(error, QStringLiteral("Rules key must be %1 bytes").arg(kKeySize));
        return {};
    }

    // For a blob of 136 bytes n is 100: the ciphertext starts at 8 + 12 = 20 and the tag at 120.
    const int n = blob.size() - kOverhead;
    QByteArray plain(n, Qt::Uninitialized);
    {
        Gcm gcm;
        // mbedTLS takes the key length in bits, hence the factor 8.
        int rc = mbedtls_gcm_setkey(&gcm.ctx, MBEDTLS_CIPHER_ID_AES, bytes(key), kKeySize * 8);
        if (rc != 0) {
            setError(error, QStringLiteral("mbedtls_gcm_setkey failed (%1)").arg(rc));
            return {};
        }
        rc = mbedtls_gcm_auth_decrypt(&gcm.ctx, static_cast<size_t>(n), bytes(blob) + kHeaderSize,
                                      kIvSize, nullptr, 0, bytes(blob) + kHeaderSize + kIvSize + n,
                                      kTagSize, bytes(blob) + kHeaderSize + kIvSize,
                                      reinterpret_cast<unsigned char*>(plain.data()));
        // A wrong key and a changed ciphertext, IV or tag both end here, because the tag no longer
        // matches.
        if (rc != 0) {
            // Nothing of an unauthenticated blob leaves this function.
            plain.fill('\0');
            setError(error, QStringLiteral("AES-GCM decrypt/auth failed (%1)").arg(rc));
            return {};
        }
    }
    // Reads the format of qCompress(), which puts the expected length in front of the zlib data.
    // Damaged data gives an empty result, and so would empty JSON, which encryptWithKey() refuses
    // for its part.
    QByteArray json = qUncompress(plain);
    if (json.isEmpty()) {
        setError(error, QStringLiteral("qUncompress failed"));
        return {};
    }
    return json;
}

QByteArray RulesCrypto::encryptWithKey(const QByteArray& json, const QByteArray& key,
                                       QString* error)
{
    if (json.isEmpty()) {
        setError(error, QStringLiteral("Plain JSON is empty"));
        return {};
    }
    // sealWithKey() tests the same thing, but checking here avoids compressing for a key that
    // cannot be used.
    if (key.size() != kKeySize) {
        setError(error, QStringLiteral("Rules key must be %1 bytes").arg(kKeySize));
        return {};
    }
    const QByteArray packed = qCompress(json, 9);
    if (packed.isEmpty()) {
        setError(error, QStringLiteral("qCompress failed"));
        return {};
    }
    return sealWithKey(packed, key, error);
}

// Expects data already packed by qCompress() and does not verify it; anything else would seal
// normally and then fail in decryptWithKey() at the decompression step.
QByteArray RulesCrypto::sealWithKey(const QByteArray& packed, const QByteArray& key, QString* error)
{
    if (key.size() != kKeySize) {
        setError(error, QStringLiteral("Rules key must be %1 bytes").arg(kKeySize));
        return {};
    }
    // GCM needs a different IV for each message under the same key, so one is drawn per call.
    // Sealing the same data twice therefore gives different blobs.
    unsigned char iv[kIvSize];
    {
        mbedtls_entropy_context entropy;
        mbedtls_ctr_drbg_context drbg;
        mbedtls_entropy_init(&entropy);
        mbedtls_ctr_drbg_init(&drbg);
        int rc = mbedtls_ctr_drbg_seed(&drbg, mbedtls_entropy_func, &entropy,
                                       reinterpret_cast<const unsigned char*>(kPersonalisation),
                                       sizeof(kPersonalisation) - 1);
        if (rc == 0) {
            rc = mbedtls_ctr_drbg_random(&drbg, iv, kIvSize);
            // Both contexts are freed before rc is looked at, so the early return leaks nothing.
            // The generator goes first because it was seeded with a pointer to the entropy
            // context.
            mbedtls_ctr_drbg_free(&drbg);
            mbedtls_entropy_free(&entropy);
            if (rc != 0) {
                setError(error, QStringLiteral("Failed to generate IV (%1)").arg(rc));
                return {};
            }
        } else {
            mbedtls_ctr_drbg_free(&drbg);
            mbedtls_entropy_free(&entropy);
            setError(error, QStringLiteral("Failed to seed RNG (%1)").arg(rc));
            return {};
        }
    }

    const int n = packed.size();
    QByteArray blob(kOverhead + n, '\0');
    auto* out = reinterpret_cast<unsigned char*>(blob.data());
    memcpy(out, kMagic, 4);
    qToLittleEndian<quint16>(1, out + 4);
    // Bytes 6 and 7 fill the header up to its 8 bytes; decryptWithKey() does not read them.
    qToLittleEndian<quint16>(0, out + 6);
    memcpy(out + kHeaderSize, iv, kIvSize);

    Gcm gcm;
    int rc = mbedtls_gcm_setkey(&gcm.ctx, MBEDTLS_CIPHER_ID_AES, bytes(key), kKeySize * 8);
    if (rc != 0) {
        setError(error, QStringLiteral("mbedtls_gcm_setkey failed (%1)").arg(rc));
        return {};
    }
    // GCM does not pad, so the ciphertext is exactly n bytes long and the tag can be written
    // directly behind it.
    rc = mbedtls_gcm_crypt_and_tag(&gcm.ctx, MBEDTLS_GCM_ENCRYPT, static_cast<size_t>(n), iv,
                                   kIvSize, nullptr, 0, bytes(packed), out + kHeaderSize + kIvSize,
                                   kTagSize, out + kHeaderSize + kIvSize + n);
    if (rc != 0) {
        setError(error, QStringLiteral("AES-GCM encrypt failed (%1)").arg(rc));
        return {};
    }
    return blob;
}

// Reads a key written as hex digits; spaces, tabs and line breaks are ignored, so the digits may
// be grouped or wrapped. *key is written only on success, and a null key just checks the file.
bool RulesCrypto::readKeyFile(const QString& path, QByteArray* key, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Cannot open rules key file %1").arg(path));
        return false;
    }
    QByteArray hex;
    for (char c : file.readAll()) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        const bool digit =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        // Other characters are refused here because QByteArray::fromHex() would skip them silently
        // and hide a typing error.
        if (!digit) {
            setError(error, QStringLiteral("Rules key file %1 holds a character that is not a "
                                           "hex digit")
                                .arg(path));
            return false;
        }
        hex.append(c);
    }
    // Two hex digits make one byte, so this guarantees a key of exactly kKeySize bytes, the size
    // the encrypt and decrypt functions insist on.
    if (hex.size() != kKeySize * 2) {
        setError(error, QStringLiteral("Rules key file %1 must hold %2 hex digits")
                            .arg(path)
                            .arg(kKeySize * 2));
        return false;
    }
    if (key)
        *key = QByteArray::fromHex(hex);
    return true;
}
