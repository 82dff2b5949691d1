/*
 * Creates a login attempt with fresh secrets and decides whether a returning state may still use
 * it. The caller supplies the time to begin(), pending() and accepts(), so the checks read no
 * clock themselves. accepts() does not use the attempt up; consume() has to be called for that.
 */
#include "cloud/LoginAttempt.h"

#include "cloud/PkceHelper.h"

#include <QByteArray>

LoginAttempt LoginAttempt::begin(bool loopback, const QString& redirectUri, const QDateTime& now)
{
    LoginAttempt attempt;
    attempt.codeVerifier = PkceHelper::generateCodeVerifier();
    attempt.codeChallenge = PkceHelper::generateCodeChallenge(attempt.codeVerifier);
    attempt.attemptState = PkceHelper::generateState();
    attempt.redirect = redirectUri;
    attempt.startedAt = now;
    attempt.loopback = loopback;
    attempt.used = false;
    return attempt;
}

bool LoginAttempt::pending(const QDateTime& now) const
{
    // A clock set back to before the start also ends the attempt. The limit is exclusive: 599
    // seconds after the start is pending, 600 is not.
    return !used && startedAt.isValid() && now >= startedAt &&
           startedAt.secsTo(now) < kLifetimeSeconds;
}

bool LoginAttempt::accepts(const QString& state, const QDateTime& now) const
{
    return pending(now) && !state.isEmpty() && sameSecret(state, attemptState);
}

bool LoginAttempt::sameSecret(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // Walk the expected text's length whatever the other holds, so neither
    // an early mismatch nor a short guess shows in the time taken.
    unsigned difference = unsigned(x.size() ^ y.size());
    for (int i = 0; i < y.size(); ++i) {
        const unsigned char left = i < x.size() ? uchar(x[i]) : 0;
        difference |= unsigned(left ^ uchar(y[i]));
    }
    return difference == 0;
}
