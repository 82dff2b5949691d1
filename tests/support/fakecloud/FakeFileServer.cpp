/*
 * Registers a handler per path on the HTTPS test server, each answering with the given bytes or a
 * redirect. The handlers hold their own copies of the arguments, so a test may drop its buffers
 * after the call. Request counts come from the server's own record, not from the handlers.
 */
#include "tests/support/fakecloud/FakeFileServer.h"

namespace fakecloud {

namespace {

FakeHttpsServer::Response fileResponse(const QByteArray& bytes)
{
    FakeHttpsServer::Response response = FakeHttpsServer::text(bytes);
    response.contentType = "application/octet-stream";
    return response;
}

} // namespace

FakeFileServer::FakeFileServer()
{
    FakeHttpsServer::trustTestCertificate();
}

void FakeFileServer::serve(const QByteArray& path, const QByteArray& bytes)
{
    server.route(path, [bytes](const FakeHttpsServer::Request&) { return fileResponse(bytes); });
}

void FakeFileServer::redirect(const QByteArray& path, const QByteArray& location)
{
    // A location starting with a slash is completed with this server's address now, at
    // registration; other text is sent as it stands.
    const QByteArray target =
        location.startsWith('/') ? url(location).toString().toLatin1() : location;
    server.route(path, [target](const FakeHttpsServer::Request&) {
        return FakeHttpsServer::redirect(target);
    });
}

void FakeFileServer::cut(const QByteArray& path, const QByteArray& bytes, int sent)
{
    server.route(path, [bytes, sent](const FakeHttpsServer::Request&) {
        FakeHttpsServer::Response response = fileResponse(bytes);
        // With ten bytes and sent at 4, the client is left six bytes short of the announced
        // length.
        response.cutAfter = sent;
        return response;
    });
}

void FakeFileServer::announce(const QByteArray& path, qint64 length, const QByteArray& bytes)
{
    server.route(path, [length, bytes](const FakeHttpsServer::Request&) {
        FakeHttpsServer::Response response = fileResponse(bytes);
        response.announcedLength = length;
        // Without a close, the client cannot take the end of the connection for the end of the
        // file and has to judge by the announced length.
        response.keepOpen = true;
        return response;
    });
}

void FakeFileServer::stream(const QByteArray& path, const QByteArray& bytes)
{
    server.route(path, [bytes](const FakeHttpsServer::Request&) {
        FakeHttpsServer::Response response = fileResponse(bytes);
        response.announcedLength = FakeHttpsServer::kNoLength;
        return response;
    });
}

QUrl FakeFileServer::url(const QByteArray& path) const
{
    // Joined as plain text with no slash added, so pass the path just as it was registered.
    return QUrl(server.baseUrl().toString() + QString::fromLatin1(path));
}

int FakeFileServer::requestsFor(const QByteArray& path) const
{
    int count = 0;
    // Only the path is compared: a query is ignored, and each retry counts again.
    for (const FakeHttpsServer::Request& request : server.requests)
        if (request.url().path().toLatin1() == path)
            ++count;
    return count;
}

} // namespace fakecloud
