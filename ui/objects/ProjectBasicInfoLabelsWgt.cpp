/*
 * Puts the given texts into the form's labels and keeps a copy that texts() returns. Hidden labels
 * are filled as well, and the button's click is passed on as a signal.
 */
#include "ui/objects/ProjectBasicInfoLabelsWgt.h"

#include "ui_ProjectBasicInfoLabelsWgt.h"

#include <QIcon>

#include <initializer_list>

ProjectBasicInfoLabelsWgt::ProjectBasicInfoLabelsWgt(QWidget* parent)
    : QWidget(parent), ui(new Ui::ProjectBasicInfoLabelsWgt)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    ui->btnImgProInfoLabelsSetUp->setIcon(QIcon(QStringLiteral(":/images/Basic/btnEdit.svg")));
    ui->btnImgProInfoLabelsSetUp->setToolTip(tr("Back to the setup"));
    // Machine, collets and the size entry are set but not shown: the
    // summary reads category "," material and the size.
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             ui->lblDeviceModelView, ui->lblDeviecModel, ui->widget_machine,
             ui->lblSpinDiameterView, ui->lblSpinDiameter, ui->widget_collets,
             ui->lblStockMaterial3})
        hidden->hide();
    __hideShapeRow();
}

void ProjectBasicInfoLabelsWgt::__hideShapeRow()
{
    ui->lblStockShapeView->hide();
    ui->lblStockShape->hide();
    ui->widget_shape->hide();
}

ProjectBasicInfoLabelsWgt::~ProjectBasicInfoLabelsWgt()
{
    delete ui;
}

void ProjectBasicInfoLabelsWgt::setProjectInfo(const QString& machine, const QString& collets,
                                               const QString& category, const QString& material,
                                               const QString& sizeEntry, const QString& size,
                                               const bool& withShape, const QString& shape)
{
    // Filled by position, and the field names differ from the parameters: collets go to clamps,
    // category to material, material to materialObject, sizeEntry to materialSpec. Swapping two
    // strings would still compile, so keep both orders alike.
    shown = Texts{machine, collets, category, material, sizeEntry, size, withShape, shape};
    ui->lblDeviecModel->setText(machine);
    ui->lblSpinDiameter->setText(collets);
    ui->lblStockMaterial1->setText(category);
    ui->lblStockMaterial2->setText(material);
    ui->lblStockMaterial3->setText(sizeEntry);
    // The size "100 x 50" with the shape "Round" reads "100 x 50, Round"; the stored copy keeps
    // the two apart.
    ui->lblSize->setText(withShape ? size + QStringLiteral(", ") + shape : size);
    ui->lblStockShape->setText(shape);
    __hideShapeRow();
}

void ProjectBasicInfoLabelsWgt::on_btnImgProInfoLabelsSetUp_clicked()
{
    // The slot is connected by its name in setupUi, so it has to follow the button's name.
    emit sigProjectBasicInfoLabelsWgtBack();
}
