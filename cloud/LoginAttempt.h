#pragma once
// One browser login: its PKCE pair, its state and the redirect address it
// named. A returning code is exchanged only while the attempt is pending
// (at most kLifetimeSeconds since it began, not yet used) and only with the
// attempt's own state, compared in constant time; then the attempt is used
// up, so a code is taken once.

#include <QDateTime>
#include <QString>

class LoginAttempt
{
public:
    static constexpr qint64 kLifetimeSeconds = 10 * 60;

    // No attempt: accepts nothing.
    LoginAttempt() = default;
    static LoginAttempt begin(bool loopback, const QString& redirectUri, const QDateTime& now);

    // Whether `state` belongs to this attempt and it is still pending.
    bool accepts(const QString& state, const QDateTime& now) const;
    void consume() { used = true; }
    bool pending(const QDateTime& now) const;

    const QString& verifier() const { return codeVerifier; }
    const QString& challenge() const { return codeChallenge; }
    const QString& state() const { return attemptState; }
    const QString& redirectUri() const { return redirect; }
    bool isLoopback() const { return loopback; }

    // Equal texts, in time that depends on the length only.
    static bool sameSecret(const QString& a, const QString& b);

private:
    QString codeVerifier;
    QString codeChallenge;
    QString attemptState;
    QString redirect;
    QDateTime startedAt;
    bool loopback = false;
    bool used = true;
};
