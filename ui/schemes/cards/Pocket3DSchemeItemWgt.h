#pragma once
// The scheme item card of one 3D pocket item, roughing or finishing (the
// stage the page sets). A roughing card works on chosen objects and, when
// they hold small holes nothing else machines, asks for a second,
// small-hole cutter; a finishing card works on STEP faces chosen by
// similarity. It recommends only on request: the roughing run analyses the
// objects behind a progress dialog and keeps the main tool to diameters
// that fit every object.

#include "cad/step/selection/StepFaceSelectionMap.h"
#include "model/Tool.h"
#include "project/scheme/Pocket3DSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeItemCardBase.h"

#include <string>
#include <vector>

struct Feature3DRecommendParams;
class CutterCmbWgt;
class QPushButton;

// The clearing diameters that fit all objects, each face mesh measured at
// most once in `facade`'s scene; not valid without that scene, or when an
// object names no mesh or has no usable face.
struct PocketSuitableDiameters
{
    bool valid = false;
    std::vector<float> diameters;
};
PocketSuitableDiameters detectPocketRoughSuitableDiameters(Interaction* facade,
                                                           const std::vector<std::string>& ids);
// The values of `a`, in order, with a finite partner in `b` within 0.001.
std::vector<float> intersectDiameterLists(const std::vector<float>& a, const std::vector<float>& b);

class Pocket3DSchemeItemWgt : public SchemeItemCardBase
{
    Q_OBJECT

public:
    Pocket3DSchemeItemWgt(const QString& title, const int& objCount,
                          const std::vector<std::string>& objIds, const QString& cutterId,
                          Interaction* facade, QWidget* parent);

    // "roughing" or "finishing": the stage the recommender is asked for.
    void setStage(const QString& stage);
    void setSchemeItemInfo(const int& objCount, const std::vector<std::string>& objIds,
                           const QString& cutterId);
    // Shows the choice and the tool; nothing is recommended.
    void setSchemeItemInfo(const int& objCount, const std::vector<std::string>& objIds,
                           const Tool& tool);
    void setSchemeItemInfo(const Pocket3DSchemeItemInfo& info);
    Pocket3DSchemeItemInfo getSchemeItemInfo() const;
    // A roughing card whose objects need a small-hole cutter and have none:
    // false with the message. `blocking` is always set false.
    bool validateSmallHoleTool(QString* message = nullptr, bool* blocking = nullptr) const;
    // Sets the choose type for the stage; a finishing card starts the
    // face choice at once.
    void startFaceChoose() override;
    // The card recommends only when asked.
    void markToolsDirty() override {}

    CutterCmbWgt* mainSlot() const { return mainList; }
    CutterCmbWgt* smallHoleSlot() const { return smallHoleList; }
    QWidget* smallHoleArea() const { return smallHoleBox; }
    float minCornerRadius() const { return m_fMinCornerRadius; }

signals:
    void sigUpdateSupport();

public slots:
    void on_btn_RecommendTool_clicked();
    void sltCurCutterChanged(Tool cutterInfo);
    void sltCurSmallHoleCutterChanged(Tool cutterInfo);
    void sltStartChooseObj(std::vector<std::string> ids, QWidget* widget, int type) override;
    void sltOnChooseObjEnded(bool bContour) override;

private:
    bool isFinishing() const;
    void buildForm();
    void initConnections();
    void recommendPocketTools();
    void recommendFinishing(Feature3DRecommendParams& params);
    void recommendRoughing(const Feature3DRecommendParams& params);
    Feature3DRecommendParams buildRecommendParams() const;
    void applyMainRecommendation(const ToolRecommendationResponse& response);
    void applySmallHoleRecommendation(const ToolRecommendationResponse& response);
    bool requiresSmallHoleTool() const;
    void analyzeAndUpdateSmallHoleToolSlot();
    void setSmallHoleToolSlotVisible(bool visible);
    void clearMainToolSlot();
    void clearSmallHoleToolSlot();
    void showAnalysisFailure(const QString& text);
    // The highest vertical face and its hole diameter, in a box.
    void showMaxVerticalToolMetricDialog(const std::vector<std::string>& ids);
    void chooseCommitted(const std::vector<std::string>& ids, int count) override;
    void selectionConfirmed(const std::vector<std::string>& ids, int count) override;
    void choiceCleared() override;

    QString m_strCutterId;
    Tool m_smallHoleTool;
    QString m_strSmallHoleCutterId;
    bool m_bSmallHoleToolRequired = false;
    // What the last small-hole recommendation said when it found no cutter,
    // and for which objects: the check before generation passes it on, since
    // recommending again would find none either.
    QString m_smallHoleNoCutterNotice;
    std::vector<std::string> m_smallHoleNoticeIds;
    mutable std::string m_strSmallHoleRequirementKey;
    mutable bool m_bSmallHoleRequirementCached = false;
    bool m_bRecommending = false;
    StepFaceSelectionMap m_mapStepFaceSelection;
    float m_fMinCornerRadius = -1.0f;
    QPushButton* generateButton = nullptr;
    CutterCmbWgt* mainList = nullptr;
    QWidget* smallHoleBox = nullptr;
    CutterCmbWgt* smallHoleList = nullptr;
};
