#pragma once
// The wizard page of the alignment step for one machining side. It keeps no
// project data: the alignment controller pushes the state in through
// setters that write without emitting, and every user change comes out as
// a signal.

#include "pcb/model/PCBEnums.h"

#include <QString>
#include <QWidget>

#include <memory>

class PCBAlignmentWidgetUi;
class QLabel;
class PCBFaceState;
class PCBRegistrationPinState;

class PCBAlignmentWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PCBAlignmentWidget(QWidget* parent = nullptr);
    ~PCBAlignmentWidget() override;

    // Texts and the sections shown for the board mode and this page's side.
    void setContext(PCBBoardMode mode, PCBExecutionSide side, bool pinSectionShown);
    void setReadOnly(bool readOnly);
    // Whether the stock is usable for pins at all.
    void setRegistrationPinStockState(bool stockValid);
    // The automatic-alignment status line of the Bottom page.
    void setAlignmentState(const PCBFaceState& face);
    void setRegistrationPinState(const PCBRegistrationPinState& pins);
    void setRegistrationPinPlacementActive(bool active);
    // A warning under the pin controls (pins over the board); empty hides it.
    void setRegistrationPinWarning(const QString& text);
    // The insets of pins being dragged, shown while the drag runs.
    void setRegistrationPinOffsetPreview(double x, double y);
    void setTopObjectsMoveActive(bool active);
    bool isTopObjectsMoveActive() const;
    bool isTopReferenceVisible() const;
    void setCenterAlignmentActive(bool active);
    void setCenterAlignmentPickSide(PCBExecutionSide side);

    PCBExecutionSide side() const { return pageSide; }
    PCBBoardMode boardMode() const { return mode; }
    QString pageId() const;

signals:
    void sigRegistrationPinsEnabledChanged(bool enabled);
    void sigRegistrationPinDiameterChanged(double diameterMm);
    void sigRegistrationPinOffsetChanged(double xOffsetMm, double yOffsetMm);
    void sigRegistrationPinPlacementRequested(bool active);
    void sigTopObjectsMoveRequested(bool active);
    void sigTopReferenceVisibilityChanged();
    void sigCenterAlignmentRequested(bool active);
    void sigAutoAlignmentRequested();
    void sigValidityMayHaveChanged();

private:
    void __refreshAutoAlignmentControls();
    void __refreshRegistrationPinControls();
    void __connectControls();

    std::unique_ptr<PCBAlignmentWidgetUi> ui;
    PCBBoardMode mode = PCBBoardMode::Unknown;
    PCBExecutionSide pageSide = PCBExecutionSide::Unassigned;
    bool bRegistrationPinsShown = false;
    bool bStockValid = false;
    bool bReadOnly = false;
    bool bPlacementActive = false;
    QLabel* pinWarning = nullptr;
};
