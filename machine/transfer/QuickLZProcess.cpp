// The runner's common parts and its asynchronous mode.
#include "machine/transfer/QuickLZProcess.h"

#include "machine/transfer/QuickLZProcessText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <algorithm>

// The signals stay connected for the whole life of the object and in both modes; handlers that
// must not act during a blocking run test m_blockingActive. The tool is expected beside the
// application unless setCLIPath names another.
QuickLZProcess::QuickLZProcess(QObject* parent)
    : QObject(parent),
      m_cliPath(QCoreApplication::applicationDirPath() + QStringLiteral("/squeezer"))
{
    connect(&m_process, &QProcess::started, this, &QuickLZProcess::onProcessStarted);
    connect(&m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &QuickLZProcess::onProcessFinished);
    connect(&m_process, &QProcess::errorOccurred, this, &QuickLZProcess::onProcessError);
    connect(&m_process, &QProcess::readyRead, this, &QuickLZProcess::onReadyRead);
    connect(&m_progressTimer, &QTimer::timeout, this, &QuickLZProcess::updateProgress);
}

// Kills a child that is still running and removes its progress file.
QuickLZProcess::~QuickLZProcess()
{
    cancel();
}

QStringList QuickLZProcess::compressArguments(const QString& inputPath, const QString& outputPath,
                                              int level)
{
    // Levels outside 1 to 3 are pulled to the nearest end: 0 becomes 1 and 9 becomes 3. Paths are
    // separate list entries, so spaces need no quoting.
    const int bounded = std::clamp(level, 1, 3);
    return {QStringLiteral("-c"),    QStringLiteral("-i"), inputPath,
            QStringLiteral("-o"),    outputPath,           QStringLiteral("--level"),
            QString::number(bounded)};
}

QStringList QuickLZProcess::decompressArguments(const QString& inputPath, const QString& outputPath)
{
    return {QStringLiteral("-d"), QStringLiteral("-i"), inputPath, QStringLiteral("-o"),
            outputPath};
}

QString QuickLZProcess::processErrorText(QProcess::ProcessError error)
{
    switch (error) {
    case QProcess::FailedToStart:
        return QStringLiteral("Failed to start squeezer.exe. Please check the path.");
    case QProcess::Crashed:
        return QStringLiteral("squeezer.exe crashed.");
    case QProcess::Timedout:
        return QStringLiteral("Operation timed out.");
    case QProcess::ReadError:
        return QStringLiteral("Error reading from process.");
    case QProcess::WriteError:
        return QStringLiteral("Error writing to process.");
    default:
        return QStringLiteral("Unknown error occurred.");
    }
}

// A value of -1 tells updateProgress to estimate instead. That covers a file which is missing,
// still empty or caught halfway through a rewrite.
double QuickLZProcess::readProgressFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1.0;
    const QString text = quicklz_text::upToFirstZero(file.readAll()).trimmed();
    bool ok = false;
    const double value = quicklz_text::parseCNumber(text, ok);
    if (!ok || value < 0.0 || value > 100.0)
        return -1.0;
    return value;
}

void QuickLZProcess::setStatus(Status status)
{
    m_status = status;
    emit statusChanged(status);
}

// Clearing the stored name makes a second call harmless, which matters because cancel reaches this
// directly and again through resetState.
void QuickLZProcess::removeProgressFile()
{
    if (m_progressFilePath.isEmpty())
        return;
    QFile::remove(m_progressFilePath);
    m_progressFilePath.clear();
}

QString QuickLZProcess::takeStandardError()
{
    return quicklz_text::upToFirstZero(m_process.readAllStandardError());
}

void QuickLZProcess::appendRemainingOutput()
{
    m_lastOutput += quicklz_text::upToFirstZero(m_process.readAllStandardOutput());
}

void QuickLZProcess::compress(const QString& inputPath, const QString& outputPath, int level)
{
    if (m_status == Running) {
        // A refused call leaves the running operation's state and lastError untouched, and no
        // operationFinished follows it.
        emit errorOccurred(QStringLiteral("Another operation is already running"));
        return;
    }
    startProcess(compressArguments(inputPath, outputPath, level), Compress);
}

void QuickLZProcess::decompress(const QString& inputPath, const QString& outputPath)
{
    if (m_status == Running) {
        emit errorOccurred(QStringLiteral("Another operation is already running"));
        return;
    }
    startProcess(decompressArguments(inputPath, outputPath), Decompress);
}

