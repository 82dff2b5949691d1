/*
 * Builds a title bar from a label and a small button in one horizontal layout and lets the owner
 * change the label's text. Form creates the widgets and keeps pointers to them.
 */
#include "widgets/BaseMenuWdg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

struct BaseMenuWdg::Form
{
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label_title = nullptr;
    QPushButton* btn_close = nullptr;

    void setupUi(QWidget* owner)
    {
        if (owner->objectName().isEmpty())
            owner->setObjectName("BaseMenuWdg");
        owner->resize(302, 45);
        horizontalLayout = new QHBoxLayout(owner);
        horizontalLayout->setObjectName("horizontalLayout");
        // The bottom margin stays as the style gives it; the other three become 16.
        const int bottom = horizontalLayout->contentsMargins().bottom();
        horizontalLayout->setContentsMargins(16, 16, 16, bottom);
        label_title = new QLabel(owner);
        label_title->setObjectName("label_title");
        horizontalLayout->addWidget(label_title);
        btn_close = new QPushButton(owner);
        btn_close->setObjectName("btn_close");
        btn_close->setMaximumSize(20, 20);
        horizontalLayout->addWidget(btn_close);
        owner->setWindowTitle(QCoreApplication::translate("BaseMenuWdg", "Form"));
        label_title->setText(QCoreApplication::translate("BaseMenuWdg", "Title"));
        btn_close->setText(QCoreApplication::translate("BaseMenuWdg", "\u00d7"));
    }
};

BaseMenuWdg::BaseMenuWdg(QWidget* parent) : QWidget(parent), ui(new Form)
{
    // Must run before setTitle, which uses the label created here.
    ui->setupUi(this);
}

BaseMenuWdg::~BaseMenuWdg()
{
    // Frees just the struct of pointers; the label, button and layout are children of this widget
    // and go with it.
    delete ui;
}

void BaseMenuWdg::setTitle(const QString& title)
{
    ui->label_title->setText(title);
}
