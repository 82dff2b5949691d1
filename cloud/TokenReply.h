#pragma once
// What the identity provider's token endpoint answered: the fields the
// login reads, whether the provider answered at all, and whether it refused
// the grant itself (400 or 401 with "invalid_grant"), which alone means the
// refresh token is gone. Holds token texts: never log it.

#include <QString>

class QNetworkReply;

struct TokenReply
{
    bool reachedProvider = false; // an HTTP status came back
    int httpStatus = 0;
    QString errorText; // the network's or the server's, for the failure signal
    QString accessToken;
    QString idToken;
    QString refreshToken;
    int expiresIn = 0;
    QString error; // the answer's "error"

    // A whole 2xx answer came back.
    bool succeeded() const
    {
        return reachedProvider && errorText.isEmpty() && httpStatus >= 200 && httpStatus < 300;
    }
    bool refusedGrant() const
    {
        return (httpStatus == 400 || httpStatus == 401) && error == QLatin1String("invalid_grant");
    }

    // Reads a finished reply.
    static TokenReply read(QNetworkReply& reply);
};
