#pragma once
// The "Tool" panel: the operation's cutter or cutters and the cutting
// values that travel with each (step-down, step-over, feeds, speed, tool
// number) plus the kind's own values (thread, drill, allowances, the
// multiple-depths and pocket switches).
//
// While the dialog is open the panel works on its own copies of the
// cutters; edits go into them at once. On apply the dialog first lets the
// panel settle tool numbers across the project (commitToolNumbersOnGenerate)
// and only then hands the operation the new copies of getToolList, which the
// operation owns. The 2D pocket, the rotary four-axis operation and the
// V-tool keep a list of cutters; every other kind holds exactly one, which
// "Choose Tool" replaces. Cutters come from the shared cutter library dialog,
// run through the modal seam.

#include "model/PathType.h"
#include "model/Tool.h"
#include "ui/operations/panels/FoldStatePanel.h"

#include <QList>
#include <QString>

class Paths;
class UnitDoubleSpinBox;

namespace Ui {
class PathToolWidget;
}

class PathToolWidget : public FoldStatePanel
{
    Q_OBJECT

public:
    explicit PathToolWidget(QWidget* parent = nullptr);
    ~PathToolWidget() override;

    // Called once by the dialog; lays the panel out for the kind and opens it.
    void setCurrentPathType(const PathType& type);
    // Single-tool kinds: a copy of `tool`, or of a default cutter for null.
    void setCurrentTool(const Tool* tool, Paths* operation);
    // List kinds: the rows afresh. The step-over sync updates the given
    // cutters themselves.
    void setCurrentToolList(QList<Tool*> tools, Paths* operation);
    // New heap copies in list order; the caller owns them.
    QList<Tool*> getToolList() const;
    // False: the dialog must not apply (no usable cutter, or the user
    // declined); nothing has changed then.
    bool commitToolNumbersOnGenerate(Paths* operation);
    // The thread's size, pitch and pre-drill diameter as the fields show
    // them, into the cutter: a value typed and not yet left (Close or
    // Calculate pressed with the focus still in the field) counts too.
    void takeTypedThreadValues();
    // The same without a question: the project's numbers stay as they
    // stand (as "No" leaves them); false without a usable cutter.
    bool commitToolNumbersQuietly(Paths* operation);
    // None of Step Down, Feed Rate, Plunge Rate, Spindle speed and Tool
    // Number reads 0.
    bool isValid() const;

    bool multipleDepths() const;
    void setMultipleDepths(bool on);
    double valueSideAllowance() const;
    void setSideAllowance(double value);
    double valueBottomAllowance() const;
    void setBottomAllowance(double value);
    bool isPocketChecked() const;
    void setPocketChecked(bool checked);
    double valueThreadSize() const;
    double valueThreadPitch() const;
    double valuePlungeRate() const;
    double valueThreadAngle() const;
    double valueDrillDiameter() const;

signals:
    void sigPocketClicked(bool checked);
    void sigToolNumberChanged();

private slots:
    void on_listWidget_itemSelectionChanged();
    void on_wgtStepDown_editingFinished();
    void on_wgtStepOver_editingFinished();
    void on_wgtFeedRate_editingFinished();
    void on_wgtPlungeRate_editingFinished();
    void on_wgtSpindleSpeed_editingFinished();
    void on_wgtToolNumber_editingFinished();
    void on_wgtThreadSize_editingFinished();
    void on_wgtThreadPitch_editingFinished();
    void on_wgtDrillDiameter_editingFinished();

private:
    // Connected by the constructor, not by name: plain members, so that
    // the form's connect-by-name does not connect them a second time.
    void on_btnWgtTitle_clicked();
    void on_chkMultipleDepths_clicked(int state);
    void on_chkSwitchPocket_clicked(int state);
    void on_btnChooseTool_clicked();
    void on_btnAddTool_clicked();
    void on_btnDelete_clicked();
    void on_btnMoveUp_clicked();
    void on_btnMoveDown_clicked();

protected:
    void __applyFoldState() override;
    void __updateHeight() override;

private:
    void __initUI();
    void __initConnection();
    void __updateUI(PathType type);
    // Shows a cutter in the fields.
    void __updateDatas(const Tool& tool);
    // The machine's limits against the cutter's feeds and speed, shown
    // under their fields (read afresh: the limits file may change).
    void __showMachineFindings(const Tool& tool);
    // The cutter an edit goes to: the current row's, or the one cutter.
    Tool* __editedTool();
    // Runs the shared library with `preselected` chosen; the picked cutter,
    // or false when the user picked none.
    bool __chooseFromLibrary(const Tool* preselected, Tool& chosen);
    bool __isValidTool(const Tool& tool);
    void __applyMoveButtons();
    void __rebuildToolNames();
    void __updateListWidgetHeight();
    void __refreshListHeight();
    void __showMultipleDepths(bool on);
    // Says under the tool number when a cutter took another number than
    // the library's, because the project gives that one to another cutter;
    // `libraryNumber` the library's, empty text when they agree.
    void __showRenumbering(const Tool& tool, int libraryNumber);
    // Every cutter of the panel that other operations number already
    // takes their number back (the commit question declined).
    void __keepProjectNumbers();
    QString __summary() const;

    Ui::PathToolWidget* ui;
    PathType m_type = static_cast<PathType>(-1);
    QList<Tool> m_tools;
    QList<int> m_itemIds;
    int m_lastItemId = 0;
    QString m_toolNames;
    Paths* m_editedPath = nullptr; // not owned
    bool m_isReordering = false;
};
