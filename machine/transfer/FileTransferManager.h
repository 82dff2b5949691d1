#pragma once

#include "machine/transport/BaseStream.h"
#include "machine/transport/TransState.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

class QTemporaryFile;
class XMODEM;

// Moves one file at a time between this computer and the connected machine,
// each transfer on a worker thread of its own over the open stream and one
// block transfer engine. Uploads send a local file (compressed through the
// squeezer tool first when the machine keeps its files compressed) or bytes
// held in memory; downloads are skipped when the local copy already has the
// machine's MD5 and restored when they arrive compressed. Files sent into
// the machine's folders /sd/gcodes and /sd/videos are mirrored under the
// application data folder, so that a later download of the same file can be
// skipped.
//
// Every started transfer ends with exactly one transferFinished, emitted on
// the manager's thread after `transferring` was cleared. Destruction cancels
// the running transfer and waits for its worker; every wait inside the worker
// notices the cancellation. An upload's block exchange runs where the stream
// puts it (BaseStream::runTransfer), the worker waiting meanwhile: its
// progress and cancel checks then run on that thread.
class FileTransferManager : public QObject
{
    Q_OBJECT

public:
    // Uploads of at least this many bytes go compressed to an "lz" machine.
    static constexpr qint64 kCompressFromBytes = 4097;
    // Stall limit of a compression or restoration run.
    static constexpr int kCompressionTimeoutMs = 300000;

    explicit FileTransferManager(QObject* parent = nullptr);
    ~FileTransferManager() override;

    bool startUpload(BaseStream* stream, const QString& localPath, const QString& remotePath,
                     int retries, double timeoutSeconds);
    bool startUpload(BaseStream* stream, const QByteArray& fileData, const QString& remotePath,
                     int retries, double timeoutSeconds);
    // machinePath is the path sent to the machine; empty: the escaped remote path.
    bool startDownload(BaseStream* stream, const QString& remotePath, const QString& localPath,
                       const QString& machinePath, int retries, double timeoutSeconds);
    void cancelTransfer();
    // The link under the running transfer has gone (a drop, a reconnection
    // that found no machine): the transfer stops as a failure that says so,
    // never as the user's cancel. Nothing when no transfer runs.
    void abandonTransfer();

    bool isTransferring() const { return m_transferring.load(); }
    bool isXmodemActive() const { return m_xmodemActive.load(); }
    double getProgress() const { return m_progress.load(); }
    QString getStatus() const;

    // MD5 of a local file as 32 lowercase hexadecimal digits. Throws
    // std::runtime_error when the file cannot be read or, for the member
    // form, when the running transfer is cancelled.
    QString calculateFileMD5(const QString& filePath);
    static QString generateLoclaFileMD5(const QString& filePath);

    bool sendUploadCommand(BaseStream* stream, const QString& remotePath);
    bool sendDownloadCommand(BaseStream* stream, const QString& machinePath);

    // The squeezer program; default: beside the application.
    void setSqueezerPath(const QString& path);
    // Stall limit handed to the compression runner (tests shorten it).
    void setCompressionTimeoutMs(int milliseconds) { m_compressionTimeoutMs = milliseconds; }
    // Silence after which the engine gives up an upload (tests shorten it).
    void setUploadSilenceLimit(double seconds) { m_uploadSilenceLimit = seconds; }

signals:
    void transferStarted(bool isUpload, QString filename);
    void transferProgress(qlonglong currentBytes, qlonglong totalBytes, double percent);
    void transferFinished(TransState transState, QString message, bool isUpload);
    void transferLog(QString log);
    void transferCancled(QString sourceFile, QString destinationPath, qlonglong currentBytes,
                         qlonglong totalBytes);
    void transferCancledFileData(QByteArray fileData, qlonglong currentBytes, qlonglong totalBytes);
    void sigCompressFileFinished(int totalFileBlocks);
    void uploadCompressionProgress(int percent);
    void uploadChecksumStarting();
    void uploadTransferStarting();

public slots:
    void onThreadFinished();

private:
    // Worker bodies.
    void executeUpload(BaseStream* stream, const QString& localPath, const QString& remotePath,
                       int retries, double timeoutSeconds);
    void executeUpload(BaseStream* stream, const QByteArray& fileData, const QString& remotePath,
                       int retries, double timeoutSeconds);
    void executeDownload(BaseStream* stream, const QString& machinePath, const QString& remotePath,
                         const QString& localPath, int retries, double timeoutSeconds);

