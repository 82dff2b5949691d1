#pragma once
// Starting a job on the machine: the panel's local job is uploaded unless
// the machine holds it already (RunUploadWait), the tool in the spindle is
// confirmed where the model needs it, the preparation line goes out and a
// buffered run plays the file. Before a preparation moves the machine over
// the work, ProbeSafety must agree. The Device page owns one; only one run
// is prepared at a time.

#include "ui/device/RunUploadWait.h"
#include "ui/jobsetup/OperationRunConfig.h"

#include <QCoreApplication>

class ControlWidget;
class MachineController;

class RunStart
{
    // The page's texts keep their translation context.
    Q_DECLARE_TR_FUNCTIONS(ControlWidget)

public:
    RunStart(ControlWidget* page, RunUploadWait& upload, RunUploadWait::Later later);
    RunStart(const RunStart&) = delete;
    RunStart& operator=(const RunStart&) = delete;

    // Runs a job, or only its preparation steps when `buffered` is false.
    void run(const OperationRunConfig& config, bool buffered);

private:
    MachineController* controller() const;
    bool refusedByProbeSafety(const OperationRunConfig& config);
    // The job would leave the machine's travel under its work origin;
    // `playsJob`: the job runs after the preparation, not the steps alone.
    bool refusedByTravel(const OperationRunConfig& config, bool playsJob);
    void confirmTool(bool preparation, int tool);
    bool sendSteps(const OperationRunConfig& config, bool buffered, bool playAfter);
    void playBuffered(const OperationRunConfig& config, bool preparation, int tool);

    ControlWidget* m_page;
    RunUploadWait& m_upload;
    RunUploadWait::Later m_later;
};
