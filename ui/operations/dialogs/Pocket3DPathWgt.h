#pragma once
// The 3D pocket dialog: the shared panels with the first cutter and its
// allowances, then the strategy and ramping panels. Calculate names the
// operation after the first cutter and stores the allowances and the
// finishing choice as one-element lists. Its texts stay in the language it
// was built in.

#include "ui/operations/BasePathWgt.h"

#include <memory>

class PathRampingStrategyWidget;

namespace Ui {
class Pocket3DPathWgt;
}

class Pocket3DPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit Pocket3DPathWgt(QWidget* parent = nullptr);
    ~Pocket3DPathWgt() override;

    void reset() override;
    void setPathInfo(Paths* path) override;

    PathRampingStrategyWidget* rampingPanel() const;

protected:
    void storeKindFields(Paths& operation) override;

private:
    std::unique_ptr<Ui::Pocket3DPathWgt> ui;
};
