#include "library/ui/MaterialLibDialog.h"

#include "library/MaterialCacheRefresh.h"
#include "library/MaterialDataCtrl.h"
#include "library/ui/ListWidgetDelegate.h"
#include "library/ui/MaterialItemWidget.h"
#include "library/ui/MaterialLibDialogForm.h"
#include "library/ui/MaterialLibWrites.h"
#include "project/ProjectManager.h"
#include "render/core/ImageBounds.h"
#include "widgets/CusComboBox.h"
#include "widgets/ExpandableListWidget.h"
#include "widgets/MyMessageBox.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QDebug>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QUuid>

namespace {

constexpr int kDlgIdRole = ExpandableListWidget::IdRole; // both lists
constexpr int kDlgLevelRole = ExpandableListWidget::LevelRole;
constexpr int kDlgOfficialRole = ExpandableListWidget::OfficialRole;
constexpr int kDlgNameRole = ExpandableListWidget::NameRole;
// Of the stock size list: the size's official flag.
constexpr int kSpecOfficialRole = Qt::UserRole + 1;

const QString kNewSpecName = QStringLiteral("new material specifications");

const MaterialInfo* categoryWhere(const QList<MaterialInfo>& categories,
                                  bool (*match)(const MaterialInfo&, const QString&),
                                  const QString& key)
{
    for (const MaterialInfo& category : categories)
        if (match(category, key))
            return &category;
    return nullptr;
}

} // namespace

