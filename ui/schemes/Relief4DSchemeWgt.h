#pragma once
// The one page of the four-axis relief scheme: the models to carve on the
// rotary axis, the automatic tab with its cone-frustum size, and the lists
// of roughing and finishing cutters the recommender fills and the user
// adjusts. Everything it edits lives in the open project's four-axis relief
// record; row i of a cutter list always shows tool i of the page's list and
// of the project's list of the same kind.
//
// User-interface thread only.

#include "ui/schemes/base/BaseItem.h"

#include "model/Tool.h"
#include "recommend/RecommendedToolResult.h"
#include "recommend/ToolRecommendationResponse.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class ChooseObjBtnWgt;
class CutterCmbWgt;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class UnitDoubleSpinBox;

class Relief4DSchemeWgt : public QWidget, public BaseItem
{
    Q_OBJECT

public:
    // Answers the page's requests for roughing and finishing cutters.
    struct Recommender
    {
        std::function<ToolRecommendationResponse()> rough;
        std::function<QList<RecommendedToolResult>()> fine;
    };

    explicit Relief4DSchemeWgt(QWidget* parent = nullptr);
    ~Relief4DSchemeWgt() override;

    // Empties the page and, with `fromProject`, fills it from the project.
    void updateSchemeWidget(const bool& fromProject);
    // A selection of objects; with `end` it is stored in the project, with
    // `toButton` the choose button shows it. Marks the project changed.
    void setChooseObjList(const std::vector<std::string>& ids, const int& count, const bool& end,
                          bool toButton);
    // Fills both cutter lists from the recommender; a failure is shown and,
    // without finishing cutters either, changes nothing.
    void generateRecommendedTool();
    // The set-up's Next: the cutters recommended as generateRecommendedTool
    // does, and whether the road can go on to this page. Where roughing
    // finds no cutter the project's collets hold, but a collet the set-up
    // offers would hold one that serves, that collet is offered in one
    // question: yes ticks it and recommends again. False leaves the road
    // where the collet and the library are (the notice says what would
    // serve): this page has no roughing row to mend.
    bool recommendForTheRoad();
    void resetPathInfo();

    int roughCutterCount() const;
    bool hasRoughCutter() const { return roughCutterCount() > 0; }
    // The first finishing row left at "None" (no cutter qualified and none
    // was chosen), named with the collet or cutter that would serve it;
    // empty when every finishing row has its cutter.
    QString missingFinishingNotice() const;
    // Whether a finishing row stands at "None" with no cutter to choose on
    // it (none the reach rule takes with the project's collets): the page
    // cannot mend it, the set-up's collets or the library can.
    bool finishingRowWithNothingToChoose() const;
    // Why Generate cannot make the job as the rows stand: the first row of
    // either list left at "None", named by its list and place so the user
    // finds it (a row at "None" would otherwise make no stage). Empty when
    // every row has its cutter.
    QString rowWithoutCutterNotice() const;
    bool hasSelectedObjects() const;
    std::vector<std::string> getObjectIDList() const;

    // The recommender every page asks; the default is the general rule set
    // for roughing and the relief finishing rules. Empty members restore
    // the defaults.
    static void setRecommender(Recommender recommender);

signals:
    void sigStartChooseObj(std::vector<std::string> lstObjID, QWidget* widget,
                           int emChooseType = 0);
    void sigEndChooseObj(bool bContour = false);
    void sigUpdateSupport();
    void sigRoughCutterListChanged();

public slots:
    void on_btnAddRoughCutter_clicked();
    void on_btnAddFineCutter_clicked();
    void on_cmbBasePosition_currentIndexChanged(int index);
    void on_btnTxtGenerateCutter_clicked();
    void sltDeleteCutter();
    void sltCurCutterChanged(Tool cutterInfo);
    void on_chkEnableTailstock_toggled(bool checked);
    void on_chkSmoothing_toggled(bool checked);
    void on_chkSwitch_AutoTab_toggled(bool checked);
    void sltClearChooseObjs();

private:
    void initUI();
    void connectParts();
    void syncChooseObjToProject(const std::vector<std::string>& ids, int count);
    void restoreCutterListsFromProject(const QList<Tool>& rough, const QList<Tool>& fine);
    void updateListHeight(QListWidget* list);
    void appendCutterRowDuplicatingLast(QListWidget* list, bool rough);
    void clearAllCutterLists();
    void clearRows();
    void appendRecommendedCutterRow(const RecommendedToolResult& result, QListWidget* list,
                                    bool rough, const Tool* saved);
    void storeFrustumSize(UnitDoubleSpinBox* field, double& stored);
    ToolRecommendationResponse fetchRoughRecommendation();
    QList<RecommendedToolResult> fetchFineRecommendations() const;

    QList<Tool> roughTools;
    QList<Tool> fineTools;

    ChooseObjBtnWgt* wgtChooseObj = nullptr;
    QCheckBox* chkSwitchAutoTab = nullptr;
    QWidget* widgetAutoTab = nullptr;
    UnitDoubleSpinBox* dspbDiameter1 = nullptr;
    UnitDoubleSpinBox* dspbDiameter2 = nullptr;
    UnitDoubleSpinBox* dspbLength = nullptr;
    QPushButton* btnTxtGenerateCutter = nullptr;
    QPushButton* btnAddRoughCutter = nullptr;
    QPushButton* btnAddFineCutter = nullptr;
    QListWidget* lwRoughCutter = nullptr;
    QListWidget* lwFineCutter = nullptr;
    QLabel* label8 = nullptr;
    UnitDoubleSpinBox* dspbReservedHeight = nullptr;
};
