/*
 * Turns the player's buttons, speed box and slider into calls on the preview and brings the
 * preview's playing state back to the play button. Slider positions stand for thousandths of the
 * whole program, both when a drag sets the preview and when progress moves the slider. A drag runs
 * through sliderPressed, sliderMoved and sliderReleased in that order, with m_wasPlayingBeforeDrag
 * carrying the playing state across. The filter dialogs first exist after fillFilters, so asking
 * for one earlier does nothing.
 */
#include "ui/device/PanelPreviewPlayer.h"

#include "ui/device/ControlPanelForm.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "widgets/CusComboBox.h"

#include <QDebug>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>

PanelPreviewPlayer::PanelPreviewPlayer(ControlWidgetDisplayPanel* panel,
                                       const ControlPanelForm& form)
    : QObject(panel), m_panel(panel), m_form(form)
{
    // The preview stops by itself at the end: the button follows it.
    connect(form.preview, &GCodeGLWidget::sigPreviewStateChanged, this,
            [this](bool playing) { showPlayState(playing); });
    connect(form.preview, &GCodeGLWidget::sigPreviewProgressChanged, panel,
            &ControlWidgetDisplayPanel::updateProgressUI);
}

PanelPreviewPlayer::~PanelPreviewPlayer() = default;

// The button's object name doubles as the shown state. A click reaches this directly from
// togglePlay and possibly again through the preview's signal; the early return makes the repeat
// harmless.
void PanelPreviewPlayer::showPlayState(bool playing)
{
    QPushButton* button = m_form.playButton;
    const QString name = playing ? QStringLiteral("btnPlayPause") : QStringLiteral("btnPlayStart");
    if (button->objectName() == name)
        return;
    button->setObjectName(name);
    button->setToolTip(playing ? ControlWidgetDisplayPanel::tr("Pause")
                               : ControlWidgetDisplayPanel::tr("Play"));
    // Changing an object name does not by itself make Qt reapply style rules that select by name,
    // hence the explicit refresh.
    ControlWidgetDisplayPanel::updateStyleSheet(button);
}

void PanelPreviewPlayer::togglePlay()
{
    const bool play = !m_form.preview->isPlaying();
    m_form.preview->playPreview(play);
    showPlayState(play);
}

void PanelPreviewPlayer::toStart()
{
    // Setting the value from code is not a drag, so sliderMoved would ignore it; the preview is
    // therefore set separately.
    m_form.playSlider->setValue(0);
    m_form.preview->setDisplayLines(0);
}

void PanelPreviewPlayer::toEnd()
{
    m_form.playSlider->setValue(m_form.playSlider->maximum());
    m_form.preview->showAllPaths();
}

void PanelPreviewPlayer::slower()
{
    m_form.preview->playSpeedDown();
}

void PanelPreviewPlayer::faster()
{
    m_form.preview->playSpeedUp();
}

void PanelPreviewPlayer::speedChosen()
{
    bool ok = false;
    // The whole text must be a number: "1.5" gives 1.5, while "1.5x" or an empty box fails to
    // parse and leaves the speed as it was.
    const float factor = m_form.playSpeed->currentText().toFloat(&ok);
    if (ok && factor > 0.0f)
        m_form.preview->setMoveSpeed(factor);
}

void PanelPreviewPlayer::sliderPressed()
{
    GCodeGLWidget* preview = m_form.preview;
    qDebug() << "Slider pressed, dragging started" << preview->isPlaying();
    // The state is taken before the pause below, which would otherwise overwrite what
    // sliderReleased needs to know.
    m_wasPlayingBeforeDrag = preview->isPlaying();
    if (m_wasPlayingBeforeDrag)
        preview->playPreview(false);
}

void PanelPreviewPlayer::sliderMoved(int value)
{
    qDebug() << "on_sliderGcodePlay_valueChanged"
             << "start" << value;
    // Only a slider held by the user steers the preview, so changes made by code or playback do
    // not feed back into it. A drag to 250 shows progress 0.25.
    if (!m_form.playSlider->isSliderDown())
        return;
    m_form.preview->setDisplayProgress(static_cast<float>(value) / 1000.0f);
    m_form.preview->update();
}

