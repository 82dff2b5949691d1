// The BluFi key agreement, payload cipher and frame checksum, checked
// against published vectors and against the fake machine's own agreement.
#include "machine/ble/BlufiSecurity.h"
#include "machine/ble/BlufiCipher.h"
#include "tests/machine/ble/BlufiTestKeys.h"
#include "tests/support/fakeble/FakeBleBackend.h"
#include "tests/support/fakeble/FakeBlePeripheral.h"
#include "tests/support/fakeble/FakeBlufiDevice.h"

#include <gtest/gtest.h>

#include <mbedtls/bignum.h>
#include <mbedtls/dhm.h>

namespace {

// fromHex skips characters that are not hex digits, so a slip in a vector shows up as a shorter
// array and not as an error here.
QByteArray hexBytes(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex));
}

// Passing an earlier result as `start` continues that checksum, which the chaining check below
// relies on.
uint16_t crcOf(const QByteArray& bytes, uint16_t start = 0)
{
    return BlufiSecurity::calcCRC(start, reinterpret_cast<const uint8_t*>(bytes.constData()),
                                  bytes.size());
}

// P - 1 as big-endian bytes of the length of P.
QByteArray primeMinusOne(const BlufiSecurity& security)
{
    // Subtracts one with a borrow: trailing zero bytes turn to ff and the next byte to the left
    // loses one, as 01 00 00 becomes 00 ff ff. A prime P is odd, so its last byte is not zero and
    // only that byte changes. The value must not be zero, because the borrow needs a byte to take
    // from.
    QByteArray p = security.getPBytes();
    int i = p.size() - 1;
    while (i >= 0 && p[i] == '\0')
        p[i--] = '\xff';
    p[i] = static_cast<char>(static_cast<uint8_t>(p[i]) - 1);
    return p;
}

TEST(BlufiSecurity, ChecksumMatchesItsCheckValueChainsAndSkipsEmptyInput)
{
    EXPECT_EQ(crcOf("123456789"), 0xD64E);
    const QByteArray a = "12345";
    const QByteArray b = "6789";
    // The two parts join to "123456789", so the chained result is 0xD64E as well.
    EXPECT_EQ(crcOf(b, crcOf(a)), crcOf(a + b));
    // A length of zero or below must hand the start value back untouched. The negative case guards
    // against a signed length being taken for a huge unsigned one.
    EXPECT_EQ(BlufiSecurity::calcCRC(0x1234, reinterpret_cast<const uint8_t*>("x"), 0), 0x1234);
    EXPECT_EQ(BlufiSecurity::calcCRC(0x1234, reinterpret_cast<const uint8_t*>("x"), -3), 0x1234);
    // The fake machine's bit-by-bit form agrees on arbitrary bytes.
    QByteArray all;
    // Each byte value occurs once, including zero and those above 0x7f, where a signed char would
    // extend its sign.
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    EXPECT_EQ(crcOf(all), FakeBlufiDevice::checksum(all));
}