void QuickLZProcess::startProcess(QStringList arguments, Operation operation)
{
    // Must come before the operation is stored, since the reset sets it to None.
    resetState();
    m_operation = operation;
    emit operationStarted(operation);
    // The tool truncates its progress file: a fresh file of our own, never a
    // guessable name in the shared temporary folder that could be a planted link.
    QTemporaryFile progressFile(QDir::tempPath() +
                                QStringLiteral("/tovrin-quicklz-progress-XXXXXX.tmp"));
    // The file has to outlive this local object because the child writes to it; removeProgressFile
    // deletes it later.
    progressFile.setAutoRemove(false);
    // No child exists on this path, so no process signal will follow and the closing signals are
    // sent from here. m_operation is cleared last so that listeners can still read it.
    if (!progressFile.open()) {
        m_lastError = progressFile.errorString();
        setStatus(Error);
        emit errorOccurred(m_lastError);
        emit operationFinished(false);
        m_operation = None;
        return;
    }
    m_progressFilePath = progressFile.fileName();
    progressFile.close();
    arguments << QStringLiteral("--progress-file") << m_progressFilePath;
    m_process.setProgram(m_cliPath);
    m_process.setArguments(arguments);
    // The start is asynchronous: the status turns to Running only in onProcessStarted, and
    // updateProgress ignores timer ticks until then.
    m_process.start(QIODevice::ReadWrite);
    m_progressTimer.start(1000);
}

void QuickLZProcess::updateProgress()
{
    if (m_status != Running)
        return;
    const double value =
        m_progressFilePath.isEmpty() ? -1.0 : readProgressFromFile(m_progressFilePath);
    // The tool's own figure is preferred and cut to a whole number, so 42.7 is reported as 42.
    if (value >= 0.0) {
        emit progress(int(value));
        return;
    }
    // Without a readable figure, progress is guessed at one percent per 100 ms: 2500 ms give 25.
    // From 9900 ms on it stays at 99, leaving 100 to real completion.
    const int64_t elapsed = QDateTime::currentMSecsSinceEpoch() - m_startTime;
    emit progress(int(std::min<int64_t>(99, elapsed / 100)));
}

void QuickLZProcess::onProcessStarted()
{
    // Status and start time are set before the signals, so a listener that asks isRunning gets the
    // new state.
    m_status = Running;
    m_startTime = QDateTime::currentMSecsSinceEpoch();
    emit statusChanged(Running);
    emit progress(0);
}

void QuickLZProcess::onReadyRead()
{
    const QString output = quicklz_text::upToFirstZero(m_process.readAllStandardOutput());
    const QString error = quicklz_text::upToFirstZero(m_process.readAllStandardError());
    if (!output.isEmpty()) {
        m_lastOutput += output;
        emit outputReceived(output);
        // The word only moves the progress figure forward; success is still decided by the exit in
        // onProcessFinished.
        if (!m_blockingActive && output.contains(QLatin1String("completed")))
            emit progress(100);
    }
    if (!error.isEmpty())
        m_lastError += error;
}

void QuickLZProcess::onProcessFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    // A blocking run judges its own ending, so this handler must not signal a second outcome.
    if (m_blockingActive)
        return;
    m_progressTimer.stop();
    appendRemainingOutput();
    const QString error = takeStandardError();
    if (!error.isEmpty())
        m_lastError = error;
    else if (exitCode != 0 && m_lastError.isEmpty())
        m_lastError = QStringLiteral("Process exited with code %1").arg(exitCode);
    // Both conditions are needed: a crashed child fails whatever its exit code says.
    const bool success = exitCode == 0 && exitStatus == QProcess::NormalExit;
    if (!success) {
        setStatus(Error);
        emit errorOccurred(m_lastError);
    } else {
        m_status = Completed;
        emit progress(100);
        emit statusChanged(Completed);
    }
    // Sent while m_operation still holds its value, so a listener can tell whether a compression
    // or a decompression ended.
    emit operationFinished(success);
    m_operation = None;
    removeProgressFile();
}

// A child that could not be started never emits finished, so the operation has to be closed from
// here.
void QuickLZProcess::onProcessError(QProcess::ProcessError error)
{
    if (m_blockingActive)
        return;
    m_progressTimer.stop();
    m_lastError = processErrorText(error);
    setStatus(Error);
    emit errorOccurred(m_lastError);
    emit operationFinished(false);
    m_operation = None;
    removeProgressFile();
}

void QuickLZProcess::cancel()
{
    // The blocking run is still waiting in its event loop and needs its state, so this branch only
    // sets the flag and kills the child, without resetting anything.
    if (m_blockingActive) {
        m_cancelRequested = true;
        m_process.kill();
        return;
    }
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // Killing is asynchronous; waiting up to a second lets the child end before its progress
        // file is removed. onProcessFinished can run during the wait, so listeners may still
        // receive a failed outcome.
        m_process.waitForFinished(1000);
    }
    removeProgressFile();
    resetState();
}

// Returns the object to Idle and forgets the last error and output, so callers must read those
// first. It does not stop a running child; cancel does that before calling it.
void QuickLZProcess::resetState()
{
    m_operation = None;
    m_status = Idle;
    m_lastError.clear();
    m_lastOutput.clear();
    m_startTime = 0;
    m_progressTimer.stop();
    removeProgressFile();
}
