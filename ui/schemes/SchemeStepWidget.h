#pragma once
// A page of a guided scheme: the operations of one kind (and stage) that
// the scheme will create. Its cards are not built yet; the page knows its
// kind and stage, sends the signals the Design page wires, and counts the
// calls that store it into the project and restore it, so its owners can
// be checked.

#include "model/PathType.h"
#include "project/SchemeType.h"
#include "ui/schemes/core/SchemeStepConfig.h"

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class Paths;
class ToolRecommendationSession;

class SchemeStepWidget : public QWidget
{
    Q_OBJECT

public:
    SchemeStepWidget(const SchemeStepConfig& config, QWidget* parent = nullptr);

    const SchemeStepConfig& config() const { return stepConfig; }
    PathType pagePathType() const { return stepConfig.pathType; }
    // The page of that kind and stage.
    bool matchesSchemePage(PathType type, bool finishing) const;

    void saveSchemeToPrj() { ++saves; }
    void updateUIFromPrj() { ++restores; }
    void playImagePulse() { ++pulses; }
    void setInitialSelectedMeshes(const std::vector<std::string>& ids, int count);

    // Readiness before the scheme generates. The page's cutter lists and
    // inputs are not built yet, so its owner states them; a page counts as
    // ready until told otherwise.
    bool hasValidCutter() const { return validCutter; }
    void setHasValidCutter(bool valid) { validCutter = valid; }
    // False with the reason in `error` (may stay empty) when a required
    // input is missing.
    bool validateRequiredInputs(QString* error = nullptr) const
    {
        if (!inputsValid && error)
            *error = inputsError;
        return inputsValid;
    }
    void setRequiredInputsState(bool valid, const QString& error = QString())
    {
        inputsValid = valid;
        inputsError = error;
    }
    // Whether a finishing stage may run where its roughing does not reach;
    // the page may ask the user, parented to `parent`.
    bool confirmPocketFinishingRoughCoverage(QWidget* parent)
    {
        Q_UNUSED(parent);
        ++coverageQuestions;
        return roughCoverageAccepted;
    }
    void setRoughCoverageAccepted(bool accepted) { roughCoverageAccepted = accepted; }
    int coverageQuestionCount() const { return coverageQuestions; }
    // The page's items pass their checks (the page shows its own warnings);
    // the page has no items of its own yet, so it always passes.
    bool validateSchemeItems(QWidget* parent) const
    {
        (void)parent;
        return true;
    }
    // Refreshes the recommended cutters of the page's cards, reporting their
    // failures into `session` (may be null; the page never keeps it). The
    // page has no cards yet: it counts the calls and whether a session came.
    void updateRecommendedTools(ToolRecommendationSession* session)
    {
        ++toolUpdates;
        toolUpdateHadSession = session != nullptr;
    }
    int toolUpdateCount() const { return toolUpdates; }
    bool lastToolUpdateHadSession() const { return toolUpdateHadSession; }
    // Shows the item (a failed generation points the user at it).
    void activateSchemeItem(int index) { activatedItem = index; }
    int activatedSchemeItem() const { return activatedItem; }

    int saveCount() const { return saves; }
    int restoreCount() const { return restores; }
    int pulseCount() const { return pulses; }
    const std::vector<std::string>& initialSelection() const { return initialIds; }
    int initialSelectionCount() const { return initialCount; }

signals:
    void sigStartChooseObj(std::vector<std::string> ids, QWidget* widget, int emChooseType);
    void sigEndChooseObj(bool contour);
    void sigClearChooseObj();
    void sigGenerateContour(Paths* path);
    void sigClearContour(Paths* path);
    void sigCloseChooseDlg(Paths* path);
    void sigEnableMenuList(bool enable);
    void sigHideSchemePreviewContours();

private:
    SchemeStepConfig stepConfig;
    int saves = 0;
    int restores = 0;
    int pulses = 0;
    std::vector<std::string> initialIds;
    int initialCount = 0;
    bool validCutter = true;
    bool inputsValid = true;
    QString inputsError;
    bool roughCoverageAccepted = true;
    int coverageQuestions = 0;
    int activatedItem = -1;
    int toolUpdates = 0;
    bool toolUpdateHadSession = false;
};
