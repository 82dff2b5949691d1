// The runner's blocking mode: a local event loop on the calling thread that
// follows the progress file every 100 ms, ends a stalled child, and polls the
// caller's cancel callback.
#include "machine/transfer/QuickLZProcess.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryFile>

#include <algorithm>

// State of one blocking run, kept on the stack of executeBlocking and shared by reference with its
// tick, finish and failure handlers. They are connected with the local event loop as context, so
// their connections end with that loop, before this object goes.
struct QuickLZProcess::BlockingRun
{
    QEventLoop* loop = nullptr;
    QTimer* timer = nullptr;
    CancelCallback cancel;
    QString progressPath;
    // Zero or less sets no limit on the wait for a first progress value.
    int timeoutMs = 0;
    int stallLimitMs = kDefaultStallLimitMs;
    // Below any real reading, so that a first value of 0 already counts as a change.
    double lastProgress = -1.0;
    int64_t lastChange = 0;
    bool timedOut = false;
    bool success = false;
};

bool QuickLZProcess::compressBlocking(const QString& inputPath, const QString& outputPath,
                                      int level, int timeoutMs, CancelCallback cancel)
{
    return executeBlocking(compressArguments(inputPath, outputPath, level), Compress, timeoutMs,
                           std::move(cancel));
}

bool QuickLZProcess::decompressBlocking(const QString& inputPath, const QString& outputPath,
                                        int timeoutMs)
{
    return executeBlocking(decompressArguments(inputPath, outputPath), Decompress, timeoutMs, {});
}

bool QuickLZProcess::executeBlocking(QStringList arguments, Operation operation, int timeoutMs,
                                     CancelCallback cancel)
{
    // The status alone is not enough: finishBlocking sets Completed or Error before it emits its
    // signals, and a slot that starts another operation then would nest inside this run.
    // m_blockingActive refuses it until the loop has returned.
    if (m_status == Running || m_blockingActive) {
        emit errorOccurred(QStringLiteral("Another operation is already running"));
        return false;
    }
    resetState();
    m_blockingActive = true;
    m_cancelRequested = false;
    m_operation = operation;
    emit operationStarted(operation);

    QTemporaryFile progressFile(QDir::tempPath() +
                                QStringLiteral("/tovrin-quicklz-progress-XXXXXX.tmp"));
    if (!progressFile.open()) {
        m_status = Error;
        m_lastError = progressFile.errorString();
        m_operation = None;
        emit errorOccurred(m_lastError);
        emit operationFinished(false);
        m_blockingActive = false;
        return false;
    }
    BlockingRun run;
    run.progressPath = progressFile.fileName();
    progressFile.close();
    arguments << QStringLiteral("--progress-file") << run.progressPath;
    m_process.setProgram(m_cliPath);
    m_process.setArguments(arguments);

    m_startTime = QDateTime::currentMSecsSinceEpoch();
    setStatus(Running);
    emit progress(0);

    QEventLoop loop;
    QTimer timer;
    timer.setInterval(100);
    run.loop = &loop;
    run.timer = &timer;
    run.cancel = std::move(cancel);
    run.timeoutMs = timeoutMs;
    // A positive time-out also serves as the stall limit. With 5000, the child is killed once its
    // value has stood still for more than 5000 ms, or when more than 5000 ms after the start there
    // is no value to read. With 0, only the default stall limit applies, and only to values that
    // were read.
    run.stallLimitMs = timeoutMs > 0 ? timeoutMs : kDefaultStallLimitMs;
    run.lastChange = QDateTime::currentMSecsSinceEpoch();
    connect(&timer, &QTimer::timeout, &loop, [this, &run] { tickBlocking(run); });
    connect(&m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop,
            [this, &run](int exitCode, QProcess::ExitStatus exitStatus) {
                finishBlocking(run, exitCode, exitStatus);
            });
    connect(&m_process, &QProcess::errorOccurred, &loop,
            [this, &run](QProcess::ProcessError error) { failBlocking(run, error); });
    timer.start();

    // Asked once before the start, so a caller who has already given up never launches the child.
    if (run.cancel && run.cancel()) {
        m_cancelRequested = true;
        m_status = Error;
        m_lastError = tr("Compression canceled.");
        m_operation = None;
        emit operationFinished(false);
    } else {
        m_process.start(QIODevice::ReadWrite);
        // A failed start may be reported from within start(), where failBlocking has already
        // called quit(). A quit before exec() has no effect, so entering the loop then would wait
        // for an end that never comes.
        if (m_status == Running)
            loop.exec();
    }
    m_blockingActive = false;
    return run.success;
}

