#pragma once
// The "Ramping Strategy" panel: whether the tool enters the material on a
// ramp, with its length, its fixed or automatic angle and its start height.

#include "model/PathType.h"
#include "ui/operations/panels/FoldStatePanel.h"

class Paths;

namespace Ui {
class PathRampingStrategyWidget;
}

class PathRampingStrategyWidget : public FoldStatePanel
{
    Q_OBJECT

public:
    explicit PathRampingStrategyWidget(QWidget* parent = nullptr);
    ~PathRampingStrategyWidget() override;

    void setCurrentPathType(const PathType& type);
    void getCurrentPathRamping(Paths* path);
    void setCurrentPathRamping(Paths* path);
    bool isRampingChecked() const;
    // Same as setRamping: code that checks the box does not signal.
    void setRampingChecked(bool checked);
    void setRamping(bool on);

signals:
    // A click of the user on the ramping switch, with its new state.
    void sigRampingChecked(bool checked);

private slots:
    void on_btnWgtTitle_clicked();
    void on_checkBox_ramping_stateChanged(int state);
    void on_checkBox_ramping_clicked(bool checked);
    void on_radioButton_fixed_clicked();
    void on_radioButton_auto_clicked();

protected:
    void __applyFoldState() override;
    void __updateHeight() override;

private:
    void __initUI();
    QString __msgTipSafePosition(QString fallback) const;

    Ui::PathRampingStrategyWidget* ui;
    PathType m_type{};
    QString m_fallbackSummary;
};
