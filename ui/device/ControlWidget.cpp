#include "ui/device/ControlWidget.h"

#include "widgets/MyMessageBox.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

ControlWidget::ControlWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    const char* names[kPageCount] = {"btnNavControl", "btnNavFiles", "btnNavSettings",
                                     "btnNavFirmware", "btnNavDiagnosis"};
    stack = new QStackedWidget(this);
    for (int i = 0; i < kPageCount; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(names[i]));
        button->setCheckable(true);
        group->addButton(button, i);
        row->addWidget(button);
        navigation.append(button);
        stack->addWidget(new QWidget(stack));
    }
    navigation.front()->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, &ControlWidget::setCurrentPage);
    layout->addLayout(row);
    layout->addWidget(stack, 1);
}

void ControlWidget::setOpenGLRenderingPaused(bool)
{
    // No G-code view on the page yet: nothing to pause.
}

void ControlWidget::loadGCode(const QString& path)
{
    if (path.isEmpty())
        return;
    localFile = path;
}

void ControlWidget::sendToMachine(const QString& ncPath)
{
    if (ncPath.isEmpty())
        return;
    if (!isMachineConnected()) {
        // Connecting is not possible from here yet; the job is still taken
        // over so that it can be sent once a machine is connected.
        MyMessageBox::question(
            this, tr("Tips"),
            tr("No machine is currently connected. Do you want to connect to a machine?"));
    }
    if (!localFile.isEmpty() && localFile != ncPath) {
        const int answer = MyMessageBox::question(
            this, tr("Tips"),
            tr("An NC file is already loaded in the current interface. Are you sure you want to "
               "open a new NC file?"));
        if (answer != QMessageBox::Yes)
            return;
    }
    loadGCode(ncPath);
}

void ControlWidget::setControllerVersion(const QString& text)
{
    version = text;
}

void ControlWidget::setCurrentPage(int index)
{
    stack->setCurrentIndex(index);
    if (index >= 0 && index < navigation.size())
        navigation[index]->setChecked(true);
}

int ControlWidget::currentPage() const
{
    return stack->currentIndex();
}