void QuickLZProcess::tickBlocking(BlockingRun& run)
{
    if (m_cancelRequested || (run.cancel && run.cancel())) {
        cancel();
        return;
    }
    const int64_t now = QDateTime::currentMSecsSinceEpoch();
    const double value = readProgressFromFile(run.progressPath);
    // A negative value means there is no reading. Otherwise the fraction is cut off and the result
    // capped: 42.7 goes out as 42 and 100 as 99.
    if (value >= 0.0) {
        // 100 belongs to the exit: a tool that wrote it may still fail.
        emit progress(std::min(99, int(value)));
        if (value != run.lastProgress) {
            run.lastProgress = value;
            run.lastChange = now;
        } else if (now - run.lastChange > run.stallLimitMs && !run.timedOut) {
            run.timedOut = true;
            // The kill only starts the ending; the finished signal then brings finishBlocking,
            // which turns timedOut into the message. The flag also keeps later ticks from killing
            // again.
            m_process.kill();
        }
    } else if (run.timeoutMs > 0 && now - m_startTime > run.timeoutMs && !run.timedOut) {
        run.timedOut = true;
        m_process.kill();
    }
}

void QuickLZProcess::finishBlocking(BlockingRun& run, int exitCode, QProcess::ExitStatus exitStatus)
{
    run.timer->stop();
    appendRemainingOutput();
    const QString standardError = takeStandardError();
    // The first cause that applies names the error: cancel, time-out, the child's own words, then
    // the bare exit code. Text on standard error is kept in m_lastError even after a clean exit,
    // but has no say in the outcome below.
    if (m_cancelRequested)
        m_lastError = tr("Compression canceled.");
    else if (run.timedOut)
        m_lastError = QStringLiteral("Operation timed out - no progress");
    else if (!standardError.isEmpty())
        m_lastError = standardError;
    else if (exitCode != 0 && m_lastError.isEmpty())
        m_lastError = QStringLiteral("Process exited with code %1").arg(exitCode);

    if (m_cancelRequested || exitCode != 0 || exitStatus != QProcess::NormalExit || run.timedOut) {
        run.success = false;
        setStatus(Error);
        emit errorOccurred(m_lastError);
    } else {
        run.success = true;
        m_status = Completed;
        emit progress(100);
        emit statusChanged(Completed);
    }
    emit operationFinished(run.success);
    QFile::remove(run.progressPath);
    // Cleared after operationFinished, so that directly connected slots still find the operation
    // that ended.
    m_operation = None;
    run.loop->quit();
}

void QuickLZProcess::failBlocking(BlockingRun& run, QProcess::ProcessError error)
{
    m_lastError = processErrorText(error);
    if (error != QProcess::FailedToStart) {
        // The finish handler reports once the child has gone.
        m_process.kill();
        return;
    }
    // A child that never started sends no finished signal, so the whole ending, down to leaving
    // the loop, has to happen here.
    run.timer->stop();
    run.success = false;
    setStatus(Error);
    emit errorOccurred(m_lastError);
    emit operationFinished(false);
    QFile::remove(run.progressPath);
    m_operation = None;
    run.loop->quit();
}