TEST(BlufiSecurity, CipherReproducesTheCfb128Aes128Vector)
{
    const QByteArray key = hexBytes("2b7e151628aed2a6abf7158809cf4f3c");
    BlufiIv iv{};
    for (int i = 0; i < 16; ++i)
        iv[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    // Two blocks of 16 bytes. The first depends on the IV, the second on the feedback of the first
    // cipher block.
    const QByteArray plain =
        hexBytes("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    const QByteArray cipher = blufiCfb128(key, iv, plain, true);
    // Checked by halves, so a failure tells a wrong key or IV from wrong chaining.
    EXPECT_EQ(cipher.left(16).toHex(), QByteArray("3b3fd92eb72dad20333449f8e83cfb4a"));
    EXPECT_EQ(cipher.mid(16).toHex(), QByteArray("c8a64537a0b3a93fcde3cdad9f1ce58b"));
    // The same `iv` serves again, so this also needs the encryption to leave the caller's IV as it
    // was.
    EXPECT_EQ(blufiCfb128(key, iv, cipher, false), plain);
}

TEST(BlufiSecurity, GroupIsTheDefaultPrimeAndTwo)
{
    BlufiSecurity security(blufi_test::testKeys());
    EXPECT_TRUE(security.primeValid());
    EXPECT_EQ(security.getPBytes().size(), 128);
    // toHex gives lower case, hence toUpper; the constant has to stay in upper case for this to
    // match.
    EXPECT_EQ(security.getPBytes().toHex().toUpper(), QByteArray(BlufiSecurity::kDefaultPrimeHex));
    EXPECT_EQ(security.getGBytes(), QByteArray(1, '\x02'));
    // The result is the length of P in bytes: 1024 bits are 128 bytes.
    EXPECT_EQ(security.initDH(), 128);
}

TEST(BlufiSecurity, PublicValuesAreFreshAndPadded)
{
    BlufiSecurity security(blufi_test::testKeys());
    QByteArray first;
    QByteArray second;
    ASSERT_TRUE(security.GetYBytesChecked(first));
    ASSERT_TRUE(security.GetYBytesChecked(second));
    // A public value with leading zero bytes must still fill the length of P. One run rarely draws
    // such a value, so a loss of the padding may pass here unnoticed for a while.
    EXPECT_EQ(first.size(), 128);
    EXPECT_EQ(second.size(), 128);
    EXPECT_NE(first, second);
}

TEST(BlufiSecurity, DerivedKeyEqualsTheFakeMachines)
{
    FakeBleBackend stack;
    FakeBlufiDevice device(stack.makePeripheral("AA:BB:CC:DD:EE:01", "Orvik_Key"));
    BlufiSecurity security(blufi_test::testKeys());
    QByteArray y;
    // The order matters: our public value comes first, the machine derives its key from it and
    // answers with its own, and only then can our side derive the same key.
    ASSERT_TRUE(security.GetYBytesChecked(y));
    const QByteArray deviceY = device.agree(security.getPBytes(), security.getGBytes(), y);
    ASSERT_EQ(deviceY.size(), 128);
    ASSERT_TRUE(security.ComputeSharedKeyChecked(deviceY));
    EXPECT_EQ(security.sessionKey().size(), 16);
    EXPECT_EQ(security.sessionKey(), device.key());
}

TEST(BlufiSecurity, PeerValuesOutsideTheGroupAreRefusedWithTheKeyEmpty)
{
    BlufiSecurity security(blufi_test::testKeys());
    QByteArray y;
    ASSERT_TRUE(security.GetYBytesChecked(y));
    // The number 1 as a big-endian value padded to the length of P.
    QByteArray one(128, '\0');
    one[127] = 1;
    // Raised to any power, 1 stays 1 and P - 1 gives only 1 or P - 1, so the shared secret would
    // be known without a private number. P itself counts as 0 in the group, and 129 bytes are
    // longer than P.
    const struct
    {
        const char* what;
        QByteArray value;
    } cases[] = {
        {"empty", QByteArray()},
        {"129 bytes", QByteArray(129, '\x07')},
        {"one", one},
        {"one, short form", QByteArray(1, '\x01')},
        {"P - 1", primeMinusOne(security)},
        {"P itself", security.getPBytes()},
    };
    for (const auto& c : cases) {
        // A good derivation first, so a refusal must clear the key.
        FakeBleBackend stack;
        FakeBlufiDevice device(stack.makePeripheral("AA:BB:CC:DD:EE:02", "Orvik_Key"));
        ASSERT_TRUE(security.GetYBytesChecked(y));
        ASSERT_TRUE(security.ComputeSharedKeyChecked(
            device.agree(security.getPBytes(), security.getGBytes(), y)));
        EXPECT_FALSE(security.ComputeSharedKeyChecked(c.value)) << c.what;
        EXPECT_FALSE(security.hasKey()) << c.what;
        EXPECT_TRUE(security.sessionKey().isEmpty()) << c.what;
    }
}

TEST(BlufiSecurity, PayloadRoundTripsWithItsSequenceAndGarblesWithAnother)
{
    FakeBleBackend stack;
    FakeBlufiDevice device(stack.makePeripheral("AA:BB:CC:DD:EE:03", "Orvik_Key"));
    BlufiSecurity security(blufi_test::testKeys());
    // 50 bytes, so three full blocks and two bytes over. The equal size checked below shows that
    // no padding is added.
    const QByteArray payload = "Shop Net? and a password of some length, 40+ bytes";
    // Before any key both directions pass the data through.
    EXPECT_EQ(security.encrypt(payload, 7), payload);
    EXPECT_EQ(security.decrypt(payload, 7), payload);

    QByteArray y;
    ASSERT_TRUE(security.GetYBytesChecked(y));
    ASSERT_TRUE(security.ComputeSharedKeyChecked(
        device.agree(security.getPBytes(), security.getGBytes(), y)));
    const QByteArray cipher = security.encrypt(payload, 7);
    EXPECT_EQ(cipher.size(), payload.size());
    EXPECT_NE(cipher, payload);
    EXPECT_EQ(security.decrypt(cipher, 7), payload);
    // In CFB a wrong IV spoils only the first block, since later blocks depend on the cipher text
    // before them. That is why just the first 16 bytes are compared.
    const QByteArray wrong = security.decrypt(cipher, 8);
    EXPECT_NE(wrong.left(16), payload.left(16));
}

TEST(BlufiSecurity, WithoutAUsableSaltNoKeyIsEverDerived)
{
    FakeBleBackend stack;
    FakeBlufiDevice device(stack.makePeripheral("AA:BB:CC:DD:EE:04", "Orvik_Key"));
    // No salt, one of two bytes, 64 characters that are not hex digits, and the fake machine's
    // salt with one byte too many.
    const QString salts[] = {QString(), QStringLiteral("00ff"), QString(64, QLatin1Char('g')),
                             QString::fromLatin1(FakeBlufiDevice::kTestSaltHex) + "00"};
    for (const QString& salt : salts) {
        BlufiKeySettings keys;
        keys.keySaltHex = salt;
        BlufiSecurity security(keys);
        EXPECT_FALSE(security.hasSalt()) << salt.toStdString();
        QByteArray y;
        // The public value needs no salt, so this step succeeds and the refusal comes only at the
        // derivation.
        ASSERT_TRUE(security.GetYBytesChecked(y));
        EXPECT_FALSE(security.ComputeSharedKeyChecked(
            device.agree(security.getPBytes(), security.getGBytes(), y)));
        EXPECT_FALSE(security.hasKey());
    }
}

// The square of a number given in hexadecimal, in hexadecimal.
QString squared(const char* hex)
{
    mbedtls_mpi value;
    mbedtls_mpi square;
    mbedtls_mpi_init(&value);
    mbedtls_mpi_init(&square);
    char text[1024] = {};
    size_t length = 0;
    // The chain stops at the first failure, and both numbers can be freed either way because they
    // were initialised first. The square of a 1024-bit number has at most 2048 bits, or 512
    // digits, so the buffer is large enough.
    const bool ok = mbedtls_mpi_read_string(&value, 16, hex) == 0 &&
                    mbedtls_mpi_mul_mpi(&square, &value, &value) == 0 &&
                    mbedtls_mpi_write_string(&square, 16, text, sizeof text, &length) == 0;
    mbedtls_mpi_free(&value);
    mbedtls_mpi_free(&square);
    // An empty string selects the default prime, so a failure here makes the "is not a prime" case
    // fail and not pass by accident.
    return ok ? QString::fromLatin1(text) : QString();
}

// A prime of our own choosing travels to the machine; it must be a prime
// of at least 1024 bits, or nothing is agreed at all.
TEST(BlufiPrimeSetting, OnlyAPrimeOfAtLeast1024BitsIsUsed)
{
    const unsigned char modp2048[] = MBEDTLS_DHM_RFC3526_MODP_2048_P_BIN;
    const QString prime2048 = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(modp2048), sizeof modp2048).toHex());
    struct Case
    {
        QString prime;
        int bytes;           // of P when used
        const char* refusal; // empty: used
    };
    // An empty setting means the default prime. P has 128 bytes for 1024 bits and 256 for 2048,
    // and a refused setting leaves P empty.
    const Case cases[] = {
        {QString(), 128, ""},
        {prime2048, 256, ""},
        {QString::fromLatin1(BlufiSecurity::kDefaultPrimeHex).toLower(), 128, ""},
        {QStringLiteral("not hex"), 0, "is not a hexadecimal number"},
        {QStringLiteral("0"), 0, "has fewer than 1024 bits"},
        // 2^64 - 59 is prime but far too small to keep a key.
        {QStringLiteral("FFFFFFFFFFFFFFC5"), 0, "has fewer than 1024 bits"},
        // The default prime without its top digit: 1020 bits.
        {QString::fromLatin1(BlufiSecurity::kDefaultPrimeHex).mid(1), 0,
         "has fewer than 1024 bits"},
        // 2^1024 - 1 is odd and long enough, and divisible by 3.
        {QString(256, QLatin1Char('F')), 0, "is not a prime"},
        // 2^1024 is even.
        {QStringLiteral("1") + QString(256, QLatin1Char('0')), 0, "is not a prime"},
        // The square of the default prime has no small factor to find: only
        // the probabilistic test tells it from a prime.
        {squared(BlufiSecurity::kDefaultPrimeHex), 0, "is not a prime"},
    };
    // The salt is the same good one in every case, so only the prime decides the outcome.
    BlufiKeySettings keys = blufi_test::testKeys();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prime.left(24).toStdString());
        keys.dhPrimeHex = c.prime;
        BlufiSecurity security(keys);
        EXPECT_EQ(security.primeRefusal().toStdString(), c.refusal);
        EXPECT_EQ(security.primeValid(), *c.refusal == '\0');
        EXPECT_EQ(security.getPBytes().size(), c.bytes);
        EXPECT_EQ(security.initDH(), c.bytes);
        QByteArray y;
        // With a refused prime not even a public value may come out, so nothing can be sent to the
        // machine.
        EXPECT_EQ(security.GetYBytesChecked(y), *c.refusal == '\0');
    }
}

} // namespace
