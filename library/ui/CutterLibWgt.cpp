#include "CutterLibWgt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

CutterLibWgt* CutterLibWgt::getInstance()
{
    static QPointer<CutterLibWgt> instance;
    if (!instance) {
        instance = new CutterLibWgt;
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, app,
                             [] { delete instance.data(); });
        }
    }
    return instance;
}

CutterLibWgt::CutterLibWgt() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("CutterLibWgt"));
    setWindowTitle(tr("Tool Lib"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    chooseBtn = new QPushButton(tr("Choose"), this);
    chooseBtn->setObjectName(QStringLiteral("btnTxtMainChoose"));
    row->addWidget(chooseBtn);
    layout->addStretch(1);
    layout->addLayout(row);
    resize(900, 600);
}

void CutterLibWgt::set_butten_enabled(const bool& enabled)
{
    chooseBtn->setVisible(enabled);
    chooseBtn->setEnabled(enabled);
}

void CutterLibWgt::refreshMaterialAssociations()
{
    ++refreshCount;
}
