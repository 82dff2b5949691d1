#include "ui/operations/PreviewWidget.h"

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
    boxes[0] = addBox("checkBox_show_toolpath_line", &PreviewWidget::showToolPathChanged);
    boxes[1] = addBox("checkBox__show_material", &PreviewWidget::showMaterialChanged);
    boxes[2] = addBox("checkBox__show_tool", &PreviewWidget::showToolChanged);
    QCheckBox* models = addBox("checkBox_display_model", nullptr);
    connect(models, &QCheckBox::stateChanged, this, &PreviewWidget::onDisplayModelStateChanged);
    boxes[3] = models;
    boxes[4] = addBox("checkBox_Texture", &PreviewWidget::showTextureChanged);
    boxes[5] = addBox("checkBoxSpeed", &PreviewWidget::showSpeedChanged);
    auto* exit = new QPushButton(this);
    exit->setObjectName(QStringLiteral("btnExitPreview"));
    layout->addWidget(exit);
    connect(exit, &QPushButton::clicked, this, &PreviewWidget::sigExitPreview);
}

void PreviewWidget::setWindows(const PreviewParm& parm)
{
    const bool wanted[6] = {parm.toolPathLine, parm.material, parm.tool,
                            parm.models,       parm.texture,  parm.fastSpeed};
    const bool modelsUnchanged = boxes[3]->isChecked() == parm.models;
    for (int i = 0; i < 6; ++i)
        boxes[i]->setChecked(wanted[i]);
    if (modelsUnchanged)
        emit onDisplayModelStateChanged(boxes[3]->checkState());
}
