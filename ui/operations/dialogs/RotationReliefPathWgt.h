#pragma once
// The rotary relief dialog (fourth axis): depth, safe position, the first
// cutter with its allowances, two foldable sections (the pass direction
// and the tailstock switch, each with a one-line summary while folded) and
// ramping. Calculate takes the square-stock flag from the project's stock at
// that moment and stores the allowances as one-element lists. Without an
// operation Calculate does nothing. Its texts stay in the language it was
// built in.

#include "ui/operations/BasePathWgt.h"

#include <memory>

class PathRampingStrategyWidget;
class RotationReliefPath;

namespace Ui {
class RotationReliefPathWgt;
}

class RotationReliefPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit RotationReliefPathWgt(QWidget* parent = nullptr);
    ~RotationReliefPathWgt() override;

    void reset() override;
    void setPathInfo(Paths* path) override;

    PathRampingStrategyWidget* rampingPanel() const;

protected:
    void storeKindFields(Paths& operation) override;
    bool announcesBeforeClosing(Exit exit) const override { return exit == Exit::BackButton; }

private slots:
    void on_pushButton_direction_clicked();
    void on_pushButton_fold_4axislimit_clicked();

private:
    void setWindow(RotationReliefPath& relief);
    void refreshSummaries();
    QString directionSummary() const;
    QString tailstockSummary() const;

    std::unique_ptr<Ui::RotationReliefPathWgt> ui;
};