void PanelPreviewPlayer::sliderReleased()
{
    qDebug() << "Slider released, dragging ended" << m_wasPlayingBeforeDrag;
    // Resumes only what the press paused; a preview that was already standing stays at the place
    // dragged to.
    if (m_wasPlayingBeforeDrag)
        m_form.preview->playPreview(true);
}

void PanelPreviewPlayer::showProgress(float fraction)
{
    QSlider* slider = m_form.playSlider;
    // Progress that arrives during a drag is dropped, or the handle would jump away from the
    // pointer.
    if (slider->isSliderDown())
        return;
    // Blocks valueChanged for the rest of this scope, so showing progress is not taken for user
    // input. The fraction is cut, not rounded: 0.4567 becomes 456.
    const QSignalBlocker quiet(slider);
    slider->setValue(static_cast<int>(fraction * 1000.0f));
}

void PanelPreviewPlayer::setEnabled(bool enabled)
{
    // The play button is found by its pointer: its object name follows
    // the preview's playing state.
    m_form.playButton->setEnabled(enabled);
    m_form.playSlider->setEnabled(enabled);
    for (const char* name :
         {"btnPlayToStart", "btnPlayToEnd", "btnPlaySpeedUp", "btnPlaySpeedDown"})
        if (auto* control = m_panel->findChild<QPushButton*>(QLatin1String(name)))
            control->setEnabled(enabled);
}

void PanelPreviewPlayer::fillFilters(const QMap<int, QString>& toolNames,
                                     const QMap<std::int32_t, ToolPathInfo>& headerToolPaths)
{
    // Both dialogs are made together, so testing one is enough. Connecting only here keeps a
    // selection from arriving twice after a second program is loaded.
    if (!m_toolChoice) {
        m_toolChoice = std::make_unique<KnifeWorkSettingDlg>(nullptr);
        m_toolPathChoice = std::make_unique<KnifeWorkSettingDlg>(nullptr);
        for (KnifeWorkSettingDlg* dialog : {m_toolChoice.get(), m_toolPathChoice.get()})
            connect(dialog, &KnifeWorkSettingDlg::sigSelectionChanged, m_panel,
                    &ControlWidgetDisplayPanel::sltSelectionChanged);
    }
    // What can be chosen comes from the preview, so a new program must be in it before this runs;
    // the two maps are passed along with the lists. An empty list disables its button.
    const std::vector<std::int32_t> tools = m_form.preview->getDefinedTools();
    const std::vector<ToolPathInfo> toolPaths = m_form.preview->getDefinedToolPaths();
    m_form.toolButton->setEnabled(!tools.empty());
    m_form.toolPathButton->setEnabled(!toolPaths.empty());
    m_toolChoice->setToolList(std::vector<int>(tools.begin(), tools.end()), toolNames);
    m_toolPathChoice->setToolPathList(toolPaths, headerToolPaths);
}

void PanelPreviewPlayer::applySelection(const QVector<int>& ids,
                                        KnifeWorkSettingDlg::DisplayMode mode)
{
    const std::vector<std::int32_t> chosen(ids.begin(), ids.end());
    if (mode == KnifeWorkSettingDlg::ToolPaths)
        m_form.preview->setDisplayToolPaths(chosen);
    else
        m_form.preview->setDisplayTool(chosen);
    m_form.preview->update();
}

// Opening the toolpath list after the tool list resets the tool list, while reopening the same
// list keeps its selection. The null check covers a click before the first fillFilters.
void PanelPreviewPlayer::showChoice(KnifeWorkSettingDlg* dialog, KnifeWorkSettingDlg* other,
                                    QPushButton* under)
{
    if (!dialog)
        return;
    // One kind of filter at a time: opening the other list shows all again.
    if (m_lastOpenedChoice == other && other)
        other->resetToAll();
    m_lastOpenedChoice = dialog;
    // The dialogs have no parent, so move() takes screen coordinates: the button's lower left
    // corner is mapped to them.
    dialog->move(under->mapToGlobal(QPoint(0, under->height())));
    dialog->show();
    dialog->raise();
}

void PanelPreviewPlayer::showToolChoice()
{
    showChoice(m_toolChoice.get(), m_toolPathChoice.get(), m_form.toolButton);
}

void PanelPreviewPlayer::showToolPathChoice()
{
    showChoice(m_toolPathChoice.get(), m_toolChoice.get(), m_form.toolPathButton);
}
