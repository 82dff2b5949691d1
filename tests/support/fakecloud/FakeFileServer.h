#pragma once
// The cloud's file host for download tests, on the loopback HTTPS server:
// files served whole, redirects, a stream cut short of its announced
// length, a length too large to fetch, a body without a length, and 404 for
// every path it does not know. It trusts its own certificate for this
// process, so the downloader checks certificates as in the product.

#include "tests/support/fakehttps/FakeHttpsServer.h"

#include <QByteArray>
#include <QUrl>

namespace fakecloud {

class FakeFileServer
{
public:
    FakeFileServer();

    // The file's bytes at `path`, whole, with their length.
    void serve(const QByteArray& path, const QByteArray& bytes);
    // `path` answers 302 to `location` (a path of this server or any address).
    void redirect(const QByteArray& path, const QByteArray& location);
    // Announces `bytes` whole but sends only the first `sent` and closes.
    void cut(const QByteArray& path, const QByteArray& bytes, int sent);
    // Announces `length` bytes, sends `bytes` and keeps the connection open.
    void announce(const QByteArray& path, qint64 length, const QByteArray& bytes);
    // Sends `bytes` without a length; the close ends them.
    void stream(const QByteArray& path, const QByteArray& bytes);

    QUrl url(const QByteArray& path) const;
    // Requests that reached `path`.
    int requestsFor(const QByteArray& path) const;
    int requests() const { return server.requests.size(); }

    FakeHttpsServer server;
};

} // namespace fakecloud
