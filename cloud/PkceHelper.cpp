/*
 * Builds the PKCE and state texts from system random numbers, with base64url so that the challenge
 * and state need no escaping in a URL.
 */
#include "cloud/PkceHelper.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

// PKCE allows verifiers of 43 to 128 characters.
constexpr int kVerifierLength = 64;
// Must stay a multiple of 4, because generateState() fills four bytes per random number.
constexpr int kStateBytes = 32;

QString base64Url(const QByteArray& bytes)
{
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

QString PkceHelper::generateCodeVerifier()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr quint64 size = sizeof(alphabet) - 1;
    QString verifier;
    verifier.reserve(kVerifierLength);
    for (int i = 0; i < kVerifierLength; ++i) {
        const quint64 r = QRandomGenerator::system()->generate();
        // Scales a 32-bit number to an index from 0 to 61 without a division: 0x80000000 gives 31,
        // the letter f. The product needs 64 bits, or its upper part would be lost.
        verifier += QLatin1Char(alphabet[(r * size) >> 32]);
    }
    return verifier;
}

QString PkceHelper::generateCodeChallenge(const QString& verifier)
{
    return base64Url(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
}

QString PkceHelper::generateState()
{
    QByteArray bytes(kStateBytes, Qt::Uninitialized);
    for (int i = 0; i < kStateBytes; i += 4) {
        const quint32 r = QRandomGenerator::system()->generate();
        for (int b = 0; b < 4; ++b)
            bytes[i + b] = char((r >> (8 * b)) & 0xff);
    }
    return base64Url(bytes);
}
