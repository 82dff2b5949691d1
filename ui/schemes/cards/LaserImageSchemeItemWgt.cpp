/*
 * Builds a card from two number fields and an object choice, and moves their values to and from
 * the project's record of one item. The constructor fills in defaults, setSchemeItemInfo replaces
 * them, and getSchemeItemInfo reads speed and power straight from the widgets, as this class keeps
 * no second copy. Setting new objects ends in updateTotalHeight, which fits the card to its
 * content.
 */
#include "ui/schemes/cards/LaserImageSchemeItemWgt.h"

#include "ui/schemes/cards/LaserFields.h"
#include "ui/schemes/cards/PathControlHeaderWgt.h"

#include <QVBoxLayout>

LaserImageSchemeItemWgt::LaserImageSchemeItemWgt(const QString& title, const int& objCount,
                                                 const std::vector<std::string>& objIds,
                                                 Interaction* facade, QWidget* parent)
    : SchemeItemCardBase(title, objCount, objIds, facade, parent)
{
    setObjectName(QStringLiteral("LaserImageSchemeItemWgt"));
    // Laser items are named by their row in the page's messages.
    setItemTitle(QString());
    setMinimumWidth(0);
    resize(329, 220);
    outerLayout()->setObjectName(QStringLiteral("verticalLayout"));
    QVBoxLayout* column = bodyLayout();
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(12);
    column->setContentsMargins(12, 0, 12, 0);
    auto* fields = new QVBoxLayout();
    fields->setObjectName(QStringLiteral("verticalLayout_3"));
    fields->setSpacing(12);
    speed = laserfields::addSpeed(body(), fields, tr("Speed"));
    power = laserfields::addPower(body(), fields, tr("Power"));
    column->addLayout(fields);
    // Starting values until setSchemeItemInfo brings others; 30 % and 1000 mm/min both lie inside
    // the fields' ranges.
    power->setValue(30.0);
    speed->setValue(1000.0);
    setObjects(objIds, objCount);
    updateTotalHeight();
    setChooseType(CardObjects);
}

void LaserImageSchemeItemWgt::setSchemeItemInfo(const int& objCount,
                                                const std::vector<std::string>& objIds,
                                                double speedValue, double powerValue)
{
    power->setValue(powerValue);
    speed->setValue(speedValue);
    setObjects(objIds, objCount);
    updateTotalHeight();
}

void LaserImageSchemeItemWgt::setSchemeItemInfo(const LaserImageSchemeItemInfo& info)
{
    setSchemeItemInfo(info.nSelectObjCount, info.lstSelectMashID, info.speed, info.power);
}

LaserImageSchemeItemInfo LaserImageSchemeItemWgt::getSchemeItemInfo() const
{
    LaserImageSchemeItemInfo info;
    info.nSelectObjCount = objectCount();
    info.lstSelectMashID = objectIds();
    info.speed = speed->getValue();
    info.power = power->getValue();
    return info;
}

void LaserImageSchemeItemWgt::updateTotalHeight()
{
    outerLayout()->invalidate();
    bodyLayout()->invalidate();
    if (isCollapsed()) {
        setFixedHeight(headerHeight());
    } else {
        // Lifts the fixed height the previous pass left on the body, which would otherwise hold
        // the new measurement to the old height. 16777215 is Qt's largest widget size and means no
        // limit.
        body()->setMinimumHeight(0);
        body()->setMaximumHeight(16777215);
        outerLayout()->invalidate();
        outerLayout()->activate();
        const int bodyHeight = outerLayout()->sizeHint().height();
        body()->setFixedHeight(bodyHeight);
        // With a hint of 180, a header of 38 and a spacing of 6, the card becomes 180 + 38 + 6 + 2
        // = 226 pixels high.
        setFixedHeight(bodyHeight + headerHeight() + outerLayout()->spacing() + 2);
    }
    // Sent after either branch, even when the height came out the same.
    emit sigHeightChanged(size());
}
