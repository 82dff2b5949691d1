#pragma once
// The card of one operation in the Design page's operation list: a title
// bar (fold arrow, sequence number, name with its tool-number prefix,
// visibility box, copy, rename, details and delete buttons) over a body
// that folds away (object choice, one cutter selector per tool entry, the
// "Generate Toolpath" button showing the generation state), with the
// quick settings of the operation's kind below the object choice. A child
// overlay paints the rounded frame and the line under the title bar.
//
// The card writes tools, the name and quick settings straight into the
// operation (not
// owned) and marks the project changed; everything that concerns the
// scene, the list or other operations it asks for through its signals.
// Main thread only.

#include "model/PathType.h"
#include "model/Tool.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class CardQuickPanels;
class ChooseObjBtnWgt;
class CutterCmbWgt;
class Paths;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

class KnifePathDragWdg : public QWidget
{
    Q_OBJECT

public:
    explicit KnifePathDragWdg(QWidget* parent = nullptr);
    ~KnifePathDragWdg() override;

    // Loads the operation; a null pointer changes nothing.
    void setPathInfo(Paths* path);
    Paths* getPathInfo() const { return path; }
    // Stores the state in the operation and shows its icon.
    void updatePathState(const PathState& state);

    void setActive(bool active);
    bool isActive() const { return active; }
    // True while the body is folded away.
    bool isExpand() const { return collapsed; }

    void setSeqNumber(QString number);
    QString getSeqNumber() const;
    void setTitle(const QString& title);
    QString getTitle() const;
    // Shows a name; the operation keeps its own.
    void setPathName(const QString& name);
    void updatePathName();

    void setChooseObjList(const std::vector<std::string>& ids, const int& count, const bool& end);
    bool getIsEndChoose() const;
    // False hides the rename, details and delete buttons; true changes nothing.
    void setEditEnabled(const bool& enabled);
    // Refills every selector's choices from the cutter library.
    void updateCmbTools();

    // The height the card had when last laid out unfolded.
    int expandedHeight() const { return fullHeight; }
    QString storedName() const { return savedName; }

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void sltChangDisplayState(bool state);
    void sltChangExpandState(bool expand);
    void sltClearChooseObj();
    void sltCurCutterChanged(Tool cutterInfo);
    void sltDeleteCutter();
    void sltIsShowCutterPath(const bool& bShow);

signals:
    void sigDeleteWdg();
    void sigHeightChanged(QSize size);
    void sigExpandChanged(bool isExpand);
    void sigShowPathInfoWgt(Paths* pPathInfo);
    void sigCopyPathInfoWgt(Paths* pPathInfo);
    void sigIsShowCutterPath(std::string strPathID, std::vector<int> vecCutterIndex, bool bShow);
    void sigStartChooseObj(std::vector<std::string> lstObjID, QWidget* widget, int emChooseType);
    void sigEndChooseObj(bool bContour);
    void sigClearChooseObj();
    void sigGenerateContour();
    void sigClearContour();
    void sigCloseChooseDlg();
    void sigEnableMenuList(bool bEnable);
    void sigApplyPath(Paths* pPathInfo);
    void sigToolNumberChanged();
    void activationChanged(bool active);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void on_checkBox_Arrow_toggled(bool checked);
    void on_chkIsShowKnife_stateChanged(int state);
    void on_btnImgCopyPath_clicked();
    void on_btnImgRenamePath_clicked();
    void on_btnImgShowDetail_clicked();
    void on_btnImgDelPath_clicked();
    void on_lineEdt_knifeWorkTitle_editingFinished();
    void on_btnAddKnifeTool_clicked();
    void on_btnApplyPath_clicked();

private:
    void buildForm();
    void applyFold(bool checked);
    void removeToolRows();
    CutterCmbWgt* appendSelector();
    int cutterRow(const CutterCmbWgt* selector) const;
    // The name of the deleted cutter the operation lost, or empty.
    QString lostCutter() const;
    void rebuildName();
    void updateListWidgetHeight();
    void updateVisualStyle();
    void setTitleEditable(bool editable);
    void installActivationEventFilter(QWidget* widget);
    bool shouldActivateOnClick(QWidget* widget) const;

    Paths* path = nullptr;
    QString savedName;
    bool collapsed = false;
    int fullHeight = 0;
    bool editingTitle = false;
    bool active = false;
    QWidget* overlay = nullptr;

    QWidget* titleBar = nullptr;
    QCheckBox* checkBoxArrow = nullptr;
    QLabel* lblSeqNumber = nullptr;
    QLineEdit* lineEdtTitle = nullptr;
    QCheckBox* chkIsShowKnife = nullptr;
    QPushButton* btnImgCopyPath = nullptr;
    QPushButton* btnImgRenamePath = nullptr;
    QPushButton* btnImgShowDetail = nullptr;
    QPushButton* btnImgDelPath = nullptr;
    QWidget* body = nullptr;
    QVBoxLayout* layoutBody = nullptr;
    ChooseObjBtnWgt* wgtChooseObj = nullptr;
    // The quick-setting panels between the object choice and the tools.
    std::unique_ptr<CardQuickPanels> quickSettings;
    QWidget* wgtCutterList = nullptr;
    QWidget* wgtCutterListTitle = nullptr;
    QPushButton* btnAddKnifeTool = nullptr;
    QListWidget* lwCutterList = nullptr;
    QPushButton* btnApplyPath = nullptr;
};
