#include "PreviewWidget.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

PreviewWidget::PreviewWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    const auto addBox = [&](const char* name, void (PreviewWidget::*signal)(bool)) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QString::fromLatin1(name));
        layout->addWidget(box);
        if (signal)
            connect(box, &QCheckBox::stateChanged, this,
                    [this, signal](int state) { emit(this->*signal)(state == Qt::Checked); });
        return box;
    };
    addBox("checkBox_show_toolpath_line", &PreviewWidget::showToolPathChanged);
    addBox("checkBox__show_material", &PreviewWidget::showMaterialChanged);
    addBox("checkBox__show_tool", &PreviewWidget::showToolChanged);
    QCheckBox* models = addBox("checkBox_display_model", nullptr);
    connect(models, &QCheckBox::stateChanged, this, &PreviewWidget::onDisplayModelStateChanged);
    addBox("checkBox_Texture", &PreviewWidget::showTextureChanged);
    addBox("checkBoxSpeed", &PreviewWidget::showSpeedChanged);
    auto* exit = new QPushButton(this);
    exit->setObjectName(QStringLiteral("btnExitPreview"));
    layout->addWidget(exit);
    connect(exit, &QPushButton::clicked, this, &PreviewWidget::sigExitPreview);
}
