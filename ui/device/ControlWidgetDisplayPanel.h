#pragma once
// The Device page's control panel, for now what shows a local job: the
// G-code preview, the job's text pages beside the machine console, the job
// name, the open button and the two pop-ups that hide tools or toolpaths.
// A file is checked for text content, its text and header read, and loaded
// into the preview (once the preview's GL context exists).

#include "render/gcodepreview/ToolPathInfo.h"
#include "ui/gcodepreview/KnifeWorkSettingDlg.h"
#include "ui/gcodepreview/StockMaterialInfo.h"

#include <QMap>
#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>

class DisplayGCodeMDIWdg;
class GCodeGLWidget;
class MachineController;
class QLabel;
class QPushButton;

class ControlWidgetDisplayPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ControlWidgetDisplayPanel(QWidget* parent = nullptr);
    ~ControlWidgetDisplayPanel() override;

    void setMachineController(MachineController* controller);
    void setOpenGLRenderingPaused(bool paused);
    // Checks and loads a G-code file; true when loaded or waiting for the
    // preview's context. The user is told why a file was refused.
    bool loadGCode(const QString& path);
    void setSelectLocalFilePath(const QString& path);
    QString getSelectLocalFilePath() const { return m_selectLocalFilePath; }
    bool hasFile() const { return !m_selectLocalFilePath.isEmpty(); }

    // Whether the file's first 4096 bytes look like text; `opened` tells
    // whether the file could be read at all.
    static bool isTextFileByContent(const QString& path, bool* opened);

    GCodeGLWidget* glWidget() const { return m_glWidget; }
    DisplayGCodeMDIWdg* gcodeText() const { return m_gcodeMdi; }
    KnifeWorkSettingDlg* toolChoice() const { return m_knifeWorkSettingDlg.get(); }
    KnifeWorkSettingDlg* toolPathChoice() const { return m_toolPathSettingDlg.get(); }
    const QMap<int, QString>& toolNames() const { return m_toolNames; }
    const StockMaterialInfo& stockMaterialInfo() const { return m_stockMaterialInfo; }

signals:
    void sigOpenProject(QString fileName);

public slots:
    void on_btnOpenGCode_clicked();
    void on_pushButton_KnifeWorkSetting_clicked();
    void on_pushButton_ToolPathSetting_clicked();
    void sltSelectionChanged(QVector<int> ids, KnifeWorkSettingDlg::DisplayMode mode);

private:
    bool doLoadGCodeOnGL(const QString& path);
    void showChoice(KnifeWorkSettingDlg* dialog, KnifeWorkSettingDlg* other, QPushButton* under);

    GCodeGLWidget* m_glWidget = nullptr;
    DisplayGCodeMDIWdg* m_gcodeMdi = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_thumbnailLabel = nullptr;
    QPushButton* m_openButton = nullptr;
    QPushButton* m_toolButton = nullptr;
    QPushButton* m_toolPathButton = nullptr;
    QString m_selectLocalFilePath;
    QString m_pendingGCodePath;
    QMap<int, QString> m_toolNames;
    StockMaterialInfo m_stockMaterialInfo;
    // Pop-ups without a parent, as top-level windows of their own.
    std::unique_ptr<KnifeWorkSettingDlg> m_knifeWorkSettingDlg;
    std::unique_ptr<KnifeWorkSettingDlg> m_toolPathSettingDlg;
    KnifeWorkSettingDlg* m_lastOpenedChoice = nullptr;
};