MaterialLibDialog::MaterialLibDialog(QWidget* parent) : QDialog(parent), ui(new Ui::MaterialLibDlg)
{
    ui->setupUi(this);
    delegate = new ListWidgetDelegate(this);
    ui->listWidget->setCustomItemDelegate(delegate);
    ui->listWidget->setRowFactory(MaterialItemWidget::rowFactory());
    ui->listWidget->setStyleSheet(QStringLiteral("QListWidget::item { padding-left: 5px; }"));
    ui->listWidget->setMaterialListFlag(true);

    updateWindow(false);
    ui->pushButton_cancel->hide();
    ui->btnMainApply->hide();

    connect(ui->action_delete_material, &QAction::triggered, this,
            &MaterialLibDialog::on_btnBrdrMaterDelete_released);
    connect(ui->listWidget, &ExpandableListWidget::sigEditFinshed, this,
            &MaterialLibDialog::sltAddOrUpdateMaterialObj);
    connect(ui->listWidget, &ExpandableListWidget::sigDeleteMaterialItem, this,
            &MaterialLibDialog::sltDeleteMaterialItem);
    connect(ui->listWidget, &QListWidget::itemSelectionChanged, this,
            &MaterialLibDialog::updateAddMaterialSpecButton);

    ui->btnBrdrAdd->setEnabled(false);
    ui->btnBrdrEdit->setEnabled(false);
    ui->btnBrdrMaterDelete->setEnabled(false);
    ui->btnMainEdit->hide();
    ui->widgetMaterialParm->setEnabled(true);
    __setFieldsEnabled(false);
    ui->lineEdit_Diameter->hide();
    ui->label_diameter->hide();

    // Return in a field must not press a button of the dialog.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

MaterialLibDialog::~MaterialLibDialog()
{
    delete ui;
}

void MaterialLibDialog::__setFieldsEnabled(bool enabled)
{
    ui->lineEdit_name->setEnabled(enabled);
    ui->comboBox_shape->setEnabled(enabled);
    for (UnitDoubleSpinBox* box :
         {ui->lineEdit_Length, ui->lineEdit_Width, ui->lineEdit_Height, ui->lineEdit_Diameter})
        box->setEnabled(enabled);
}

void MaterialLibDialog::__showCategoryPicture(const MaterialInfo* category)
{
    // The pictures come from the database, which the cloud fills: the
    // declared size is checked before anything is decoded.
    QImage image;
    QString why;
    if (category && !category->picture.isEmpty() &&
        ImageBounds::decode(category->picture, image, why)) {
        ui->label_rough_image->setPixmap(QPixmap::fromImage(image));
    } else {
        if (!why.isEmpty())
            qDebug() << "Category picture not shown:" << why;
        ui->label_rough_image->setPixmap(QPixmap());
    }
    ui->label_rough_image->setScaledContents(true);
}

void MaterialLibDialog::updateWindow(bool restore)
{
    // The list's record frees the hidden entries; clear() then the rows.
    ui->listWidget->clearAllItems();
    ui->listWidget->clear();
    MaterialDataCtrl* cache = MaterialDataCtrl::getInstance();
    const QList<MaterialInfo>& categories = cache->getLstMaterial();
    for (const MaterialInfo& category : categories) {
        ui->listWidget->addTopLevelItem(category.name, category.id);
        for (const MaterialObj& material : cache->getLstMaterialObj())
            if (material.materialInfoId == category.id)
                ui->listWidget->addSubItem(category.name, material.materialSubcategoryName,
                                           material.materialId, material.official);
    }
    if (categories.isEmpty()) {
        ui->lineEdit_name->clear();
        ui->btnBrdrAdd->setEnabled(false);
        ui->btnBrdrMaterDelete->setEnabled(false);
        ui->btnBrdrEdit->setEnabled(false);
        return;
    }
    if (!restore) {
        ui->listWidget->setCurrentRow(0);
        __showCategoryPicture(&categories.first());
    } else {
        if (nRememberedRow < 0 || nRememberedRow >= categories.size())
            nRememberedRow = ui->listWidget->count() - 1;
        ui->listWidget->setCurrentRow(nRememberedRow);
        __showCategoryPicture(nRememberedRow < categories.size() ? &categories[nRememberedRow]
                                                                 : nullptr);
    }
    __guardProjectCategory();
}

// The category of the open project's stock cannot be edited or deleted from
// here. Category entries keep their name in the name role (their display
// text is empty), so name and id are compared there.
void MaterialLibDialog::__guardProjectCategory()
{
    const QList<QListWidgetItem*> selected = ui->listWidget->selectedItems();
    if (selected.isEmpty())
        return;
    bool guarded = false;
    ProjectManager& project = ProjectManager::getInstance();
    if (project.IsHaveProject()) {
        const MaterialInfo category = project.getPrjMaterial();
        guarded = selected.first()->data(kDlgNameRole).toString() == category.name &&
                  selected.first()->data(kDlgIdRole).toString() == category.id;
    }
    ui->btnBrdrMaterDelete->setEnabled(!guarded);
    ui->btnBrdrEdit->setEnabled(!guarded);
    ui->action_delete_material->setEnabled(!guarded);
}

void MaterialLibDialog::updateAddMaterialSpecButton()
{
    QListWidgetItem* current = ui->listWidget->currentItem();
    ui->btnBrdrAdd->setEnabled(ui->listWidget->isEnabled() && current && current->isSelected() &&
                               current->data(kDlgLevelRole).toInt() == 1 &&
                               !current->data(kDlgOfficialRole).toBool());
}

void MaterialLibDialog::on_listWidget_itemClicked(QListWidgetItem* item)
{
    updateAddMaterialSpecButton();
    if (!item)
        return;
    MaterialDataCtrl* cache = MaterialDataCtrl::getInstance();
    const QList<MaterialInfo>& categories = cache->getLstMaterial();
    if (item->data(kDlgLevelRole).toInt() == 0) {
        const QString name = item->data(kDlgNameRole).toString();
        int row = 0;
        for (int i = 0; i < categories.size(); ++i) {
            if (categories[i].name == name) {
                row = i;
                break;
            }
        }
        __showCategoryPicture(categories.isEmpty() ? nullptr : &categories[row]);
        ui->listWidget_MaterialSpec->clear();
        nRememberedRow = row;
        return;
    }
    const QString materialId = item->data(kDlgIdRole).toString();
    for (const MaterialObj& material : cache->getLstMaterialObj()) {
        if (material.materialId != materialId)
            continue;
        __showCategoryPicture(categoryWhere(
            categories,
            [](const MaterialInfo& category, const QString& id) { return category.id == id; },
            material.materialInfoId));
        break;
    }
    __fillSpecList(materialId, QString());
    nRememberedRow = 0;
}

void MaterialLibDialog::__fillSpecList(const QString& materialId, const QString& currentSpecId)
{
    ui->listWidget_MaterialSpec->clear();
    int current = 0;
    for (const MaterialSpec& spec : MaterialDataCtrl::getInstance()->getLstMaterialSpec()) {
        if (spec.materialObjId != materialId)
            continue;
        if (spec.materialSpecId == currentSpecId)
            current = ui->listWidget_MaterialSpec->count();
        auto* entry = new QListWidgetItem(spec.materialName);
        entry->setData(kDlgIdRole, spec.materialSpecId);
        entry->setData(kSpecOfficialRole, spec.official);
        ui->listWidget_MaterialSpec->addItem(entry);
    }
    if (ui->listWidget_MaterialSpec->count() == 0) {
        ui->btnBrdrEdit->setEnabled(false);
        ui->btnBrdrMaterDelete->setEnabled(false);
    } else {
        ui->listWidget_MaterialSpec->setCurrentRow(current);
    }
}

void MaterialLibDialog::on_listWidget_currentRowChanged(int)
{
    updateAddMaterialSpecButton();
}

void MaterialLibDialog::on_listWidget_customContextMenuRequested(const QPoint&)
{
}

void MaterialLibDialog::on_listWidget_MaterialSpec_currentItemChanged(QListWidgetItem* current,
                                                                      QListWidgetItem*)
{
    if (!current) {
        ui->btnBrdrEdit->setEnabled(false);
        ui->btnBrdrMaterDelete->setEnabled(false);
        return;
    }
    const QString id = current->data(kDlgIdRole).toString();
    for (const MaterialSpec& spec : MaterialDataCtrl::getInstance()->getLstMaterialSpec()) {
        if (spec.materialSpecId != id)
            continue;
        ui->lineEdit_name->setText(spec.materialName);
        ui->lineEdit_name->setCursorPosition(0);
        ui->comboBox_shape->setCurrentIndex(spec.materialShape == QLatin1String("R") ? 0 : 1);
        ui->lineEdit_Length->setText(QString::number(spec.length, 'g', 6));
        ui->lineEdit_Width->setText(QString::number(spec.width, 'g', 6));
        ui->lineEdit_Height->setText(QString::number(spec.height, 'g', 6));
        ui->lineEdit_Diameter->setText(QString::number(spec.diameter, 'g', 6));
        ui->btnBrdrEdit->setEnabled(!spec.official);
        ui->btnBrdrMaterDelete->setEnabled(!spec.official);
        ui->pushButton_cancel->hide();
        ui->btnMainApply->hide();
        return;
    }
}

void MaterialLibDialog::on_listWidget_MaterialSpec_itemClicked(QListWidgetItem*)
{
}

void MaterialLibDialog::on_comboBox_shape_currentIndexChanged(int index)
{
    if (index != 0 && index != 1)
        return;
    const bool cuboid = index == 0;
    ui->lblRoughcast->setPixmap(QPixmap(cuboid ? QStringLiteral(":/images/rough-4axis-1.png")
                                               : QStringLiteral(":/images/rough-4axis-2.png")));
    ui->lblRoughcast->setScaledContents(true);
    ui->label_length->setText(cuboid ? tr("Length(X)") : tr("Length(L)"));
    for (QWidget* widget :
         {static_cast<QWidget*>(ui->label_width), static_cast<QWidget*>(ui->lineEdit_Width),
          static_cast<QWidget*>(ui->label_height), static_cast<QWidget*>(ui->lineEdit_Height)})
        widget->setVisible(cuboid);
    ui->label_diameter->setVisible(!cuboid);
    ui->lineEdit_Diameter->setVisible(!cuboid);
}

void MaterialLibDialog::on_pushButton_close_released()
{
    ui->widgetMaterialParm->setEnabled(false);
    close();
    emit sendData(QStringLiteral("ok"));
}

void MaterialLibDialog::setEditingMode(bool editing)
{
    ui->listWidget->setEnabled(!editing);
    updateAddMaterialSpecButton();
    ui->btnBrdrEdit->setEnabled(!editing);
    ui->btnBrdrMaterDelete->setEnabled(!editing);
    ui->listWidget_MaterialSpec->setEnabled(!editing);
    __setFieldsEnabled(editing);
    ui->btnMainApply->setVisible(editing);
    ui->pushButton_cancel->setVisible(editing);
}

void MaterialLibDialog::updateMaterialData()
{
    refreshMaterialCache(QStringLiteral("MaterialLibDialog"));
}

void MaterialLibDialog::saveSql()
{
    MaterialLibWrites::saveCategories(MaterialDataCtrl::getInstance()->getLstMaterial());
}

void MaterialLibDialog::sltAddOrUpdateMaterialObj(QString parentId, QString materialObjId,
                                                  QString text, bool addFlag, bool)
{
    const MaterialLibWrites::Outcome outcome =
        MaterialLibWrites::saveMaterial(parentId, materialObjId, text, addFlag, clock());
    if (outcome.changed)
        dataChanged = true;
    updateMaterialData();
    if (!outcome.ok) {
        // The row already shows the new name or the new material: the list
        // is rebuilt so it shows what is stored.
        MyMessageBox::warning(this, tr("Warning"),
                              tr("The material could not be saved: %1").arg(outcome.error));
        updateWindow(true);
    }
}

bool MaterialLibDialog::__deleteSpec(const QString& specId)
{
    const MaterialLibWrites::Outcome outcome = MaterialLibWrites::deleteSpec(specId, clock());
    if (outcome.changed)
        dataChanged = true;
    updateMaterialData();
    if (outcome.ok)
        return true;
    MyMessageBox::warning(this, tr("Warning"),
                          tr("The stock size could not be deleted: %1").arg(outcome.error));
    // The size list is refilled from the cache, the size still current.
    if (QListWidgetItem* material = ui->listWidget->currentItem())
        __fillSpecList(material->data(kDlgIdRole).toString(), specId);
    return false;
}

void MaterialLibDialog::sltDeleteMaterialItem(QString materialObjId, bool bmaterialObj)
{
    if (!bmaterialObj) {
        __deleteSpec(materialObjId);
        return;
    }
    const MaterialLibWrites::Outcome outcome =
        MaterialLibWrites::deleteMaterial(materialObjId, clock());
    ui->btnBrdrAdd->setEnabled(false);
    ui->listWidget_MaterialSpec->clear();
    if (outcome.changed)
        dataChanged = true;
    updateMaterialData();
    if (!outcome.ok) {
        // Nothing was deleted: the list, which already dropped the row,
        // shows the material again.
        MyMessageBox::warning(this, tr("Warning"),
                              tr("The material could not be deleted: %1").arg(outcome.error));
        updateWindow(true);
    }
}

void MaterialLibDialog::on_btnBrdrAdd_clicked()
{
    updateAddMaterialSpecButton();
    if (!ui->btnBrdrAdd->isEnabled())
        return;
    nAddMode = 1;
    auto* entry = new QListWidgetItem(kNewSpecName);
    entry->setData(kDlgIdRole, QUuid::createUuid().toString(QUuid::WithBraces));
    entry->setData(kSpecOfficialRole, false);
    ui->listWidget_MaterialSpec->addItem(entry);
    ui->listWidget_MaterialSpec->setCurrentItem(entry);
    __setFieldsEnabled(true);
    ui->pushButton_cancel->show();
    ui->btnMainApply->show();
    ui->lineEdit_name->setText(kNewSpecName);
    ui->lineEdit_name->setCursorPosition(0);
    setEditingMode(true);
}

void MaterialLibDialog::on_btnBrdrEdit_released()
{
    if (ui->listWidget_MaterialSpec->currentRow() < 0)
        return;
    nAddMode = 0;
    __setFieldsEnabled(true);
    ui->pushButton_cancel->show();
    ui->btnMainApply->show();
    ui->btnBrdrEdit->setEnabled(false);
    setEditingMode(true);
}

void MaterialLibDialog::on_btnBrdrMaterDelete_released()
{
    QListWidgetItem* current = ui->listWidget_MaterialSpec->currentItem();
    if (!current)
        return;
    const int answer = MyMessageBox::information(
        nullptr, tr("Information"), tr("This action cannot be undone. Delete this item?"),
        QMessageBox::StandardButtons(QMessageBox::Ok | QMessageBox::Cancel));
    if (answer != QMessageBox::Ok)
        return;
    // A failed deletion refills the list itself and keeps the size.
    if (__deleteSpec(current->data(kDlgIdRole).toString()))
        delete ui->listWidget_MaterialSpec->takeItem(ui->listWidget_MaterialSpec->row(current));
}

void MaterialLibDialog::on_btnMainApply_clicked()
{
    QListWidgetItem* specEntry = ui->listWidget_MaterialSpec->currentItem();
    QListWidgetItem* materialEntry = ui->listWidget->currentItem();
    if (!specEntry || !materialEntry)
        return;
    if (ui->lineEdit_name->text().isEmpty()) {
        MyMessageBox::information(this, tr("Prompt"), tr("Please enter a name !"), QMessageBox::Ok);
        return;
    }
    MaterialSpec spec;
    spec.materialSpecId = specEntry->data(kDlgIdRole).toString();
    spec.materialObjId = materialEntry->data(kDlgIdRole).toString();
    spec.materialName = ui->lineEdit_name->text();
    spec.materialShape =
        ui->comboBox_shape->currentIndex() == 0 ? QStringLiteral("R") : QStringLiteral("C");
    // The boxes write their values in the C locale.
    spec.length = ui->lineEdit_Length->text().toDouble();
    spec.width = ui->lineEdit_Width->text().toDouble();
    spec.height = ui->lineEdit_Height->text().toDouble();
    spec.diameter = ui->lineEdit_Diameter->text().toDouble();

    const MaterialLibWrites::Outcome outcome =
        MaterialLibWrites::saveSpec(spec, nAddMode == 1, clock());
    if (outcome.changed)
        dataChanged = true;
    updateMaterialData();
    if (!outcome.ok) {
        // Stays in editing: the values are still there to save again.
        MyMessageBox::warning(this, tr("Warning"),
                              tr("The stock size could not be saved: %1").arg(outcome.error));
        return;
    }
    ui->pushButton_cancel->hide();
    ui->btnMainApply->hide();
    __setFieldsEnabled(false);
    ui->btnBrdrEdit->setEnabled(true);
    specEntry->setText(spec.materialName);
    setEditingMode(false);
}

void MaterialLibDialog::on_pushButton_cancel_clicked()
{
    if (nAddMode == 1) {
        QListWidgetItem* current = ui->listWidget_MaterialSpec->currentItem();
        if (!current)
            return;
        delete ui->listWidget_MaterialSpec->takeItem(ui->listWidget_MaterialSpec->row(current));
        ui->listWidget_MaterialSpec->setCurrentRow(0);
    }
    ui->btnMainApply->hide();
    ui->pushButton_cancel->hide();
    __setFieldsEnabled(false);
    ui->btnBrdrEdit->setEnabled(true);
    setEditingMode(false);
    on_listWidget_MaterialSpec_currentItemChanged(ui->listWidget_MaterialSpec->currentItem(),
                                                  nullptr);
}

void MaterialLibDialog::on_btnMainEdit_clicked()
{
    ui->btnMainEdit->hide();
    ui->btnMainApply->show();
    ui->pushButton_cancel->show();
    __setFieldsEnabled(true);
}

void MaterialLibDialog::__sendChangeNotice()
{
    if (!dataChanged)
        return;
    dataChanged = false;
    emit sigDataBaseChanged();
}

void MaterialLibDialog::closeEvent(QCloseEvent* event)
{
    __sendChangeNotice();
    QDialog::closeEvent(event);
}

// Closing through reject or accept reaches here without a close event.
void MaterialLibDialog::done(int result)
{
    QDialog::done(result);
    __sendChangeNotice();
}
