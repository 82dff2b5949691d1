// A web page's largest model into the bridge: 256 MiB of binary STL posted
// with curl --data-binary to a bridge service on its own thread, which
// checks the request, writes the work file and renames it into the
// download folder. Beside it the same bytes go over loopback TCP into a
// socat that writes them to a file, the least any receiver must do. Its own
// main prints both times and their ratio.
#include "bench/support/RatioReporter.h"
#include "cloud/LocalModelService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// The most triangles whose binary STL stays within the bridge's limit.
constexpr qint64 kTriangles = (268435456 - 84) / 50;

struct Fixture
{
    Fixture()
    {
        qputenv("HOME", home.path().toUtf8());
        model = home.filePath("model.stl");
        QFile file(model);
        if (!file.open(QIODevice::WriteOnly))
            return;
        QByteArray head(80, 'b');
        for (int i = 0; i < 4; ++i)
            head.append(char((kTriangles >> (8 * i)) & 0xff));
        file.write(head);
        const QByteArray block(50 * 4096, '\x01');
        qint64 left = kTriangles * 50;
        while (left > 0) {
            const qint64 piece = std::min<qint64>(left, block.size());
            file.write(block.constData(), piece);
            left -= piece;
        }
        bytes = file.size();
        ok = bytes == 84 + kTriangles * 50;
    }

    QTemporaryDir home;
    QString model;
    qint64 bytes = 0;
    bool ok = false;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool waitFor(const std::atomic<bool>& flag)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!flag.load()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void BM_BridgeUploadCurl(benchmark::State& state)
{
    if (!fixture().ok)
        return state.SkipWithError("could not write the model file");
    for (auto _ : state) {
        state.PauseTiming();
        QThread thread;
        auto* service = new LocalModelService;
        service->setPort(0);
        std::atomic<bool> started{false};
        std::atomic<bool> finished{false};
        QObject::connect(
            service, &LocalModelService::serviceStarted, service, [&] { started = true; },
            Qt::DirectConnection);
        QObject::connect(
            service, &LocalModelService::finished, service, [&] { finished = true; },
            Qt::DirectConnection);
        service->moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(service, "startForRequest", Qt::QueuedConnection,
                                  Q_ARG(QString, "bench"), Q_ARG(QString, "bench-token"),
                                  Q_ARG(QString, QString()), Q_ARG(int, 1));
        if (!waitFor(started))
            return state.SkipWithError("the bridge did not start");
        const QString target =
            QStringLiteral("http://127.0.0.1:%1/bridge/v1/files?requestId=bench&axisCount=3"
                           "&name=bench.stl")
                .arg(service->serverPort());
        state.ResumeTiming();

        QProcess curl;
        curl.start(QStringLiteral("curl"),
                   {"--silent", "--show-error", "--fail", "--output", "/dev/null", "-H",
                    "Authorization: Bearer bench-token", "-H",
                    "Content-Type: application/octet-stream", "-H", "Expect:", "--data-binary",
                    "@" + fixture().model, target});
        const bool sent = curl.waitForFinished(-1) && curl.exitStatus() == QProcess::NormalExit &&
                          curl.exitCode() == 0;
        const bool ended = waitFor(finished);

        state.PauseTiming();
        thread.quit();
        thread.wait();
        delete service; // its thread has ended
        const QString stored = fixture().home.filePath("Downloads/Brenwick/bench.stl");
        const qint64 size = QFileInfo(stored).size();
        QFile::remove(stored);
        if (!sent || !ended || size != fixture().bytes)
            return state.SkipWithError(
                ("curl into the bridge failed: " + curl.readAllStandardError().toStdString())
                    .c_str());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes);
}

void BM_SocatIntoFile(benchmark::State& state)
{
    if (!fixture().ok)
        return state.SkipWithError("could not write the model file");
    const QString out = fixture().home.filePath("socat.out");
    for (auto _ : state) {
        state.PauseTiming();
        const quint16 port = freePort();
        QProcess listener;
        listener.start(QStringLiteral("socat"),
                       {"-u", "-t", "0",
                        QStringLiteral("TCP-LISTEN:%1,bind=127.0.0.1,reuseaddr").arg(port),
                        "CREATE:" + out});
        if (!listener.waitForStarted(-1))
            return state.SkipWithError("socat did not start (scripts/bench installs it)");
        state.ResumeTiming();
        // The listener may not listen yet: the sender tries again until it
        // connects.
        QProcess sender;
        sender.start(QStringLiteral("socat"),
                     {"-u", "-t", "0", "OPEN:" + fixture().model,
                      QStringLiteral("TCP:127.0.0.1:%1,retry=1000,interval=0.001").arg(port)});
        const bool sent = sender.waitForFinished(-1) && sender.exitCode() == 0;
        const bool received = listener.waitForFinished(-1) && listener.exitCode() == 0;
        state.PauseTiming();
        const qint64 size = QFileInfo(out).size();
        QFile::remove(out);
        if (!sent || !received || size != fixture().bytes)
            return state.SkipWithError("socat did not pass the whole file");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes);
}

BENCHMARK(BM_BridgeUploadCurl)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SocatIntoFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bridge = reporter.timeOf("BM_BridgeUploadCurl");
    const double socat = reporter.timeOf("BM_SocatIntoFile");
    if (bridge > 0.0 && socat > 0.0)
        std::printf("upload of %lld bytes: curl into the bridge %.1f ms, socat into a file %.1f "
                    "ms, ratio bridge / socat %.2f\n",
                    static_cast<long long>(fixture().bytes), bridge, socat, bridge / socat);
    // The rows of the run's summary table.
    reporter.summarize("upload through the bridge vs socat into a file", "BM_BridgeUploadCurl",
                       "BM_SocatIntoFile");
    return 0;
}
