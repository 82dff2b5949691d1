#pragma once
// The 2D pocket dialog: the shared panels with the whole cutter list, then
// the strategy and ramping panels. Calculate stores depth and safe position
// before the tool numbers are settled (a refused commit keeps them), names
// the operation after every cutter of the list and stores strategy and
// ramping. "Spiral" is never left together with "Parallel" or with ramping:
// choosing either over a selected "Spiral" asks first.

#include "ui/operations/BasePathWgt.h"

#include <memory>

class Pocket2DPath;
class PathRampingStrategyWidget;

namespace Ui {
class Pocket2DPathWgt;
}

class Pocket2DPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit Pocket2DPathWgt(QWidget* parent = nullptr);
    ~Pocket2DPathWgt() override;

    void reset() override;
    void setPathInfo(Paths* path) override;

    PathRampingStrategyWidget* rampingPanel() const;

protected:
    void storeBeforeToolCommit(Paths& operation) override;
    void storeKindFields(Paths& operation) override;

private:
    void sltParallelClicked(bool isParallel);
    void sltRampingChecked(bool checked);
    // Whether ramping may stay checked; asks `question` over a selected
    // "Spiral".
    bool __applySpiralExclusion(bool checked, const QString& question);

    std::unique_ptr<Ui::Pocket2DPathWgt> ui;
};
