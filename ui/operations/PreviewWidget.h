#pragma once
// The side panel of a toolpath preview: six display switches (toolpath
// lines, material, tool, model, texture, quick render), each reported by
// its own signal when it changes, a fold button that swaps the switches for
// a one-line summary, the current operation and tool of the playback, and
// "Exit Preview" (also Esc).
//
// The Design page keeps one panel as a page of its right-hand stack and
// sets the switches with setWindows for every preview; the fold state
// stays between previews.

#include "model/Paths.h"
#include "model/Tool.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class LockerButton;

// The display switches of a preview, in the panel's order of setting.
struct PreviewParm
{
    bool showToolPath = false;
    bool showMaterial = true;
    bool showTool = true;
    bool showModel = false;
    bool showTexture = true;
    bool showSpeed = false;
};

class PreviewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewWidget(QWidget* parent = nullptr);
    ~PreviewWidget() override;

    // Sets the switches: each box that changes reports its change, the model
    // state is reported in any case, and a folded panel renews its summary.
    void setWindows(PreviewParm parm);
    // The operations of the preview, copied with their tools; an empty list
    // keeps the previous ones.
    void setPreviewWidgetList(QList<Paths> paths);

    // "Show Setting:" with the checked switches, or "None".
    QString summaryText() const;

public slots:
    // Shows the operation after `nindex` (the playback reports the one it
    // has finished).
    void updateCurrentPathInfo(int nindex);
    // Shows the tool at `nindex`, the last one past the end.
    void updateCurrentToolIndexInfo(int nindex);

signals:
    void showToolPathChanged(bool show);
    void showMaterialChanged(bool show);
    void showToolChanged(bool show);
    void showTextureChanged(bool show);
    void showSpeedChanged(bool value);
    void onDisplayModelStateChanged(int state);
    void sigExitPreview();

private slots:
    void on_checkBox_show_toolpath_line_stateChanged(int state);
    void on_checkBox__show_material_stateChanged(int state);
    void on_checkBox__show_tool_stateChanged(int state);
    void on_checkBox_Texture_stateChanged(int state);
    void on_checkBoxSpeed_stateChanged(int state);
    void on_checkBox_display_model_stateChanged(int state);
    void on_pushButton_fold_show_setting_clicked();
    void on_btnTxtExitPreview_clicked();

private:
    void buildForm();
    void refreshSummary();

    // In the summary's order: toolpath, material, tool, model, texture, speed.
    QCheckBox* m_boxes[6] = {};
    LockerButton* m_fold = nullptr;
    QLabel* m_summary = nullptr;
    QWidget* m_switches = nullptr;
    QLabel* m_pathInfo = nullptr;
    QLabel* m_toolInfo = nullptr;
    QList<Paths> m_paths;
    QList<Tool> m_tools;
};
