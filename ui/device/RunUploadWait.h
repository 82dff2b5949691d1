#pragma once
// The wait of a run for its upload: the panel's local job goes to the
// machine's job folder unless the machine holds it already, and the run
// waits in a nested event loop (the page stays live meanwhile) for the
// transfer's outcome, a lost link or, for a compressed file, the machine's
// decompression report. It gives up when neither the transfer nor the
// machine says a word for a while. The Device page owns one; a page
// destroyed during the wait ends it, and the run stops without touching
// the page again.

#include "machine/control/ConnectionState.h"
#include "machine/transport/TransState.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

class ControlWidget;
class FileStorageRequests;
class MachineController;

class RunUploadWait
{
    // The page's texts keep their translation context.
    Q_DECLARE_TR_FUNCTIONS(ControlWidget)

public:
    // Runs a step once after a delay on the page's clock, unless the page
    // is gone by then.
    using Later = std::function<void(int milliseconds, std::function<void()> step)>;

    RunUploadWait(ControlWidget* page, Later later);
    ~RunUploadWait();
    RunUploadWait(const RunUploadWait&) = delete;
    RunUploadWait& operator=(const RunUploadWait&) = delete;

    // Uploads `local` for a run unless it is empty or the machine has a
    // file selected; false when the run must stop (the page destroyed
    // during the wait included).
    bool upload(MachineController* controller, FileStorageRequests* requests, const QString& local);

    bool pending() const { return m_wait != nullptr; }
    // The machine path of the job being uploaded or last uploaded; empty
    // when the upload failed.
    QString remotePath() const { return m_remotePath; }
    void setRemotePath(const QString& path) { m_remotePath = path; }
    // How long the wait goes without a word before it gives up.
    void setWatchMs(int milliseconds) { m_watchMs = milliseconds; }

private:
    struct Wait;

    void begin(Wait& wait, const QString& local, const QString& name);
    void listen(Wait& wait, MachineController* controller);
    // The transfer's or the machine's report; only the end of this upload
    // ends the wait.
    void complete(Wait& wait, TransState state, const QString& message, bool isUpload,
                  bool decompressed);
    void finish(Wait& wait, TransState state, const QString& message);
    // A word of the transfer or of the machine: the watch starts again.
    void rearm(Wait& wait);
    bool end(const Wait& wait, bool started);

    ControlWidget* m_page;
    Later m_later;
    Wait* m_wait = nullptr;
    QString m_uploadingPath;
    QString m_remotePath;
    int m_watchMs = 120000;
};
