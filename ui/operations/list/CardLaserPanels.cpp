/*
 * Builds the card panels for laser images and laser vectors, which edit speed and power and, for
 * vectors, the output mode. Filling copies the bound operation's values into the fields; each
 * handler casts the operation to its laser type, compares, stores and reports only when something
 * differed. The numeric handlers share one helper that narrows the typed number to float before
 * comparing it.
 */
#include "ui/operations/list/CardLaserPanels.h"

#include "model/LaserImagePath.h"
#include "model/LaserVectorPath.h"
#include "ui/operations/list/CardQuickValues.h"
#include "ui/operations/panels/PanelNumbers.h"
#include "widgets/CusComboBox.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCoreApplication>

namespace {

// Writes the field's value through `store` when it differs from `stored`.
// Compared as the float it would be stored as, so that the same text typed
// again finds no difference.
template <typename Store> bool writeFloat(UnitDoubleSpinBox* field, float stored, Store store)
{
    // Narrowing comes before the comparison. A stored 0.1f widens to about 0.1000000015, which is
    // 1.5e-9 away from the double 0.1 and so outside the 1e-9 tolerance; with both sides as float
    // the difference is zero.
    const auto value = static_cast<float>(fieldNumber(field));
    if (sameNumber(static_cast<double>(stored), static_cast<double>(value)))
        return false;
    // The setter is passed in, so the helper works for any operation type. The result tells the
    // caller whether to report a change.
    store(value);
    return true;
}

// Speed and power of a laser image, each written on its own when editing of its field ends.
class LaserImagePanel : public CardQuickPanel
{
public:
    LaserImagePanel(const Hooks& hooks, QWidget* parent)
        : CardQuickPanel(QStringLiteral("wgtLaserImage"), hooks, parent)
    {
        setFixedHeight(70);
        speed =
            addNumber("laserImageSpeed", QCoreApplication::translate("KnifePathDragWdg", "Speed"));
        speed->setCustomUnit(QStringLiteral("mm/min"));
        power =
            addNumber("laserImagePower", QCoreApplication::translate("KnifePathDragWdg", "Power"));
        power->setCustomUnit(QStringLiteral("%"));
        // Connected to editingFinished, so half-typed numbers do not reach the operation.
        connect(speed, &UnitDoubleSpinBox::editingFinished, this,
                &LaserImagePanel::on_laserImageSpeed_editingFinished);
        connect(power, &UnitDoubleSpinBox::editingFinished, this,
                &LaserImagePanel::on_laserImagePower_editingFinished);
    }

protected:
    void fill(Paths& path) override
    {
        // An operation of another type leaves the fields as they are, and the same cast in the
        // handlers keeps them from writing to it.
        if (auto* laser = dynamic_cast<LaserImagePath*>(&path)) {
            speed->setValue(laser->getSpeed());
            power->setValue(laser->getLaserpower());
        }
    }

private:
    void on_laserImageSpeed_editingFinished()
    {
        auto* laser = dynamic_cast<LaserImagePath*>(operation());
        // The cast gives null for an unbound panel as well, and the && then skips the write. The
        // lambda may hold the raw pointer because it runs only inside this call.
        if (laser && writeFloat(speed, laser->getSpeed(), [laser](float v) { laser->setSpeed(v); }))
            reportChange();
    }
    void on_laserImagePower_editingFinished()
    {
        auto* laser = dynamic_cast<LaserImagePath*>(operation());
        if (laser && writeFloat(power, laser->getLaserpower(),
                                [laser](float v) { laser->setLaserPower(v); }))
            reportChange();
    }

    UnitDoubleSpinBox* speed = nullptr;
    UnitDoubleSpinBox* power = nullptr;
};

// Like the image panel, with a list for the output mode, which writes as soon as its selection
// changes.
class LaserVectorPanel : public CardQuickPanel
{
public:
    LaserVectorPanel(const Hooks& hooks, QWidget* parent)
        : CardQuickPanel(QStringLiteral("wgtLaserVector"), hooks, parent)
    {
        setFixedHeight(110);
        speed =
            addNumber("laserVectorSpeed", QCoreApplication::translate("KnifePathDragWdg", "Speed"));
        speed->setCustomUnit(QStringLiteral("mm/min"));
        power =
            addNumber("laserVectorPower", QCoreApplication::translate("KnifePathDragWdg", "Power"));
        power->setCustomUnit(QStringLiteral("%"));
        // The order of the entries is the order of the OutMode values: the index is stored as the
        // enum without any translation, so a new entry has to match its number.
        mode = addList("laserVectorMode", QCoreApplication::translate("KnifePathDragWdg", "Mode"),
                       {QCoreApplication::translate("KnifePathDragWdg", "Line"),
                        QCoreApplication::translate("KnifePathDragWdg", "Fill"),
                        QCoreApplication::translate("KnifePathDragWdg", "Offset Fill")});
        connect(speed, &UnitDoubleSpinBox::editingFinished, this,
                &LaserVectorPanel::on_laserVectorSpeed_editingFinished);
        connect(power, &UnitDoubleSpinBox::editingFinished, this,
                &LaserVectorPanel::on_laserVectorPower_editingFinished);
        // Connected after the list has its entries, so the selection made while they are added
        // does not run the handler.
        connect(mode, qOverload<int>(&CusComboBox::currentIndexChanged), this,
                &LaserVectorPanel::on_laserVectorMode_currentIndexChanged);
    }

protected:
    void fill(Paths& path) override
    {
        if (auto* laser = dynamic_cast<LaserVectorPath*>(&path)) {
            speed->setValue(laser->getSpeed());
            power->setValue(laser->getLaserPower());
            // Selecting a different entry runs the mode handler at once. The operation is already
            // bound and holds this mode, so the handler returns without a report.
            mode->setCurrentIndex(static_cast<int>(laser->getLaserMode()));
        }
    }

private:
    void on_laserVectorSpeed_editingFinished()
    {
        auto* laser = dynamic_cast<LaserVectorPath*>(operation());
        if (laser && writeFloat(speed, laser->getSpeed(), [laser](float v) { laser->setSpeed(v); }))
            reportChange();
    }
    void on_laserVectorPower_editingFinished()
    {
        auto* laser = dynamic_cast<LaserVectorPath*>(operation());
        if (laser && writeFloat(power, laser->getLaserPower(),
                                [laser](float v) { laser->setLaserPower(v); }))
            reportChange();
    }
    void on_laserVectorMode_currentIndexChanged(int index)
    {
        auto* laser = dynamic_cast<LaserVectorPath*>(operation());
        // With the three entries above, indexes 0 to 2 pass; -1, which stands for no selection, is
        // dropped before it can be cast to OutMode.
        if (!laser || index < 0 || index >= mode->count() ||
            static_cast<int>(laser->getLaserMode()) == index)
            return;
        laser->setLaserMode(OutMode(index));
        reportChange();
    }

    UnitDoubleSpinBox* speed = nullptr;
    UnitDoubleSpinBox* power = nullptr;
    CusComboBox* mode = nullptr;
};

} // namespace

// The panel comes back unfilled and unbound; load() has to bind an operation before its fields can
// write.
CardQuickPanel* makeLaserImagePanel(const CardQuickPanel::Hooks& hooks, QWidget* parent)
{
    return new LaserImagePanel(hooks, parent);
}

CardQuickPanel* makeLaserVectorPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent)
{
    return new LaserVectorPanel(hooks, parent);
}
