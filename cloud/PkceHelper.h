#pragma once
// The random texts of one login attempt: the PKCE code verifier and its S256
// challenge, and the attempt's state. All drawn from the operating system's
// secure generator.

#include <QString>

class PkceHelper
{
public:
    // 64 characters of A-Z, a-z and 0-9.
    static QString generateCodeVerifier();
    // SHA-256 of the verifier's UTF-8 bytes in base64url without "=".
    static QString generateCodeChallenge(const QString& verifier);
    // 32 random bytes in base64url without "=" (43 characters).
    static QString generateState();
};
