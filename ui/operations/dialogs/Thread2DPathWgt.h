#pragma once
// The 2D thread dialog: the shared panels with the thread panel above the
// cutter and the strategy panel below it. Calculate stores the depths
// before the tool numbers are settled (a refused commit keeps them), cuts
// in direction 2 and leaves the operation's own thread values alone. The
// thread panel's summary names the thread size of the cutter shown. Its
// texts stay in the language it was built in.

#include "ui/operations/BasePathWgt.h"

#include <memory>

class PathThreadTypeWidget;

namespace Ui {
class Thread2DPathWgt;
}

class Thread2DPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit Thread2DPathWgt(QWidget* parent = nullptr);
    ~Thread2DPathWgt() override;

    void reset() override;
    void setPathInfo(Paths* path) override;

    PathThreadTypeWidget* threadPanel() const;

protected:
    void storeBeforeToolCommit(Paths& operation) override;
    void storeKindFields(Paths& operation) override;

private:
    std::unique_ptr<Ui::Thread2DPathWgt> ui;
};
