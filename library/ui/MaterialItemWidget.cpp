#include "MaterialItemWidget.h"
#include "MyMessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

QPushButton* makeRowButton(QWidget* parent, const char* name, const char* icon)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setFixedSize(24, 24);
    button->hide();
    return button;
}

} // namespace

MaterialItemWidget::MaterialItemWidget(const QString& prefix, const QString& text, bool official,
                                       QWidget* parent)
    : ExpandableListRow(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    m_prefixLabel = new QLabel(prefix, this);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(16, 16);
    m_iconLabel->setScaledContents(true);
    m_iconLabel->setPixmap(QPixmap(official ? ":/images/Basic/materialOfficial.svg"
                                            : ":/images/Basic/materialCustom.svg"));
    m_lineEdit = new QLineEdit(text, this);
    m_lineEdit->setObjectName("materialNameEdit");
    m_addButton = makeRowButton(this, "btnImgAddMaterial", ":/images/Basic/btnAdd.svg");
    m_editButton = makeRowButton(this, "btnImgEditMaterial", ":/images/Basic/btnEdit.svg");
    m_deleteButton = makeRowButton(this, "btnImgDeleteMaterial", ":/images/Basic/btnDelete.svg");
    layout->addWidget(m_prefixLabel);
    layout->addWidget(m_iconLabel);
    layout->addWidget(m_lineEdit, 1);
    layout->addWidget(m_addButton);
    layout->addWidget(m_editButton);
    layout->addWidget(m_deleteButton);
    if (prefix.isEmpty()) {
        m_prefixLabel->hide();
        m_iconLabel->hide();
    }
    m_lineEdit->setReadOnly(true);
    m_lineEdit->setEnabled(false);
    __setReadOnlyLook(false);

    m_finishTimer = new QTimer(this);
    m_finishTimer->setSingleShot(true);
    m_finishTimer->setInterval(100);
    connect(m_finishTimer, &QTimer::timeout, this,
            [this] { emit siglineEditEditFinshed(m_lineEdit->text(), m_addFlag); });
    connect(m_lineEdit, &QLineEdit::editingFinished, this,
            &MaterialItemWidget::__onEditingFinished);
    connect(m_addButton, &QPushButton::clicked, this, [this] { emit sigAddItem(m_kind); });
    connect(m_editButton, &QPushButton::clicked, this, [this] { sltEditLineEdit(false); });
    connect(m_deleteButton, &QPushButton::clicked, this, &MaterialItemWidget::__onDeleteClicked);
}

ExpandableRowFactory MaterialItemWidget::rowFactory()
{
    return [](const QString& prefix, const QString& text, bool official) {
        return new MaterialItemWidget(prefix, text, official);
    };
}

void MaterialItemWidget::setButtonVisible(int kind, bool visible)
{
    if (kind == 0) {
        m_addButton->setVisible(visible);
        m_editButton->hide();
        m_deleteButton->hide();
    } else if (kind == 1) {
        m_addButton->hide();
        m_editButton->setVisible(visible);
        m_deleteButton->setVisible(visible);
    } else {
        return;
    }
    m_kind = kind;
}

void MaterialItemWidget::setSelected(bool selected)
{
    m_selected = selected;
    __setReadOnlyLook(selected);
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void MaterialItemWidget::__setReadOnlyLook(bool selected)
{
    m_lineEdit->setStyleSheet(selected ? "QLineEdit { border: none; background: #FFFFFF; }"
                                       : "QLineEdit { border: none; background: transparent; }");
}

void MaterialItemWidget::sltEditLineEdit(bool addFlag)
{
    m_addFlag = addFlag;
    m_lineEdit->setReadOnly(false);
    m_lineEdit->setEnabled(true);
    m_lineEdit->setFocus();
}

void MaterialItemWidget::__onEditingFinished()
{
    if (m_lineEdit->isReadOnly())
        return;
    m_lineEdit->setReadOnly(true);
    m_lineEdit->setEnabled(false);
    if (QWidget* top = window())
        top->setFocus();
    m_finishTimer->start();
}

void MaterialItemWidget::__onDeleteClicked()
{
    const int answer = MyMessageBox::information(
        this, tr("Information"),
        tr("This will permanently delete the group and all its data. This action cannot be "
           "undone. Delete it?"),
        QMessageBox::StandardButtons(QMessageBox::Ok | QMessageBox::Cancel));
    if (answer == QMessageBox::Ok)
        emit sigDeleteItem();
}
