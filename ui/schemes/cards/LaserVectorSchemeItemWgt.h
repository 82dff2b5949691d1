#pragma once
// The scheme item card of one laser vector item: the outlines to trace or
// fill, speed, power and the processing mode picked from two picture tiles.
// Its body scrolls inside the card when the page's list has less room than
// the body needs. A laser item carries no cutter.

#include "project/scheme/LaserVectorSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeItemCardBase.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;
class QScrollArea;
class UnitDoubleSpinBox;

class LaserVectorSchemeItemWgt : public SchemeItemCardBase
{
    Q_OBJECT

public:
    LaserVectorSchemeItemWgt(const QString& title, const int& objCount,
                             const std::vector<std::string>& objIds, Interaction* facade,
                             QWidget* parent);

    void setSchemeItemInfo(const int& objCount, const std::vector<std::string>& objIds,
                           double speed, double power, bool autoSelectObj, int laserMode);
    void setSchemeItemInfo(const LaserVectorSchemeItemInfo& info);
    LaserVectorSchemeItemInfo getSchemeItemInfo() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void sltAutoSelectObj(bool autoSelectObj);

private:
    void buildForm();
    void setStyle();

    QScrollArea* scrollArea = nullptr;
    QCheckBox* chkAutoSelect = nullptr;
    UnitDoubleSpinBox* speed = nullptr;
    UnitDoubleSpinBox* power = nullptr;
    QLabel* lineTile = nullptr;
    QLabel* fillTile = nullptr;
    QRadioButton* radioLine = nullptr;
    QRadioButton* radioFill = nullptr;
    QButtonGroup* modeGroup = nullptr;
    bool m_bAutoSelectObj = false;
};
