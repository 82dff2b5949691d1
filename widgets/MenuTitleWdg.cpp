#include "widgets/MenuTitleWdg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The form the title bar is built from, in the order of its children.
struct MenuTitleWdg::Form
{
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* lab_MenuTitle = nullptr;
    QPushButton* btnImgCloseWindow = nullptr;
    QLabel* label_line = nullptr;

    void setupUi(QWidget* owner)
    {
        if (owner->objectName().isEmpty())
            owner->setObjectName("MenuTitleWdg");
        owner->resize(333, 48);
        owner->setMinimumSize(0, 48);
        owner->setMaximumSize(16777215, 48);
        verticalLayout = new QVBoxLayout(owner);
        verticalLayout->setObjectName("verticalLayout");
        verticalLayout->setSpacing(12);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName("horizontalLayout");
        const QMargins defaults = horizontalLayout->contentsMargins();
        horizontalLayout->setContentsMargins(0, defaults.top(), 0, defaults.bottom());
        lab_MenuTitle = new QLabel(owner);
        lab_MenuTitle->setObjectName("lab_MenuTitle");
        horizontalLayout->addWidget(lab_MenuTitle);
        btnImgCloseWindow = new QPushButton(owner);
        btnImgCloseWindow->setObjectName("btnImgCloseWindow");
        btnImgCloseWindow->setMaximumSize(20, 20);
        horizontalLayout->addWidget(btnImgCloseWindow);
        verticalLayout->addLayout(horizontalLayout);
        label_line = new QLabel(owner);
        label_line->setObjectName("label_line");
        label_line->setMaximumSize(16777215, 1);
        label_line->setStyleSheet("background-color: rgb(229, 231, 233);");
        verticalLayout->addWidget(label_line);

        owner->setWindowTitle(QCoreApplication::translate("MenuTitleWdg", "Form"));
        lab_MenuTitle->setText(QCoreApplication::translate("MenuTitleWdg", "Title"));
        btnImgCloseWindow->setText(QString());
        label_line->setText(QString());
        QMetaObject::connectSlotsByName(owner);
    }
};

MenuTitleWdg::MenuTitleWdg(QWidget* parent) : QWidget(parent), ui(new Form)
{
    ui->setupUi(this);
}

MenuTitleWdg::~MenuTitleWdg()
{
    delete ui;
}

void MenuTitleWdg::setWindowTitle(const QString& title)
{
    ui->lab_MenuTitle->setText(title);
}

QString MenuTitleWdg::getWindowTitle() const
{
    return ui->lab_MenuTitle->text();
}

void MenuTitleWdg::setContentsMargins(int left, int top, int right, int bottom)
{
    ui->horizontalLayout->setContentsMargins(left, top, right, bottom);
}

void MenuTitleWdg::setClooseBtnVisible(const bool& visible)
{
    ui->btnImgCloseWindow->setVisible(visible);
}

QBoxLayout* MenuTitleWdg::getLayout() const
{
    return ui->horizontalLayout;
}

void MenuTitleWdg::on_btnImgCloseWindow_clicked()
{
    emit sigCloseWindow();
}
