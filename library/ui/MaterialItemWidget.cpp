#include "library/ui/MaterialItemWidget.h"
#include "widgets/MyMessageBox.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

QPushButton* makeRowButton(QWidget* parent, const char* name, const char* icon, QIcon::Mode mode)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    QIcon pictures;
    pictures.addFile(QString::fromLatin1(icon), QSize(), mode);
    button->setIcon(pictures);
    button->setFixedSize(20, 20);
    button->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    button->hide();
    return button;
}

} // namespace

MaterialItemWidget::MaterialItemWidget(const QString& prefix, const QString& text, bool official,
                                       QWidget* parent)
    : ExpandableListRow(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MaterialItemWidget"));
    setWindowTitle(tr("Form"));
    resize(228, 28);
    setMinimumSize(228, 28);
    setMaximumSize(228, 28);

    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 9, 0);
    label = new QLabel(prefix, this);
    label->setObjectName(QStringLiteral("label"));
    labelIcon = new QLabel(this);
    labelIcon->setObjectName(QStringLiteral("label_icon"));
    labelIcon->setFixedSize(16, 16);
    labelIcon->setScaledContents(true);
    lineEdit = new QLineEdit(text, this);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    lineEdit->setFixedHeight(28);
    btnAdd = makeRowButton(this, "btnAdd", ":/images/Basic/btnAdd.svg", QIcon::Normal);
    btnEdit = makeRowButton(this, "btnEdit", ":/images/Basic/btnEdit.svg", QIcon::Normal);
    btnDelete = makeRowButton(this, "btnDelete", ":/images/Basic/btnDelete.svg", QIcon::Disabled);
    for (QWidget* child :
         std::initializer_list<QWidget*>{label, labelIcon, lineEdit, btnAdd, btnEdit, btnDelete})
        layout->addWidget(child);

    lineEdit->setReadOnly(true);
    lineEdit->setStyleSheet(
        QStringLiteral("QLineEdit:read-only {border: none; background: transparent;}"));
    lineEdit->setEnabled(false);
    if (prefix.isEmpty()) {
        label->hide();
        labelIcon->hide();
    } else {
        labelIcon->setPixmap(QPixmap(official ? QStringLiteral(":images/tovrinIcon.svg")
                                              : QStringLiteral(":images/customIcon.svg")));
    }

    finishTimer = new QTimer(this);
    finishTimer->setSingleShot(true);
    finishTimer->setInterval(100);
    connect(finishTimer, &QTimer::timeout, this, &MaterialItemWidget::endEditing);
    // Return ends the edit through the focus loss, as leaving the field does.
    connect(lineEdit, &QLineEdit::returnPressed, this, [this] { lineEdit->clearFocus(); });
    connect(lineEdit, &QLineEdit::editingFinished, this,
            &MaterialItemWidget::on_lineEdit_editingFinished);
    connect(btnAdd, &QPushButton::clicked, this, &MaterialItemWidget::on_btnAdd_clicked);
    connect(btnEdit, &QPushButton::clicked, this, &MaterialItemWidget::on_btnEdit_clicked);
    connect(btnDelete, &QPushButton::clicked, this, &MaterialItemWidget::on_btnDelete_clicked);
}

ExpandableRowFactory MaterialItemWidget::rowFactory()
{
    return [](const QString& prefix, const QString& text, bool official) {
        return new MaterialItemWidget(prefix, text, official);
    };
}

void MaterialItemWidget::setButtonVisible(int level, bool visible)
{
    if (level == 0) {
        btnAdd->setVisible(visible);
        btnEdit->hide();
        btnDelete->hide();
    } else if (level == 1) {
        btnAdd->hide();
        btnEdit->setVisible(visible);
        btnDelete->setVisible(visible);
    }
    nLevel = level;
}

void MaterialItemWidget::setSelected(bool bSelected)
{
    lineEdit->setStyleSheet(
        bSelected ? QStringLiteral("border: none; background-color: rgb(255,255,255);")
                  : QStringLiteral("border: none; background-color: transparent;"));
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void MaterialItemWidget::sltEditLineEdit(bool addFlag)
{
    bAddFlag = addFlag;
    startEditing();
}

void MaterialItemWidget::on_btnEdit_clicked()
{
    bAddFlag = false;
    startEditing();
}

void MaterialItemWidget::on_btnAdd_clicked()
{
    emit sigAddItem(nLevel);
}

void MaterialItemWidget::on_btnDelete_clicked()
{
    const int answer = MyMessageBox::information(
        nullptr, tr("Information"),
        tr("This will permanently delete the group and all its data. This action cannot be "
           "undone. Delete it?"),
        QMessageBox::StandardButtons(QMessageBox::Ok | QMessageBox::Cancel));
    if (answer == QMessageBox::Ok)
        emit sigDeleteItem();
}

void MaterialItemWidget::on_lineEdit_editingFinished()
{
    if (lineEdit->isReadOnly())
        return;
    finishTimer->start();
}

void MaterialItemWidget::startEditing()
{
    lineEdit->setReadOnly(false);
    lineEdit->setEnabled(true);
    lineEdit->setFocus(Qt::OtherFocusReason);
}

void MaterialItemWidget::endEditing()
{
    lineEdit->setReadOnly(true);
    lineEdit->setEnabled(false);
    emit siglineEditEditFinshed(lineEdit->text(), bAddFlag);
    if (QWidget* top = window())
        top->setFocus(Qt::OtherFocusReason);
}
