#pragma once
// Rules blobs: a rule set's JSON text, compressed (qCompress layout) and
// sealed with AES-256-GCM under the program's rules key, behind the header
// "KSWL", version 1, reserved 0 and a fresh 12-byte nonce; the 16-byte tag
// closes the blob. This keeps the shipped rule sets from casual reading and
// editing; anyone holding the program can recover the key, so it is no
// secret in the strong sense.
//
// No state: every call sets up and frees its own contexts (any thread).
// Nothing is logged here, and no error text ever holds key material.

#include <QByteArray>
#include <QString>

class RulesCrypto
{
public:
    static constexpr int kKeySize = 32;

    static bool isEncryptedBlob(const QByteArray& data);
    // Under the program's rules key (the build setting's key file).
    static QByteArray decrypt(const QByteArray& blob, QString* error);
    static QByteArray encrypt(const QByteArray& json, QString* error);

    // The same under a given 32-byte key: for the blob build tool and for
    // tests that must not depend on the program's key.
    static QByteArray decryptWithKey(const QByteArray& blob, const QByteArray& key, QString* error);
    static QByteArray encryptWithKey(const QByteArray& json, const QByteArray& key, QString* error);

    // Seals bytes as they are (no compression): the second half of
    // `encryptWithKey`, open so tests can seal a payload that is not
    // qCompress output.
    static QByteArray sealWithKey(const QByteArray& packed, const QByteArray& key, QString* error);

    // Reads a key file (64 hex digits, blanks and line ends ignored);
    // false with a reason that never quotes the file's content.
    static bool readKeyFile(const QString& path, QByteArray* key, QString* error);
};
