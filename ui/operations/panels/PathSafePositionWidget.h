#pragma once
// The "Safe Position" panel: clearance height, retract height (the record's
// start Z) and an optional start position in X and Y, switched on by the
// operation's own start-position flag (its accessor differs by kind).

#include "model/PathType.h"
#include "ui/operations/panels/FoldStatePanel.h"

class Paths;

namespace Ui {
class PathSafePositionWidget;
}

class PathSafePositionWidget : public FoldStatePanel
{
    Q_OBJECT

public:
    explicit PathSafePositionWidget(QWidget* parent = nullptr);
    ~PathSafePositionWidget() override;

    void setCurrentPathType(const PathType& type);
    void getCurrentPathSafePosition(Paths* path);
    void setCurrentPathSafePosition(Paths* path);
    void setEnableStartPosition(bool enabled);

signals:
    // A height the panel would store changed (typed or loaded).
    void sigSafePositionChanged();

private slots:
    void on_btnWgtTitle_clicked();
    void on_chkSwitchEnableStartPosition_stateChanged(int state);

protected:
    void __applyFoldState() override;
    void __updateHeight() override;

private:
    // Marks a clearance or retract height that would take rapids into the
    // stock, with why.
    void __showHeightFindings();
    QString __msgTipSafePosition(QString fallback) const;

    Ui::PathSafePositionWidget* ui;
    PathType m_type{};
};
