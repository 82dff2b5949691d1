#include "ui/operations/dialogs/Relief4AxisPathWgt.h"

#include "model/RotationV4DPath.h"
#include "model/Tool.h"
#include "ui_Relief4AxisPathWgt.h"
#include "widgets/MyMessageBox.h"

#include <typeinfo>

namespace {

constexpr int kStageTools = 3; // rough, middle, finish

} // namespace

Relief4AxisPathWgt::Relief4AxisPathWgt(QWidget* parent)
    : BasePathWgt(PathType::Rotation4D, parent), ui(std::make_unique<Ui::Relief4AxisPathWgt>())
{
    ui->setupUi(this);
    // The rotary form with only its tool panel: the stages take their
    // depths and passes from the four-axis engine, not from the form.
    for (QWidget* unused :
         {static_cast<QWidget*>(ui->widget_Depth), static_cast<QWidget*>(ui->widget_SafePosition),
          static_cast<QWidget*>(ui->pushButton_direction),
          static_cast<QWidget*>(ui->pushButton_fold_4axislimit),
          static_cast<QWidget*>(ui->label_direction),
          static_cast<QWidget*>(ui->label_fold_4axislimit), ui->widget_13, ui->widget_40,
          static_cast<QWidget*>(ui->widget_RamingStrategy), static_cast<QWidget*>(ui->line_7)})
        unused->hide();
    auto* note = new QLabel(
        tr("Simultaneous 4-axis: tools are used from top to bottom as Rough, Middle, Finish. The "
           "rotary axis is local X. Middle material and finishing use the roughing frame. Contour "
           "and finishing layer spacing: 0.2 mm."),
        ui->scrollAreaWidgetContents_2);
    note->setObjectName(QStringLiteral("label_note"));
    note->setWordWrap(true);
    ui->verticalLayout_2->insertWidget(0, note);
    Form parts;
    parts.title = ui->widget_pathTitle;
    parts.calculate = ui->btnMainCalculate;
    parts.close = ui->pushButton_cancel;
    // Held, hidden, for the shared steps, which copy nothing through them
    // for this kind.
    parts.depth = ui->widget_Depth;
    parts.safePosition = ui->widget_SafePosition;
    parts.tool = ui->widget_Tool;
    // No retranslate: the dialog keeps the texts it was built with.
    adoptForm(parts);
}

Relief4AxisPathWgt::~Relief4AxisPathWgt() = default;

void Relief4AxisPathWgt::reset()
{
    showKindTitle(tr("4-Axis Rough / Middle / Finish"));
}

bool Relief4AxisPathWgt::canEdit(const Paths& operation) const
{
    // The class itself: the rotary V relief shares the kind, not the form.
    return typeid(operation) == typeid(RotationV4DPath);
}

bool Relief4AxisPathWgt::acceptsToolValues()
{
    const QList<Tool*> copies = ui->widget_Tool->getToolList();
    const int count = copies.size();
    qDeleteAll(copies);
    if (count == kStageTools)
        return true;
    MyMessageBox::warning(this, tr("4-Axis"),
                          tr("Select exactly three tools in Rough, Middle, Finish order."));
    return false;
}
