#pragma once
// The "Retracting Strategy" panel of the drill dialogs: no retract, to a
// fixed Z height, or by a distance relative to the current depth. Its copy
// methods carry the ramping panel's names.

#include "model/PathType.h"
#include "ui/operations/panels/FoldStatePanel.h"

class Paths;

namespace Ui {
class PathRetractStrategyWidget;
}

class PathRetractStrategyWidget : public FoldStatePanel
{
    Q_OBJECT

public:
    explicit PathRetractStrategyWidget(QWidget* parent = nullptr);
    ~PathRetractStrategyWidget() override;

    void setCurrentPathType(const PathType& type);
    // Operation to panel (the retract values of the 2D and 3D drill).
    void getCurrentPathRamping(Paths* path);
    // Panel to operation.
    void setCurrentPathRamping(Paths* path);

private slots:
    void on_btnWgtTitle_clicked();
    void on_radioButton_clicked();
    void on_radioButton_fixedZ_clicked();
    void on_radioButton_relativeZ_clicked();

protected:
    void __applyFoldState() override;
    void __updateHeight() override;

private:
    void __showFields(bool fixedZ, bool relativeZ);
    QString __msgTipSafePosition(QString fallback) const;

    Ui::PathRetractStrategyWidget* ui;
    PathType m_type{};
    QString m_fallbackSummary;
};
