#pragma once
// How a wizard session starts and ends: the full wizard, one page opened on
// its own, the reset back to an empty wizard, and the session kept over a
// 3D probing detour, captured from the origin page before the wizard resets
// and brought back when the probing ends, as it was or following the origin
// the probing set. Only one session is kept.

#include "ui/gcodepreview/StockMaterialInfo.h"
#include "ui/jobsetup/MachineDiagramRotaryMount.h"
#include "ui/jobsetup/MachiningTaskManager.h"

class JobWizardNavigator;
struct JobWizardState;
struct MachiningTaskManagerForm;

class JobWizardSessions
{
public:
    using Page = MachiningTaskManager::TaskPage;
    using Source = MachiningTaskManager::PageEntrySource;

    // What a capture keeps; the defaults are the cleared session.
    struct SuspendedSession
    {
        bool valid = false;
        bool is4Axis = false;
        bool hasFile = false;
        StockMaterialInfo stock;
        Source entrySource = Source::Wizard;
        Page page = Page::SetStock;
        // 0 Anchor1, 1 Anchor2, 2 Custom.
        int mountMode = 0;
        MachineDiagramRotaryMount rotaryMount = MachineDiagramRotaryMount::ReverseOuterTooth;
        double stockDepth = 13.5;
        int originBase = 1;
        double offsetX = 0;
        double offsetY = 0;
        bool scanMargin = false;
        bool workOriginDirty = false;
        bool workOriginApplied = false;
        bool levelingLoaded = false;
        bool zProbeLoaded = false;
        bool committedValid = false;
        int committedAnchorIndex = 1;
        double committedOffsetX = 0;
        double committedOffsetY = 0;
    };

    explicit JobWizardSessions(JobWizardNavigator& navigator);

    void startTask(bool is4Axis, const StockMaterialInfo& stock, bool hasFile);
    void openConfigPage(Page page, Source source, bool is4Axis, const StockMaterialInfo& stock,
                        bool hasFile);
    void resetTask();
    // Shared by every way of starting.
    void prepareSession(bool is4Axis, const StockMaterialInfo& stock);
    void applyWizardUiFromConfigDefaults();

    void captureForResume();
    // False, changing nothing, when no session is kept.
    bool restoreSuspended(MachiningTaskManager::ResumeMode mode);
    bool hasSuspended() const { return m_suspended.valid; }
    void clearSuspended();

private:
    void restoreSessionWidgets(const SuspendedSession& session, bool restoreOffsets);

    JobWizardNavigator& m_nav;
    MachiningTaskManagerForm* const ui;
    JobWizardState& s;
    SuspendedSession m_suspended;
};
