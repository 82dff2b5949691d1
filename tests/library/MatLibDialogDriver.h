#pragma once
// Drives a material library dialog as its user would: clicks on the list's
// entries (current first, then the click, the list's own handling before
// the dialog's), the rows' add, edit and delete buttons with their edits
// ended as the rows' 100 ms timer ends them, and the size panel.

#include "library/ui/MaterialItemWidget.h"
#include "library/ui/MaterialLibDialog.h"
#include "library/ui/MaterialLibDialogForm.h"
#include "widgets/CusComboBox.h"
#include "widgets/ExpandableListWidget.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace librarytest {

// Ends a row's running edit as its timer would.
inline void finishRowEdit(MaterialItemWidget& row)
{
    row.on_lineEdit_editingFinished();
    QTimer* timer = row.findChild<QTimer*>();
    ASSERT_TRUE(timer && timer->isActive());
    timer->stop();
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

class MatLibDriver
{
public:
    explicit MatLibDriver(MaterialLibDialog& dialog) : ui(dialog.form()) {}

    // The shown entry of the material list with that name.
    QListWidgetItem* entry(const QString& name) const
    {
        for (int i = 0; i < ui->listWidget->count(); ++i)
            if (ui->listWidget->item(i)->data(ExpandableListWidget::NameRole) == name)
                return ui->listWidget->item(i);
        return nullptr;
    }

    void click(const QString& name) const
    {
        QListWidgetItem* item = entry(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        ui->listWidget->setCurrentItem(item);
        emit ui->listWidget->itemClicked(item);
    }

    // Expands the category and clicks the material.
    void chooseMaterial(const QString& category, const QString& material) const
    {
        click(category);
        click(material);
    }

    MaterialItemWidget* rowOf(const QString& name) const
    {
        return qobject_cast<MaterialItemWidget*>(ui->listWidget->itemWidget(entry(name)));
    }

    // Adds a material under the expanded category through the category
    // row's add button and names it.
    void addMaterial(const QString& category, const QString& name) const
    {
        MaterialItemWidget* group = rowOf(category);
        ASSERT_NE(group, nullptr);
        group->on_btnAdd_clicked();
        MaterialItemWidget* added = rowOf("NEW " + category);
        ASSERT_NE(added, nullptr);
        added->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(name);
        finishRowEdit(*added);
    }

    // Renames a shown material through its row's edit button.
    void renameMaterial(const QString& name, const QString& newName) const
    {
        MaterialItemWidget* row = rowOf(name);
        ASSERT_NE(row, nullptr);
        row->on_btnEdit_clicked();
        row->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(newName);
        finishRowEdit(*row);
    }

    // Adds a cuboid size to the chosen material and applies it.
    void addSpec(const QString& name, const QString& length) const
    {
        ui->btnBrdrAdd->click();
        ui->lineEdit_name->setText(name);
        ui->comboBox_shape->setCurrentIndex(0);
        ui->lineEdit_Length->setText(length);
        ui->btnMainApply->click();
    }

    QStringList specNames() const
    {
        QStringList names;
        for (int i = 0; i < ui->listWidget_MaterialSpec->count(); ++i)
            names << ui->listWidget_MaterialSpec->item(i)->text();
        return names;
    }

    // The top-left pixel of the category picture, 0 without one.
    QRgb roughImageColour() const
    {
        const QPixmap shown = ui->label_rough_image->pixmap(Qt::ReturnByValue);
        return !shown.isNull() ? shown.toImage().pixel(0, 0) : 0;
    }

    bool editing() const
    {
        return !ui->btnMainApply->isHidden() && ui->lineEdit_name->isEnabled() &&
               !ui->listWidget->isEnabled() && !ui->listWidget_MaterialSpec->isEnabled();
    }

    Ui::MaterialLibDlg* ui;
};

} // namespace librarytest
