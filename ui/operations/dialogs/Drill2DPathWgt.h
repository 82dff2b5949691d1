#pragma once
// The 2D drill dialog: the shared panels and the retract panel below the
// cutter. Every apply marks the operation's toolpath shown, whatever the
// page answers.

#include "ui/operations/BasePathWgt.h"

#include <memory>

class PathRetractStrategyWidget;

namespace Ui {
class Drill2DPathWgt;
}

class Drill2DPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit Drill2DPathWgt(QWidget* parent = nullptr);
    ~Drill2DPathWgt() override;

    void reset() override;
    void setPathInfo(Paths* path) override;

    PathRetractStrategyWidget* retractPanel() const;

protected:
    void storeKindFields(Paths& operation) override;

private:
    std::unique_ptr<Ui::Drill2DPathWgt> ui;
};
