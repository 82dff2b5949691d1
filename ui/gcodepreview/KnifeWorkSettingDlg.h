#pragma once
// The pop-up with which the user hides tools or toolpaths of the loaded job
// in the preview: one row per tool ("T3(Flat 6mm)") or toolpath
// ("toolpath2 : Pocket") with an eye toggle, and "All" above them. A
// checked toggle hides its row; at most one row is hidden at a time, or all
// of them. Every change emits the ids of the rows still shown.

#include "render/gcodepreview/ToolPathInfo.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVector>
#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

class KnifeWorkSettingDlg : public QWidget
{
    Q_OBJECT

public:
    enum DisplayMode { Tools = 0, ToolPaths = 1 };

    explicit KnifeWorkSettingDlg(QWidget* parent = nullptr);

    void setToolList(const std::vector<int>& tools, QMap<int, QString> toolNames);
    void setToolPathList(const std::vector<ToolPathInfo>& toolPaths,
                         QMap<int, ToolPathInfo> headerToolPaths);
    void resetToAll();

    DisplayMode mode() const { return displayMode; }
    // The rows' texts, for owners and tests.
    QStringList rowTexts() const;
    const QList<QCheckBox*>& rowToggles() const { return rowCheckBoxes; }

signals:
    void sigSelectionChanged(QVector<int> activeIds, KnifeWorkSettingDlg::DisplayMode mode);

private slots:
    void on_checkBox_stateChanged(int state);
    void on_listWidget_itemClicked(QListWidgetItem* item);
    void __OnSingleCheckBoxStateChanged(int state);

private:
    void __InitUi();
    void addWidgetForList(const QString& text, int id, bool checked);
    void __Clear();
    void __UpdateAndEmit();
    void __updateHeight();

    QList<QCheckBox*> rowCheckBoxes;
    DisplayMode displayMode = Tools;
    bool updating = false;
    QLabel* label = nullptr;
    QCheckBox* checkBox = nullptr;
    QListWidget* listWidget = nullptr;
};
