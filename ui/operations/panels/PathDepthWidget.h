#pragma once
// The "Cutting Depth" panel: start and end depth and, by operation kind, the
// end-depth offset, the drill's depth offset, the last-layer depth or the
// maximum depth. A not-set depth (123456789, or 987654321 for the 3D
// chamfer's end) shows as "-" and is stored back as that value.

#include "model/PathType.h"
#include "ui/operations/panels/FoldStatePanel.h"

#include <QString>

#include <functional>

class Paths;

namespace Ui {
class PathDepthWidget;
}

class PathDepthWidget : public FoldStatePanel
{
    Q_OBJECT

public:
    // The height of the stock, or a negative number when there is none.
    using StockHeight = std::function<double()>;

    explicit PathDepthWidget(QWidget* parent = nullptr);
    ~PathDepthWidget() override;

    // Once, while the dialog is built: adapts the fields and unfolds.
    void setCurrentPathType(const PathType& type);
    // Operation to panel.
    void getCurrentPathDepth(Paths* path);
    // Panel to operation.
    void setCurrentPathDepth(Paths* path);
    // Through the field's text setter, so "-" gives the not-set state.
    void setLineEditStartDepthText(QString text);
    void setLineEditEndDepthText(QString text);

    // A finding of the machine's limits, shown under End Depth; empty hides it.
    void setEndDepthFinding(const QString& finding);
    QString endDepthFinding() const;

    // Where the maximum depth's limit comes from; by default the floor grid
    // of the 3D workspace (the stock box).
    void setStockHeightSource(StockHeight source);

signals:
    // A depth the panel would store changed (typed or loaded).
    void sigDepthChanged();

private slots:
    void on_btnWgtTitle_clicked();
    void on_chkLastLayerDepth_stateChanged(int state);
    void on_chkMaxDepth_stateChanged(int state);
    void on_lineEditMaxDepth_textChanged(const QString& text);

protected:
    void __applyFoldState() override;
    void __updateHeight() override;

private:
    void __initUI();
    void __updateUI(PathType type);
    void __nameFields();
    void __checkMaxDepth();
    QString __msgTipSafePosition(QString fallback) const;

    Ui::PathDepthWidget* ui;
    PathType m_type{};
    QString m_fallbackSummary;
    StockHeight m_stockHeight;
};
