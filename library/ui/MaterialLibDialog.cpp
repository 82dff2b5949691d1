#include "MaterialLibDialog.h"

#include <QVBoxLayout>

MaterialLibDialog::MaterialLibDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MaterialLibDialog"));
    setWindowTitle(tr("Material Lib"));
    new QVBoxLayout(this);
    resize(900, 600);
}

void MaterialLibDialog::done(int result)
{
    const bool changed = dataChanged;
    dataChanged = false;
    QDialog::done(result);
    if (changed)
        emit sigDataBaseChanged();
}