    void __uploadPreOperations(QString& sourceFilePath, QTemporaryFile& tempFile);
    void __uploadFinishedOperations(const QString& localFilePath, const QString& remoteFilePath);
    QString __getBrenwickGCodesDir(const QString& remotePath);
    void __downloadPreOperations(const QString& remotePath, QString& localPath);
    void __downloadFinishedOperations(const QString& localFile, const QString& localFileTmp);
    bool __isLzFile(const QString& path);

    // Shared by both directions.
    bool beginTransfer(BaseStream* stream, bool isUpload, qint64 totalBytes,
                       const QString& fileName);
    void launchWorker(QThread* worker);
    std::shared_ptr<XMODEM> makeEngine(BaseStream* stream);
    void dropEngine();
    // The engine's progress during an upload: progress signals, or on a
    // cancel request `cancelled` with the bytes so far and an abort.
    std::function<void(int, int, int, int)>
    uploadProgress(XMODEM* engine, std::function<void(qlonglong, qlonglong)> cancelled);
    // Ends an upload a failure interrupted: the engine goes, the stream's
    // other traffic resumes; the result, a cancel when one was asked for.
    TransState uploadInterrupted(BaseStream* stream, const std::exception& error, QString& message);
    // Taken by value and swapped in under the lock: the caller's text is
    // not shared with the member, and the text it replaces is let go of by
    // this thread in our own code, where ThreadSanitizer sees the count.
    void setStatus(QString status);
    // The worker's result, for onThreadFinished on the manager's thread.
    void recordOutcome(TransState state, QString message);
    QString speedFigure() const;
    // The outcome text of an upload the machine cancelled: its own words
    // when it gave some.
    static QString machineCancelMessage(const std::string& machineWords);
    // The outcome text of an upload that broke off: what failed (the link
    // or the machine's answers), how far the file got and what that leaves
    // on the machine's card.
    QString brokenUploadMessage(bool linkGone, const QString& name,
                                const QString& remotePath) const;
    // What ended an upload's exchange on this side: the user's cancel, or
    // a link that went (the engine found it gone, or the owner of the link
    // said so). A cancel the user did not ask for is the link's failure.
    TransState linkAwareResult(TransState engineResult, const XMODEM& engine) const;
    QString squeezerPath() const;

    std::atomic<bool> m_transferring{false};
    std::atomic<bool> m_xmodemActive{false};
    std::atomic<bool> m_cancelRequested{false};
    std::atomic<bool> m_linkAbandoned{false};
    std::atomic<double> m_progress{0.0};
    QString m_status;
    QPointer<QThread> m_workerThread;
    TransState m_transState = DownloadException;
    QString m_message;
    std::weak_ptr<XMODEM> m_engine;
    BaseStream* m_stream = nullptr;
    std::atomic<int64_t> m_totalBytes{0};
    int64_t m_startTime = 0;
    bool m_isUpload = false;
    QString m_fileName;
    int m_fileKind = 0;
    // The upload's last block sent, its number of blocks and their size,
    // as the engine reported them on the worker thread.
    std::atomic<int> m_sentBlock{0};
    std::atomic<int> m_blockCount{0};
    std::atomic<int> m_blockSize{0};

    // Guards m_status, m_engine, m_transState and m_message.
    mutable std::mutex m_mutex;
    QString m_squeezerPath;
    int m_compressionTimeoutMs = kCompressionTimeoutMs;
    double m_uploadSilenceLimit = 9.0;
};
