#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>

// Runs the squeezer tool as a child process to compress a file into the
// block container or to restore one, follows the progress file the tool
// rewrites, and judges the run by the exit status alone (a normal exit with
// code 0 is success; standard output is collected, never parsed).
//
// Two modes. The slots compress/decompress start the child and return; the
// outcome arrives through signals. compressBlocking/decompressBlocking run a
// local event loop on the calling thread until the child ends, is cancelled
// or stalls, and return whether the run succeeded (lastError says why not).
//
// An instance belongs to the thread that created it. Another thread stops a
// blocking run only through the cancel callback, polled every 100 ms.
class QuickLZProcess : public QObject
{
    Q_OBJECT

public:
    enum Status : int { Idle = 0, Running = 1, Completed = 2, Error = 3 };
    Q_ENUM(Status)
    enum Operation : int { Compress = 0, Decompress = 1, None = 2 };
    Q_ENUM(Operation)

    using CancelCallback = std::function<bool()>;

    // Stall limit of a blocking run given no time-out of its own.
    static constexpr int kDefaultStallLimitMs = 30000;

    explicit QuickLZProcess(QObject* parent = nullptr);
    ~QuickLZProcess() override;

    bool compressBlocking(const QString& inputPath, const QString& outputPath, int level,
                          int timeoutMs, CancelCallback cancel);
    bool decompressBlocking(const QString& inputPath, const QString& outputPath, int timeoutMs);
    // A positive time-out is also the stall limit: the run ends when the
    // progress value has not changed for that long.
    bool executeBlocking(QStringList arguments, Operation operation, int timeoutMs,
                         CancelCallback cancel);

    void startProcess(QStringList arguments, Operation operation);
    void cancel();
    void resetState();

    void setCLIPath(const QString& path) { m_cliPath = path; }
    QString cliPath() const { return m_cliPath; }
    bool isRunning() const { return m_status == Running; }
    Status status() const { return m_status; }
    Operation currentOperation() const { return m_operation; }
    QString lastError() const { return m_lastError; }
    QString lastOutput() const { return m_lastOutput; }

    // The percentage in the file, or -1 when it cannot be read or is not a
    // number from 0 to 100.
    static double readProgressFromFile(const QString& path);

    static QStringList compressArguments(const QString& inputPath, const QString& outputPath,
                                         int level);
    static QStringList decompressArguments(const QString& inputPath, const QString& outputPath);
    static QString processErrorText(QProcess::ProcessError error);

signals:
    void progress(int percent);
    void statusChanged(QuickLZProcess::Status status);
    void operationStarted(QuickLZProcess::Operation op);
    void operationFinished(bool success);
    void errorOccurred(QString error);
    void outputReceived(QString output);

public slots:
    void compress(const QString& inputPath, const QString& outputPath, int level = 3);
    void decompress(const QString& inputPath, const QString& outputPath);
    void updateProgress();

private slots:
    void onProcessStarted();
    void onProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onProcessError(QProcess::ProcessError error);
    void onReadyRead();

private:
    struct BlockingRun;
    void setStatus(Status status);
    void removeProgressFile();
    QString takeStandardError();
    void appendRemainingOutput();
    void finishBlocking(BlockingRun& run, int exitCode, QProcess::ExitStatus exitStatus);
    void failBlocking(BlockingRun& run, QProcess::ProcessError error);
    void tickBlocking(BlockingRun& run);

    QProcess m_process;
    QString m_cliPath;
    Operation m_operation = None;
    Status m_status = Idle;
    QString m_lastError;
    QString m_lastOutput;
    int64_t m_startTime = 0;
    QTimer m_progressTimer;
    QString m_progressFilePath;
    bool m_blockingActive = false;
    bool m_cancelRequested = false;
};
