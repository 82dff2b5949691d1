// The control panel's preview player: play or pause, the jumps to the
// start and the end, slower and faster, and the speed box, round the
// slider that shows the preview's progress.
#include "ui/device/ControlWidgetDisplayPanel.h"

#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "widgets/CusComboBox.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>
#include <QStyle>

QBoxLayout* ControlWidgetDisplayPanel::buildPlayerRow(QSlider* slider)
{
    auto* row = new QHBoxLayout;
    // Pictures only: the style sheet draws each button by its object name.
    auto button = [this](const char* name, const QString& tip) {
        auto* made = new QPushButton(this);
        made->setObjectName(QLatin1String(name));
        made->setToolTip(tip);
        made->setFixedSize(24, 24);
        return made;
    };
    m_playButton = button("btnGcodePlayOrStop", tr("Play"));
    row->addWidget(m_playButton);
    row->addWidget(button("btnPlayToStart", tr("To start")));
    row->addWidget(slider, 1);
    row->addWidget(button("btnPlayToEnd", tr("To end")));
    row->addWidget(button("btnPlaySpeedDown", tr("Slower")));
    m_playSpeed = new CusComboBox(this);
    m_playSpeed->setObjectName(QStringLiteral("cmbPlaySpeed"));
    m_playSpeed->addItems({QStringLiteral("0.25"), QStringLiteral("0.5"), QStringLiteral("1"),
                           QStringLiteral("1.25"), QStringLiteral("1.5"), QStringLiteral("2"),
                           QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("10"),
                           QStringLiteral("16")});
    m_playSpeed->setCurrentIndex(m_playSpeed->findText(QStringLiteral("1")));
    row->addWidget(m_playSpeed);
    row->addWidget(button("btnPlaySpeedUp", tr("Faster")));
    // The preview stops by itself at the end: the button follows it.
    connect(m_glWidget, &GCodeGLWidget::sigPreviewStateChanged, this,
            &ControlWidgetDisplayPanel::showPlayState);
    return row;
}

void ControlWidgetDisplayPanel::showPlayState(bool playing)
{
    const QString name = playing ? QStringLiteral("btnPlayPause") : QStringLiteral("btnPlayStart");
    if (m_playButton->objectName() == name)
        return;
    m_playButton->setObjectName(name);
    m_playButton->setToolTip(playing ? tr("Pause") : tr("Play"));
    m_playButton->style()->unpolish(m_playButton);
    m_playButton->style()->polish(m_playButton);
    m_playButton->update();
}

void ControlWidgetDisplayPanel::on_btnGcodePlayOrStop_clicked()
{
    const bool play = !m_glWidget->isPlaying();
    m_glWidget->playPreview(play);
    showPlayState(play);
}

void ControlWidgetDisplayPanel::on_btnPlayToStart_clicked()
{
    m_playSlider->setValue(0);
    m_glWidget->setDisplayLines(0);
}

void ControlWidgetDisplayPanel::on_btnPlayToEnd_clicked()
{
    m_playSlider->setValue(m_playSlider->maximum());
    m_glWidget->showAllPaths();
}

void ControlWidgetDisplayPanel::on_btnPlaySpeedDown_clicked()
{
    m_glWidget->playSpeedDown();
}

void ControlWidgetDisplayPanel::on_btnPlaySpeedUp_clicked()
{
    m_glWidget->playSpeedUp();
}

void ControlWidgetDisplayPanel::on_cmbPlaySpeed_currentIndexChanged(int)
{
    bool ok = false;
    const float factor = m_playSpeed->currentText().toFloat(&ok);
    if (ok && factor > 0.0f)
        m_glWidget->setMoveSpeed(factor);
}

int ControlWidgetDisplayPanel::getFirstToolNumber() const
{
    return m_glWidget ? m_glWidget->getFirstToolNumber() : 0;
}

void ControlWidgetDisplayPanel::setGCodeMDIWdgDisplayMode(int mode)
{
    m_gcodeMdi->setDisplayMode(mode);
}
