#pragma once
// The scheme item card of one 3D chamfer item: STEP faces or contours
// chosen in the 3D view, the side of the chamfer and a V-bit of the cutter
// library. Its own chamfer operation carries the choice while it is made
// and is the project's current operation meanwhile.

#include "project/scheme/Chamfer3DSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeItemCardBase.h"

#include <memory>

class Chamfer3DPath;
class CutterCmbWgt;
class QPushButton;
class QRadioButton;

class Chamfer3DSchemeItemWgt : public SchemeItemCardBase
{
    Q_OBJECT

public:
    Chamfer3DSchemeItemWgt(const QString& title, const int& objectCount,
                           const std::vector<std::string>& meshIds, const QString& cutterId,
                           Interaction* facade, QWidget* parent);
    ~Chamfer3DSchemeItemWgt() override;

    // A fresh choice of `ids`: the operation's face data cleared, the side
    // checked (true: inside) and the V-bit of `cutterId` (else the first by
    // name) offered.
    void setSchemeItemInfo(const int& objCount, const std::vector<std::string>& objIds,
                           const QString& cutterId, bool chamferInside);
    // As above with the record's face data in the operation.
    void setSchemeItemInfo(const Chamfer3DSchemeItemInfo& info);
    Chamfer3DSchemeItemInfo getSchemeItemInfo() const;

    Chamfer3DPath* chamferPath() const { return m_pPath.get(); }
    QString cutterId() const { return m_strCutterId; }
    CutterCmbWgt* cutterSlot() const { return toolList; }

signals:
    void sigGenerateContourForPath(Paths* path);
    void sigClearContourForPath(Paths* path);
    void sigCloseChooseDlgForPath(Paths* path);

public slots:
    void on_btn_RecommendTool_clicked();
    void sltCurCutterChanged(Tool cutterInfo);
    void sltStartChooseObj(std::vector<std::string> lstObjID, QWidget* widget,
                           int emChooseType = 0) override;
    void sltOnChooseObjEnded(bool bContour) override;

private:
    void buildForm();
    void initConnections();
    void initChamferPath();
    void clearChamferPathData();
    void syncFinalSelectionToChamferPath(const std::vector<std::string>& ids, int count);
    void updateChamferPathContourPosition();
    void applyChoice(const int& objCount, const std::vector<std::string>& objIds,
                     const QString& cutterId, bool chamferInside);
    void refreshVBitTools();
    void clearVBitTools();
    void chooseCommitted(const std::vector<std::string>& ids, int count) override;
    void choiceCleared() override;
    void generateContourRequested() override;
    void clearContourRequested() override;
    void closeChooseDialogRequested() override;

    std::unique_ptr<Chamfer3DPath> m_pPath;
    QString m_strCutterId;
    bool m_bChamferDir = true;
    QRadioButton* insideButton = nullptr;
    QRadioButton* outsideButton = nullptr;
    QPushButton* generateButton = nullptr;
    CutterCmbWgt* toolList = nullptr;
};
