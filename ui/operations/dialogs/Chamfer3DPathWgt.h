#pragma once
// The 3D chamfer dialog: the standard steps, with the tool panel's values
// checked before anything is committed, and the operation marked as handed
// back to the list from a successful apply until the user leaves.

#include "ui/operations/BasePathWgt.h"

#include <memory>

namespace Ui {
class Chamfer3DPathWgt;
}

class Chamfer3DPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit Chamfer3DPathWgt(QWidget* parent = nullptr);
    ~Chamfer3DPathWgt() override;

    void reset() override;

protected:
    bool acceptsToolValues() override;
    void applied(int result) override;
    void leaving() override;

private:
    std::unique_ptr<Ui::Chamfer3DPathWgt> ui;
};
