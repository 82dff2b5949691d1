#pragma once
// The "Layer Strategy" panel of the contour dialogs: separate layers
// ("Equal-Interval") or a helix ("Spiral") that starts a given height above
// the first layer, and how the helix leaves the last layer ("Directly", or
// "Spirally" with a retract layer depth).

#include "model/PathType.h"
#include "ui/operations/panels/FoldStatePanel.h"

class Paths;

namespace Ui {
class PathLayerStrategyWidget;
}

class PathLayerStrategyWidget : public FoldStatePanel
{
    Q_OBJECT

public:
    explicit PathLayerStrategyWidget(QWidget* parent = nullptr);
    ~PathLayerStrategyWidget() override;

    void setCurrentPathType(const PathType& type);
    // Operation to panel and back, for the 2D and the 3D contour.
    void getCurrentPathLayerStrategy(Paths* path);
    void setCurrentPathLayerStrategy(Paths* path);
    bool getSpiralStatus() const;
    // Enables or disables the "Spiral" choice only.
    void updateSpiralStatus(bool enabled);
    // Parallel (or ramping) rules the helix out; otherwise it is turned on.
    void updateParallelClicked(bool parallel);

private slots:
    void on_btnWgtTitle_clicked();
    void on_radioButton_spiral_clicked();
    void on_radioButton_equal_interval_clicked();
    void on_radioButton_Spirally_clicked();
    void on_radioButton_Directly_clicked();

protected:
    void __applyFoldState() override;
    void __updateHeight() override;

private:
    void __initUI();
    void __enableHelixFields(bool enabled);
    QString __msgTipLayerStrategy(QString fallback) const;

    Ui::PathLayerStrategyWidget* ui;
    PathType m_type{};
    QString m_fallbackSummary;
};
