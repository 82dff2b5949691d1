#pragma once
// The simultaneous four-axis dialog: of the rotary form only the tool panel
// shows, under a note, where the user lists exactly three cutters (rough,
// middle, finish, top to bottom). Calculate refuses any other count, names
// the operation after all three and leaves depth, safe position and ramping
// as they were. It edits the four-axis operation only: a rotary V relief of
// the same kind drops the held operation and leaves Calculate disabled.
// Its texts stay in the language it was built in.

#include "ui/operations/BasePathWgt.h"

#include <memory>

namespace Ui {
class Relief4AxisPathWgt;
}

class Relief4AxisPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit Relief4AxisPathWgt(QWidget* parent = nullptr);
    ~Relief4AxisPathWgt() override;

    void reset() override;

protected:
    bool canEdit(const Paths& operation) const override;
    bool acceptsToolValues() override;
    bool announcesBeforeClosing(Exit /*exit*/) const override { return true; }

private:
    std::unique_ptr<Ui::Relief4AxisPathWgt> ui;
};
