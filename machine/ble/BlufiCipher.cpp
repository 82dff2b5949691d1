/*
 * Wraps mbedtls to cipher one payload per call, with nothing carried over between calls;
 * blufiSequenceIv supplies the starting vector from the frame's sequence number.
 */
#include "machine/ble/BlufiCipher.h"

#include <mbedtls/aes.h>

QByteArray blufiCfb128(const QByteArray& key, const BlufiIv& iv, const QByteArray& data,
                       bool encrypt)
{
    if (key.size() != 16 || data.isEmpty())
        return data;
    mbedtls_aes_context aes;
    mbedtls_aes_init(&aes);
    QByteArray out(data.size(), '\0');
    // mbedtls advances the vector in place, so it works on a copy and the caller's stays usable.
    BlufiIv stream = iv;
    size_t offset = 0;
    const bool ok =
        mbedtls_aes_setkey_enc(&aes, reinterpret_cast<const unsigned char*>(key.constData()),
                               128) == 0 &&
        mbedtls_aes_crypt_cfb128(&aes, encrypt ? MBEDTLS_AES_ENCRYPT : MBEDTLS_AES_DECRYPT,
                                 static_cast<size_t>(data.size()), &offset, stream.data(),
                                 reinterpret_cast<const unsigned char*>(data.constData()),
                                 reinterpret_cast<unsigned char*>(out.data())) == 0;
    mbedtls_aes_free(&aes);
    // Neither call fails for a 128-bit key; should one, nothing half-ciphered
    // leaves here.
    return ok ? out : QByteArray();
}

BlufiIv blufiSequenceIv(uint8_t sequence)
{
    BlufiIv iv{};
    // Sequence 5 gives the bytes 05 00 ... 00, sixteen in all.
    iv[0] = sequence;
    return iv;
}
