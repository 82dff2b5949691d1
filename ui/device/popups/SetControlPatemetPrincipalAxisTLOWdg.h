#pragma once
// The tool popup under the panel's tool field: the tool length offset and
// the wireless probe's voltage, and the four tool actions. "Change..." and
// "Set..." fold open a list of the machine model's tools (one list open at
// a time): the first changes to the chosen tool, the second tells the
// machine which tool is in the spindle already. "Calibrate" measures the
// tool length, "Drop" drops the tool.

#include "machine/protocol/CNCStatus.h"
#include "ui/device/popups/DrawerDialogBase.h"

#include <string>

class QPushButton;
class QLabel;
class QWidget;

class SetControlPatemetPrincipalAxisTLOWdg : public DrawerDialogBase
{
    Q_OBJECT
    Q_PROPERTY(int changeHeight READ changeHeight WRITE setChangeHeight)
    Q_PROPERTY(int setHeight READ setHeight WRITE setSetHeight)

public:
    static constexpr int kFoldShutMs = 200;
    static constexpr int kFoldOpenMs = 250;

    SetControlPatemetPrincipalAxisTLOWdg(int model, QWidget* parent);

    void updateUIFromModel(const int& model);
    // 1 folds the change list, 2 the set list; ignored while a fold runs.
    void togglePanel(int which);
    void setChangeHeight(int h);
    void setSetHeight(int h);
    int changeHeight() const;
    int setHeight() const;
    bool isFolding() const { return m_animating; }
    int changeOpenHeight() const { return m_changeOpenHeight; }
    int setOpenHeight() const { return m_setOpenHeight; }

signals:
    void sigchangeTLO(std::string str);
    void sigSetTLO(std::string str);
    void sigCalibrate();
    void sigDrop();
    void sigPopupClosed();

public slots:
    void sltUpdateToolInfo(ToolInfo toolInfo);
    void on_pushButton_Change_clicked();
    void on_pushButton_Set_clicked();
    void on_pushButton_Calibrate_clicked();
    void on_pushButton_Drop_clicked();
    void onToolButtonClickedC();
    void onToolButtonClickedS();

private:
    void __InitUi();
    void collapseBoth();
    void fitToLayout();
    // The code of a list entry from its object name; false when cancelled.
    bool entryCode(QPushButton* entry, std::string& code);
    void showEntry(const QString& name, bool shown);

    QWidget* m_changeList = nullptr;
    QWidget* m_setList = nullptr;
    QLabel* m_tlo = nullptr;
    QLabel* m_wpTitle = nullptr;
    QLabel* m_wp = nullptr;
    QPushButton* m_drop = nullptr;
    int m_changeOpenHeight = 0;
    int m_setOpenHeight = 0;
    bool m_animating = false;
};
