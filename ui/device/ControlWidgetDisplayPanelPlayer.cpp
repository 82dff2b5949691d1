// The control panel's preview player and its two filter pop-ups.
#include "ui/device/ControlWidgetDisplayPanel.h"

#include "ui/device/ControlPanelForm.h"
#include "ui/device/PanelPreviewPlayer.h"
#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"
#include "ui/gcodepreview/GCodeGLWidget.h"

// Forwards the preview's playback controls to m_parts.player and keeps no playback state here. A
// slider drag reaches the player as a press, value changes and a release, while updateProgressUI
// hands it a fraction to show. The filter pop-ups take the same path: a click asks the player for
// a choice, and the chosen ids come back through sltSelectionChanged. The last two methods go past
// the player to the preview and the G-code text in m_form.
void ControlWidgetDisplayPanel::on_btnGcodePlayOrStop_clicked()
{
    m_parts.player->togglePlay();
}

void ControlWidgetDisplayPanel::on_btnPlayToStart_clicked()
{
    m_parts.player->toStart();
}

void ControlWidgetDisplayPanel::on_btnPlayToEnd_clicked()
{
    m_parts.player->toEnd();
}

void ControlWidgetDisplayPanel::on_btnPlaySpeedDown_clicked()
{
    m_parts.player->slower();
}

void ControlWidgetDisplayPanel::on_btnPlaySpeedUp_clicked()
{
    m_parts.player->faster();
}

// The new index is dropped; the player is told only that the choice changed.
void ControlWidgetDisplayPanel::on_cmbPlaySpeed_currentIndexChanged(int)
{
    m_parts.player->speedChosen();
}

void ControlWidgetDisplayPanel::on_sliderGcodePlay_sliderPressed()
{
    m_parts.player->sliderPressed();
}

// Qt emits valueChanged for a setValue in code as well as for a drag, so only the pressed and
// released calls mark a user's drag.
void ControlWidgetDisplayPanel::on_sliderGcodePlay_valueChanged(int value)
{
    m_parts.player->sliderMoved(value);
}

void ControlWidgetDisplayPanel::on_sliderGcodePlay_sliderReleased()
{
    m_parts.player->sliderReleased();
}

void ControlWidgetDisplayPanel::updateProgressUI(float fraction)
{
    m_parts.player->showProgress(fraction);
}

void ControlWidgetDisplayPanel::on_pushButton_KnifeWorkSetting_clicked()
{
    m_parts.player->showToolChoice();
}

void ControlWidgetDisplayPanel::sltBtnToolPathSettingClicked()
{
    m_parts.player->showToolPathChoice();
}

void ControlWidgetDisplayPanel::sltSelectionChanged(QVector<int> ids,
                                                    KnifeWorkSettingDlg::DisplayMode mode)
{
    m_parts.player->applySelection(ids, mode);
}

// Gives 0 when the form has no preview.
int ControlWidgetDisplayPanel::getFirstToolNumber() const
{
    return m_form->preview ? m_form->preview->getFirstToolNumber() : 0;
}

void ControlWidgetDisplayPanel::setGCodeMDIWdgDisplayMode(int mode)
{
    m_form->gcodeText->setDisplayMode(mode);
}
