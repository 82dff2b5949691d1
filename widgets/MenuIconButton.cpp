#include "widgets/MenuIconButton.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

struct MenuIconButton::Form
{
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* lab_image = nullptr;
    QLabel* label_text = nullptr;

    void setupUi(QPushButton* owner)
    {
        if (owner->objectName().isEmpty())
            owner->setObjectName("MenuIconButton");
        owner->setFixedSize(56, 56);
        owner->setStyleSheet(QString());
        verticalLayout = new QVBoxLayout(owner);
        verticalLayout->setObjectName("verticalLayout");
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(10, 10, 10, 8);
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName("horizontalLayout");
        lab_image = new QLabel(owner);
        lab_image->setObjectName("lab_image");
        lab_image->setFixedSize(24, 24);
        lab_image->setScaledContents(true);
        lab_image->setStyleSheet(QString());
        horizontalLayout->addWidget(lab_image);
        verticalLayout->addLayout(horizontalLayout);
        label_text = new QLabel(owner);
        label_text->setObjectName("label_text");
        label_text->setAlignment(Qt::AlignCenter);
        verticalLayout->addWidget(label_text);
        owner->setWindowTitle(QCoreApplication::translate("MenuIconButton", "Form"));
        lab_image->setText(QString());
        label_text->setText(QCoreApplication::translate("MenuIconButton", "text"));
    }
};

MenuIconButton::MenuIconButton(QWidget* parent) : QPushButton(parent), ui(new Form)
{
    ui->setupUi(this);
}

MenuIconButton::~MenuIconButton()
{
    delete ui;
}

void MenuIconButton::setPixMap(QString path)
{
    ui->lab_image->setPixmap(QPixmap(path));
}

void MenuIconButton::setText(QString text)
{
    ui->label_text->setText(text);
}

QString MenuIconButton::getText() const
{
    return ui->label_text->text();
}

void MenuIconButton::__setState(const QString& state)
{
    setProperty("state", state);
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(ui->lab_image),
                       static_cast<QWidget*>(ui->label_text)}) {
        w->update();
        QEvent change(QEvent::StyleChange);
        QApplication::sendEvent(w, &change);
    }
}
