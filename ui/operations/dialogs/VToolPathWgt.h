#pragma once
// The V-tool dialog: the shared panels with the whole cutter list, then the
// strategy panel. It always holds an operation: the kind's defaults, or a
// fresh one when they cannot be read, until the page hands it one.
// Calculate stores depth and safe position before the tool numbers are
// settled (a refused commit keeps them) and names the operation after every
// cutter.

#include "ui/operations/BasePathWgt.h"

#include <memory>

class VToolPath;

namespace Ui {
class VToolPathWgt;
}

class VToolPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit VToolPathWgt(QWidget* parent = nullptr);
    ~VToolPathWgt() override;

    void reset() override;

protected:
    void storeBeforeToolCommit(Paths& operation) override;

private:
    std::unique_ptr<Ui::VToolPathWgt> ui;
    // Held when the kind's defaults were not read; never handed to a project.
    std::unique_ptr<VToolPath> fresh;
};
