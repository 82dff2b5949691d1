#pragma once
// The scheme item card of one 3D contour item. The user chooses solids; the
// card's own contour operation holds them and the design page, asked
// through the scheme page, generates and previews their boundary contours,
// which become the card's shown selection and the recommendation's input.
// A preview missing when the card is shown (a reopened project) is
// generated again.

#include "model/Tool.h"
#include "project/scheme/Contour3DSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeItemCardBase.h"

#include <functional>
#include <memory>

struct Feature3DRecommendParams;
class Contour3DPath;
class CutterCmbWgt;
class QCheckBox;
class QPushButton;
class UnitDoubleSpinBox;

class Contour3DSchemeItemWgt : public SchemeItemCardBase
{
    Q_OBJECT

public:
    Contour3DSchemeItemWgt(const QString& title, const int& objCount,
                           const std::vector<std::string>& objIds, const QString& cutterId,
                           Interaction* facade, QWidget* parent);
    ~Contour3DSchemeItemWgt() override;

    // Looks the cutter up in the library, then applies the values below.
    void setSchemeItemInfo(const int& objCount, const std::vector<std::string>& objIds,
                           const QString& cutterId, bool addSupportTab, bool cutThrough,
                           double startDepth, double endDepth);
    // The ids become the chosen solids (no contours yet); outside a record's
    // apply the card recommends at once.
    void setSchemeItemInfo(const int& objCount, const std::vector<std::string>& objIds,
                           const Tool& tool, bool addSupportTab, bool cutThrough, double startDepth,
                           double endDepth);
    void setSchemeItemInfo(const Contour3DSchemeItemInfo& info);
    Contour3DSchemeItemInfo getSchemeItemInfo() const;
    void markToolsDirty() override;

    Contour3DPath* contourPath() const { return m_pPath.get(); }
    CutterCmbWgt* cutterSlot() const { return toolList; }
    QString cutterId() const { return m_strCutterId; }

    // Who answers the cards' requests; the default is the 3D feature rules.
    // A null recommender restores the default.
    using Recommender = std::function<ToolRecommendationResponse(Feature3DRecommendParams&)>;
    static void setRecommender(Recommender recommender);

signals:
    void sigGenerateContourForPath(Paths* path);
    void sigClearContourForPath(Paths* path);
    void sigCloseChooseDlgForPath(Paths* path);
    void sigRequestHideSchemePreviewContours();
    void sigUpdateSupport();

public slots:
    // The solids are offered as a solid choice, whatever the button asked.
    void sltStartChooseObj(std::vector<std::string> ids, QWidget* widget, int chooseType) override;
    void sltDeleteClicked() override;
    void on_btn_RecommendTool_clicked();
    void sltCurCutterChanged(Tool cutterInfo);
    void on_chkSwitch_AutoTab_toggled(bool checked);
    void on_chkSwitch_TCut_toggled(bool checked);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void initConnections();
    void initContourPath();
    void clearContourPathData();
    void refreshToolsIfDirty(bool force, ToolApplyMode mode, ToolRecommendationNotifyPolicy policy);
    bool hasSelectedObjects() const;
    std::vector<std::string> resolveRecommendMeshIds() const;
    std::vector<std::string> resolveRecommendModelMeshIds() const;
    Feature3DRecommendParams buildRecommendParams() const;
    void applyRecommendation(const ToolRecommendationResponse& response, ToolApplyMode mode);
    void clearContourToolSlot();
    bool hasMissingSchemeContourPreview() const;
    static bool allContourSceneMeshesExist(const std::vector<std::string>& ids);
    std::vector<std::string> resolveSolidModelIds(const std::vector<std::string>& ids) const;
    void prepareSolidChoose();
    void syncModelSelectionToContourPath();
    void showSwitches(bool addSupportTab, bool cutThrough, double startDepth, double endDepth);
    void chooseCommitted(const std::vector<std::string>& ids, int count) override;
    void selectionConfirmed(const std::vector<std::string>& ids, int count) override;
    void clearContourRequested() override;
    void closeChooseDialogRequested() override;
    void choiceCleared() override;
    void regenerateMissingPreview();

    std::unique_ptr<Contour3DPath> m_pPath;
    QString m_strCutterId;
    bool m_bAddSupportTab = true;
    bool m_bCutThrough = false;
    double m_dStartDepth = 0.0;
    double m_dEndDepth = 0.0;
    UnitDoubleSpinBox* startDepth = nullptr;
    UnitDoubleSpinBox* endDepth = nullptr;
    QCheckBox* tabSwitch = nullptr;
    QCheckBox* cutThroughSwitch = nullptr;
    QPushButton* generateButton = nullptr;
    CutterCmbWgt* toolList = nullptr;
};
