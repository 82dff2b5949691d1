#pragma once
// The player under the control panel's preview: play or pause, the jumps
// to the start and the end, slower and faster, the speed box and the
// slider that shows the preview's progress (a drag pauses a playing
// preview), and the two filter pop-ups over it, the tool choice and the
// toolpath choice, of which one is in force at a time. While a job plays
// the player is out of reach: the preview follows the machine. The panel
// owns one.

#include "render/gcodepreview/ToolPathInfo.h"
#include "ui/gcodepreview/KnifeWorkSettingDlg.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>

class ControlWidgetDisplayPanel;
class QPushButton;
struct ControlPanelForm;

class PanelPreviewPlayer : public QObject
{
    Q_OBJECT

public:
    PanelPreviewPlayer(ControlWidgetDisplayPanel* panel, const ControlPanelForm& form);
    ~PanelPreviewPlayer() override;

    void togglePlay();
    void toStart();
    void toEnd();
    void slower();
    void faster();
    void speedChosen();
    void sliderPressed();
    void sliderMoved(int value);
    void sliderReleased();
    // Moves the slider unless the user holds it.
    void showProgress(float fraction);
    void setEnabled(bool enabled);

    // The filters of a loaded program: made at the first load, refilled
    // at every later one.
    void fillFilters(const QMap<int, QString>& toolNames,
                     const QMap<std::int32_t, ToolPathInfo>& headerToolPaths);
    void showToolChoice();
    void showToolPathChoice();
    void applySelection(const QVector<int>& ids, KnifeWorkSettingDlg::DisplayMode mode);
    KnifeWorkSettingDlg* toolChoice() const { return m_toolChoice.get(); }
    KnifeWorkSettingDlg* toolPathChoice() const { return m_toolPathChoice.get(); }

private:
    void showPlayState(bool playing);
    void showChoice(KnifeWorkSettingDlg* dialog, KnifeWorkSettingDlg* other, QPushButton* under);

    ControlWidgetDisplayPanel* m_panel;
    const ControlPanelForm& m_form;
    bool m_wasPlayingBeforeDrag = false;
    // Pop-ups without a parent, as top-level windows of their own.
    std::unique_ptr<KnifeWorkSettingDlg> m_toolChoice;
    std::unique_ptr<KnifeWorkSettingDlg> m_toolPathChoice;
    KnifeWorkSettingDlg* m_lastOpenedChoice = nullptr;
};
