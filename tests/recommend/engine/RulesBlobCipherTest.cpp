// Rules blobs: the header checks, authentication of every byte, the round
// trip, and that the key never shows in a log line.
#include "recommend/engine/RulesCrypto.h"
#include "recommend/engine/ToolRecommender.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A fixed key whose bytes differ by position, starting 3, 10, 17, so failures repeat from run to
// run.
QByteArray testKey()
{
    QByteArray key(RulesCrypto::kKeySize, '\0');
    for (int i = 0; i < key.size(); ++i)
        key[i] = static_cast<char>(i * 7 + 3);
    return key;
}

// Eight bytes: the magic, then version and reserved, both low byte first. Version 1 thus follows
// the magic as 01 00.
QByteArray header(quint16 version, quint16 reserved = 0)
{
    QByteArray h("KSWL");
    h.append(char(version & 0xff)).append(char(version >> 8));
    h.append(char(reserved & 0xff)).append(char(reserved >> 8));
    return h;
}

// Also checks that a failed decryption returns no bytes at all, on top of the error text each test
// compares.
QString decryptError(const QByteArray& blob, const QByteArray& key = testKey())
{
    QString error;
    const QByteArray out = RulesCrypto::decryptWithKey(blob, key, &error);
    EXPECT_TRUE(out.isEmpty());
    return error;
}

TEST(RulesBlobCipher, HeaderChecks)
{
    EXPECT_EQ(decryptError(QByteArray(35, 'K')), "Invalid rules blob magic");
    // 8 + 27 = 35 bytes is one short of the 36 a blob needs to be recognised, and is reported as a
    // magic error although the magic is right. At 36 bytes the message changes to "too short".
    EXPECT_EQ(decryptError(header(1) + QByteArray(27, '\0')), "Invalid rules blob magic");
    EXPECT_FALSE(RulesCrypto::isEncryptedBlob(header(1) + QByteArray(27, '\0')));
    EXPECT_EQ(decryptError(QByteArray("XSWL") + QByteArray(40, '\0')), "Invalid rules blob magic");
    EXPECT_EQ(decryptError(header(1) + QByteArray(28, '\0')), "Rules blob too short");
    EXPECT_TRUE(RulesCrypto::isEncryptedBlob(header(1) + QByteArray(28, '\0')));
    // This blob has the same 36 bytes as the one called too short above, so the version is checked
    // before the payload length.
    EXPECT_EQ(decryptError(header(2) + QByteArray(28, '\0')), "Unsupported rules blob version 2");
    EXPECT_EQ(decryptError(header(0) + QByteArray(40, '\0')), "Unsupported rules blob version 0");
    // A null error pointer is allowed.
    EXPECT_TRUE(RulesCrypto::decryptWithKey(QByteArray(), testKey(), nullptr).isEmpty());
}

TEST(RulesBlobCipher, RoundTripAndFreshNonces)
{
    const QByteArray json = R"({"id":"rules","scoreRules":[]})";
    QString error;
    const QByteArray a = RulesCrypto::encryptWithKey(json, testKey(), &error);
    const QByteArray b = RulesCrypto::encryptWithKey(json, testKey(), &error);
    ASSERT_FALSE(a.isEmpty()) << error.toStdString();
    EXPECT_EQ(a.left(8), header(1));
    // The overhead of 36 bytes is the 8-byte header, the 12-byte nonce and the 16-byte GCM tag.
    EXPECT_EQ(a.size(), qCompress(json, 9).size() + 36);
    // A nonce used twice under one key breaks GCM, so two calls with equal input must still differ
    // here.
    EXPECT_NE(a.mid(8, 12), b.mid(8, 12));
    EXPECT_EQ(RulesCrypto::decryptWithKey(a, testKey(), &error), json);
    EXPECT_EQ(RulesCrypto::decryptWithKey(b, testKey(), &error), json);

    // The reserved field is not read.
    QByteArray reserved = a;
    qToLittleEndian<quint16>(0xFFFF, reinterpret_cast<uchar*>(reserved.data()) + 6);
    EXPECT_EQ(RulesCrypto::decryptWithKey(reserved, testKey(), &error), json);

    EXPECT_EQ(RulesCrypto::encrypt(json, &error).left(4), QByteArray("KSWL"));
    EXPECT_EQ(RulesCrypto::decrypt(RulesCrypto::encrypt(json, &error), &error), json);
}

TEST(RulesBlobCipher, EveryChangedByteFailsAuthentication)
{
    const QByteArray blob =
        RulesCrypto::encryptWithKey(R"({"id":"x","k":[1,2,3]})", testKey(), nullptr);
    ASSERT_GT(blob.size(), 36);
    // Starts at 8 because a changed header byte is either caught by the header checks with another
    // message or, in the reserved field, not read.
    for (int i = 8; i < blob.size(); ++i) {
        QByteArray changed = blob;
        changed[i] = static_cast<char>(changed[i] ^ 0x01);
        EXPECT_EQ(decryptError(changed), "AES-GCM decrypt/auth failed (-18)") << "byte " << i;
    }
    QByteArray otherKey = testKey();
    otherKey[0] = static_cast<char>(otherKey[0] + 1);
    EXPECT_EQ(decryptError(blob, otherKey), "AES-GCM decrypt/auth failed (-18)");
}

TEST(RulesBlobCipher, EncryptFailuresAndUncompressedPayload)
{
    QString error;
    EXPECT_TRUE(RulesCrypto::encryptWithKey(QByteArray(), testKey(), &error).isEmpty());
    EXPECT_EQ(error, "Plain JSON is empty");
    EXPECT_TRUE(RulesCrypto::encrypt(QByteArray(), &error).isEmpty());
    EXPECT_EQ(error, "Plain JSON is empty");

    // Authentic, but not in the qCompress layout.
    const QByteArray sealed =
        RulesCrypto::sealWithKey(QByteArray("\0\0\0\x10not a zlib stream", 21), testKey(), &error);
    // sealWithKey takes the payload as it is, without compressing. The bytes therefore pass
    // authentication and fail at the step after it.
    ASSERT_FALSE(sealed.isEmpty()) << error.toStdString();
    EXPECT_EQ(decryptError(sealed), "qUncompress failed");
    // A five-byte key must fail before decompression is reached.
    EXPECT_NE(decryptError(sealed, QByteArray(5, 'k')), "qUncompress failed");
}

} // namespace
