/*
 * Hands the widgets of its form to BasePathWgt and adds what is particular to this kind, the title
 * and the stored path order.
 */
#include "ui/operations/dialogs/Chamfer2DPathWgt.h"

#include "model/Chamfer2DPath.h"
#include "ui_Chamfer2DPathWgt.h"

Chamfer2DPathWgt::Chamfer2DPathWgt(QWidget* parent)
    : BasePathWgt(PathType::Chamfer2D, parent), ui(std::make_unique<Ui::Chamfer2DPathWgt>())
{
    ui->setupUi(this);
    Form parts;
    parts.title = ui->widget_pathTitle;
    parts.calculate = ui->btnMainCalculate;
    parts.close = ui->pushButton_cancel_2;
    parts.depth = ui->widget_Depth;
    parts.safePosition = ui->widget_SafePosition;
    parts.tool = ui->widget_Tool;
    parts.strategy = ui->widget_Strategy;
    parts.retranslate = [this] { ui->retranslateUi(this); };
    adoptForm(parts);
}

// Defined here because destroying the unique_ptr needs the complete Ui type, which the header only
// declares.
Chamfer2DPathWgt::~Chamfer2DPathWgt() = default;

void Chamfer2DPathWgt::reset()
{
    showKindTitle(tr("2D Chamfer"));
}

void Chamfer2DPathWgt::storeKindFields(Paths& operation)
{
    // An operation of another kind fails the cast and stays unchanged.
    if (auto* chamfer = dynamic_cast<Chamfer2DPath*>(&operation))
        chamfer->setPathOrder(PathOrder{});
}
