#pragma once
// The 2D chamfer dialog: the standard operation dialog with the strategy
// panel; every apply stores path order 0.

#include "ui/operations/BasePathWgt.h"

#include <memory>

namespace Ui {
class Chamfer2DPathWgt;
}

class Chamfer2DPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit Chamfer2DPathWgt(QWidget* parent = nullptr);
    ~Chamfer2DPathWgt() override;

    void reset() override;

protected:
    void storeKindFields(Paths& operation) override;

private:
    std::unique_ptr<Ui::Chamfer2DPathWgt> ui;
};
