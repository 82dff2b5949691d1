#include "ui/schemes/cards/PathControlHeaderWgt.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

PathControlHeaderWgt::PathControlHeaderWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("widget_knifePathContr"));
    setAttribute(Qt::WA_StyledBackground, true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    checkBoxArrow = new QCheckBox(this);
    checkBoxArrow->setObjectName(QStringLiteral("checkBox_Arrow"));
    titleEdit = new QLineEdit(this);
    titleEdit->setObjectName(QStringLiteral("lineEdt_knifeWorkTitle"));
    deleteButton = new QPushButton(this);
    deleteButton->setObjectName(QStringLiteral("btnDelete"));
    deleteButton->setToolTip(tr("Delete"));
    deleteButton->setFixedSize(24, 24);
    row->addWidget(checkBoxArrow);
    row->addWidget(titleEdit, 1);
    row->addWidget(deleteButton);

    connect(deleteButton, &QPushButton::clicked, this, &PathControlHeaderWgt::sigDelete);
    connect(checkBoxArrow, &QCheckBox::toggled, this, &PathControlHeaderWgt::sigFolded);
    connect(titleEdit, &QLineEdit::editingFinished, this,
            [this] { emit sigTitleEdited(titleEdit->text()); });
}

QString PathControlHeaderWgt::getTitle() const
{
    return titleEdit->text();
}

void PathControlHeaderWgt::setTitle(const QString& title)
{
    const QSignalBlocker quiet(titleEdit);
    titleEdit->setText(title);
}
