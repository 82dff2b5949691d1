#pragma once
// What the job wizard's pages share within one session: the job's facts
// copied when it starts, how the wizard was entered, and the flags that
// hold the pages' handlers back while the wizard writes its own widgets or
// waits for the machine to confirm an origin. The navigator owns the one
// record; every page reads and writes it. User-interface thread only.

#include "ui/gcodepreview/StockMaterialInfo.h"
#include "ui/jobsetup/MachiningTaskManager.h"

class MachineDiagramWidget;

struct JobWizardState
{
    using Source = MachiningTaskManager::PageEntrySource;

    // The control panel's diagram, not owned; null leaves every diagram
    // step out.
    MachineDiagramWidget* diagram = nullptr;

    bool is4Axis = false;
    // Usable stock data (MachiningTaskManager::isStockInfoValid, or length
    // and width alone for a rotary job).
    bool hasStock = false;
    bool hasFile = false;
    StockMaterialInfo stockInfo;
    Source entrySource = Source::Wizard;

    // The typed origin is not what the machine holds yet.
    bool workOriginDirty = false;
    // An applied origin waits for the machine's confirmation: the
    // navigation and every origin input are held.
    bool applyingWorkOrigin = false;
    // The wizard writes widgets itself: their change handlers return.
    bool updatingUi = false;
    // A suspended session is coming back: entering its page keeps what it
    // restored.
    bool restoringCaptured = false;
    // The control page prepares or runs the job: Run is held.
    bool runHeld = false;

    bool isWizardFlow() const { return entrySource == Source::Wizard; }
    bool isDirectRunConfig() const { return entrySource == Source::DirectRunConfig; }
    bool isShortcutEntry() const { return static_cast<int>(entrySource) >= 2; }
    bool isShortcutProbeEntry() const { return static_cast<int>(entrySource) >= 3; }
    // The wizard and the direct-run changes keep the user's choices in
    // MachiningTaskConfig; shortcuts never change them.
    bool shouldPersistToConfig() const { return static_cast<int>(entrySource) < 2; }
};

// Sets the wizard's guard flag for one scope and puts back what it was.
class GuardedUiChange
{
public:
    explicit GuardedUiChange(JobWizardState& state) : flag(state.updatingUi), was(flag)
    {
        flag = true;
    }
    ~GuardedUiChange() { flag = was; }
    GuardedUiChange(const GuardedUiChange&) = delete;
    GuardedUiChange& operator=(const GuardedUiChange&) = delete;

private:
    bool& flag;
    bool was;
};
