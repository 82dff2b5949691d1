/*
 * Builds the card panels for 3D reliefs, 3D pockets and rotation reliefs, which edit allowances,
 * the "Multiple Depths" switch and, for rotation, direction and tailstock. The operations keep
 * allowances and finishing flags as lists, of which the panels show the first entry, and two
 * templates carry the compare-and-write step for them. Each handler supplies a getter and a setter
 * for its own operation type and reports a change when the template returns true. Filling runs the
 * same switch and list handlers, which find the value already stored and do nothing.
 */
#include "ui/operations/list/CardReliefPanels.h"

#include "model/Pocket3DPath.h"
#include "model/Relief3DPath.h"
#include "model/RotationReliefPath.h"
#include "ui/operations/list/CardQuickValues.h"
#include "ui/operations/panels/PanelNumbers.h"
#include "widgets/CusComboBox.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCoreApplication>

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

// An empty finishing list shows the switch off, as a finishing stage.
constexpr bool kNoFinishingEntry = true;

// "Multiple Depths" on means the first stage is no finishing stage.
template <typename Get, typename Set> bool writeMultipleDepths(bool checked, Get get, Set set)
{
    // The flag is the inverse of the switch. Switching on with {true} stored compares true with
    // false and writes {false}. An empty list with the switch off compares true with true, so the
    // list stays empty.
    if (firstOr(get(), kNoFinishingEntry) == !checked)
        return false;
    set(QList<bool>{!checked});
    return true;
}

// A one-entry allowance list with the field's value; T narrows it.
template <typename T, typename Get, typename Set>
bool writeAllowance(UnitDoubleSpinBox* field, Get get, Set set)
{
    double value = 0.0;
    // "-" and numbers outside the range stop here, with the operation unchanged.
    if (!cardLengthValue(field, value))
        return false;
    // Compared as stored: a float list holds the value narrowed, and the
    // same text typed again must find no difference.
    if (sameNumber(static_cast<double>(firstOr(get(), T(0))),
                   static_cast<double>(static_cast<T>(value))))
        return false;
    set(QList<T>{static_cast<T>(value)});
    // True only after the setter has run, so the caller's report means the operation really holds
    // a new value.
    return true;
}

// Shows the number as it is. Unlike showCardDepth it knows no not-set mark, so an allowance does
// not appear as "-".
void showAllowance(UnitDoubleSpinBox* field, double value)
{
    field->setText(fixedText(value));
}

// Step-down switch and bottom allowance of a 3D relief, whose allowances are stored as doubles.
class Relief3DPanel : public CardQuickPanel
{
public:
    Relief3DPanel(const Hooks& hooks, QWidget* parent)
        : CardQuickPanel(QStringLiteral("wgtRelief3D"), hooks, parent)
    {
        setFixedHeight(60);
        stepDown = addSwitch("chkSwitch_Relief3DStepDown",
                             QCoreApplication::translate("KnifePathDragWdg", "Multiple Depths"));
        allowance = addNumber("relief3D_machin_allowance",
                              QCoreApplication::translate("KnifePathDragWdg", "Bottom Allowance"));
        // Sets the range that cardLengthValue later relies on when it refuses a value.
        setUpCardLength(allowance,
                        QCoreApplication::translate("KnifePathDragWdg", "Bottom Allowance"));
        // toggled also fires when the program changes the switch, not just the user, so the
        // handler has to compare before it writes.
        connect(stepDown, &QCheckBox::toggled, this,
                &Relief3DPanel::on_chkSwitch_Relief3DStepDown_toggled);
        connect(allowance, &UnitDoubleSpinBox::editingFinished, this,
                &Relief3DPanel::on_relief3D_machin_allowance_editingFinished);
    }

protected:
    void fill(Paths& path) override
    {
        auto* relief = dynamic_cast<Relief3DPath*>(&path);
        // An operation of another type leaves both fields as they were.
        if (!relief)
            return;
        showAllowance(allowance, firstOr(relief->getMachiningAllowance(), 0.0));
        // The stored flag means "finishing", so it is inverted for the switch: {false} shows on,
        // {true} and an empty list show off. A switch already in the right state emits nothing.
        stepDown->setChecked(!firstOr(relief->getListFinishing(), kNoFinishingEntry));
    }

private:
    void on_chkSwitch_Relief3DStepDown_toggled(bool checked)
    {
        auto* relief = dynamic_cast<Relief3DPath*>(operation());
        // The getter runs only if the cast succeeded. The lambdas keep the raw pointer, which is
        // sound because the template calls them before it returns.
        if (relief && writeMultipleDepths(
                          checked, [relief] { return relief->getListFinishing(); },
                          [relief](const QList<bool>& list) { relief->setListFinishing(list); }))
            reportChange();
    }
    void on_relief3D_machin_allowance_editingFinished()
    {
        auto* relief = dynamic_cast<Relief3DPath*>(operation());
        // The type is named because it cannot be deduced from the arguments. With double the cast
        // in the template changes nothing, and an edit is compared at full precision.
        if (relief &&
            writeAllowance<double>(
                allowance, [relief] { return relief->getMachiningAllowance(); },
                [relief](const QList<double>& list) { relief->setMachiningAllowance(list); }))
            reportChange();
    }

    QCheckBox* stepDown = nullptr;
    UnitDoubleSpinBox* allowance = nullptr;
};

// Step-down switch and two allowances of a 3D pocket. "Side" stands for the radial list and
// "Bottom" for the axial one; fill and the handlers have to keep to the same pairing.
class Pocket3DPanel : public CardQuickPanel
{
public:
    Pocket3DPanel(const Hooks& hooks, QWidget* parent)
        : CardQuickPanel(QStringLiteral("wgtPocket3D"), hooks, parent)
    {
        setFixedHeight(100);
        stepDown = addSwitch("chkSwitch_Pocket3DStepDown",
                             QCoreApplication::translate("KnifePathDragWdg", "Multiple Depths"));
        side = addNumber("pocket3D_sideAllowance",
                         QCoreApplication::translate("KnifePathDragWdg", "Side Allowance"));
        bottom = addNumber("pocket3D_machin_allowance",
                           QCoreApplication::translate("KnifePathDragWdg", "Bottom Allowance"));
        // Both fields take the same range and decimals; only the label differs.
        setUpCardLength(side, QCoreApplication::translate("KnifePathDragWdg", "Side Allowance"));
        setUpCardLength(bottom,
                        QCoreApplication::translate("KnifePathDragWdg", "Bottom Allowance"));
        connect(stepDown, &QCheckBox::toggled, this,
                &Pocket3DPanel::on_chkSwitch_Pocket3DStepDown_toggled);
        connect(side, &UnitDoubleSpinBox::editingFinished, this,
                &Pocket3DPanel::on_pocket3D_sideAllowance_editingFinished);
        connect(bottom, &UnitDoubleSpinBox::editingFinished, this,
                &Pocket3DPanel::on_pocket3D_machin_allowance_editingFinished);
    }

protected:
    void fill(Paths& path) override
    {
        auto* pocket = dynamic_cast<Pocket3DPath*>(&path);
        if (!pocket)
            return;
        stepDown->setChecked(!firstOr(pocket->getFinshingList(), kNoFinishingEntry));
        // The default is a float literal because firstOr deduces one type from both the list and
        // the default; 0.0 would not compile with a float list.
        showAllowance(bottom, firstOr(pocket->getAxialAllowanceList(), 0.0f));
        showAllowance(side, firstOr(pocket->getRadialAllowanceList(), 0.0f));
    }

private:
    void on_chkSwitch_Pocket3DStepDown_toggled(bool checked)
    {
        auto* pocket = dynamic_cast<Pocket3DPath*>(operation());
        if (pocket && writeMultipleDepths(
                          checked, [pocket] { return pocket->getFinshingList(); },
                          [pocket](const QList<bool>& list) { pocket->setFinshingList(list); }))
            reportChange();
    }
    void on_pocket3D_machin_allowance_editingFinished()
    {
        auto* pocket = dynamic_cast<Pocket3DPath*>(operation());
        // Float here, as the pocket's lists are. A typed 0.1 is narrowed before the comparison, so
        // it equals a stored 0.1f and repeating it reports nothing.
        if (pocket &&
            writeAllowance<float>(
                bottom, [pocket] { return pocket->getAxialAllowanceList(); },
                [pocket](const QList<float>& list) { pocket->setAxialAllowanceList(list); }))
            reportChange();
    }
    void on_pocket3D_sideAllowance_editingFinished()
    {
        auto* pocket = dynamic_cast<Pocket3DPath*>(operation());
        // Writes the radial list only; the axial one keeps its entries.
        if (pocket &&
            writeAllowance<float>(
                side, [pocket] { return pocket->getRadialAllowanceList(); },
                [pocket](const QList<float>& list) { pocket->setRadialAllowanceList(list); }))
            reportChange();
    }

    QCheckBox* stepDown = nullptr;
    UnitDoubleSpinBox* side = nullptr;
    UnitDoubleSpinBox* bottom = nullptr;
};

// Allowance, cutting direction, step-down and tailstock of a rotation relief. Direction and
// tailstock are single values, so their handlers compare directly, without the list templates.
class RotationReliefPanel : public CardQuickPanel
{
public:
    RotationReliefPanel(const Hooks& hooks, QWidget* parent)
        : CardQuickPanel(QStringLiteral("wgtRotationRelief"), hooks, parent)
    {
        // The rows' own height: four rows and the bottom margin.
        setFixedHeight(130);
        // Replaces the zero margins set by the base constructor and leaves 10 pixels free below
        // the last row. The fixed height counts them, so the two belong together.
        rows()->setContentsMargins(0, 0, 0, 10);
        allowance = addNumber("rotationReliefDepthAllowance",
                              QCoreApplication::translate("KnifePathDragWdg", "Bottom Allowance"));
        setUpCardLength(allowance,
                        QCoreApplication::translate("KnifePathDragWdg", "Bottom Allowance"));
        // The index is stored as the direction number, 0 for "Horizontal" and 1 for "Vertical", so
        // the order of the entries is part of the data.
        direction = addList("rotationReliefDirection",
                            QCoreApplication::translate("KnifePathDragWdg", "Cutting Direction"),
                            {QCoreApplication::translate("KnifePathDragWdg", "Horizontal"),
                             QCoreApplication::translate("KnifePathDragWdg", "Vertical")});
        stepDown = addSwitch("chkSwitch_rotationReliefStepdown",
                             QCoreApplication::translate("KnifePathDragWdg", "Multiple Depths"));
        tailstock = addSwitch("chkSwitch_rotationRelieftailstock",
                              QCoreApplication::translate("KnifePathDragWdg", "Use Tailstock"));
        connect(allowance, &UnitDoubleSpinBox::editingFinished, this,
                &RotationReliefPanel::on_rotationReliefDepthAllowance_editingFinished);
        connect(direction, qOverload<int>(&CusComboBox::currentIndexChanged), this,
                &RotationReliefPanel::on_rotationReliefDirection_currentIndexChanged);
        connect(stepDown, &QCheckBox::toggled, this,
                &RotationReliefPanel::on_chkSwitch_rotationReliefStepdown_toggled);
        connect(tailstock, &QCheckBox::toggled, this,
                &RotationReliefPanel::on_chkSwitch_rotationRelieftailstock_toggled);
    }

protected:
    void fill(Paths& path) override
    {
        auto* relief = dynamic_cast<RotationReliefPath*>(&path);
        if (!relief)
            return;
        showAllowance(allowance, firstOr(relief->getMachiningAllowance(), 0.0));
        // May run the direction handler at once; it reads the operation bound by load() and finds
        // the same number.
        direction->setCurrentIndex(relief->getDirection());
        tailstock->setChecked(relief->getHaveTailTop());
        stepDown->setChecked(!firstOr(relief->getListFinishing(), kNoFinishingEntry));
    }

private:
    // Casts afresh on each call, so it follows every rebinding. It gives null when the panel is
    // unbound or holds another type, and the handlers test for that.
    RotationReliefPath* relief() const { return dynamic_cast<RotationReliefPath*>(operation()); }

    void on_rotationReliefDepthAllowance_editingFinished()
    {
        RotationReliefPath* path = relief();
        if (path && writeAllowance<double>(
                        allowance, [path] { return path->getMachiningAllowance(); },
                        [path](const QList<double>& list) { path->setMachiningAllowance(list); }))
            reportChange();
    }
    void on_rotationReliefDirection_currentIndexChanged(int index)
    {
        RotationReliefPath* path = relief();
        // Only 0 and 1 may be stored. The test also drops -1, which the list reports when it has
        // no selection.
        if (!path || index < 0 || index > 1 || path->getDirection() == index)
            return;
        path->setDirection(index);
        reportChange();
    }
    void on_chkSwitch_rotationReliefStepdown_toggled(bool checked)
    {
        RotationReliefPath* path = relief();
        // Goes through the same inversion as the other two panels: switched on, the operation gets
        // {false} as its finishing list.
        if (path && writeMultipleDepths(
                        checked, [path] { return path->getListFinishing(); },
                        [path](const QList<bool>& list) { path->setListFinishing(list); }))
            reportChange();
    }
    void on_chkSwitch_rotationRelieftailstock_toggled(bool checked)
    {
        RotationReliefPath* path = relief();
        // This flag is stored the same way round as the switch, so it is compared without
        // inverting it.
        if (!path || path->getHaveTailTop() == checked)
            return;
        path->setHaveTailTop(checked);
        reportChange();
    }

    UnitDoubleSpinBox* allowance = nullptr;
    CusComboBox* direction = nullptr;
    QCheckBox* stepDown = nullptr;
    QCheckBox* tailstock = nullptr;
};

} // namespace

// The signature has to match the factory pointer type in CardQuickPanels, whose table holds the
// address of this function.
CardQuickPanel* makeRelief3DPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent)
{
    return new Relief3DPanel(hooks, parent);
}

CardQuickPanel* makePocket3DPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent)
{
    return new Pocket3DPanel(hooks, parent);
}

// The hooks are copied into the panel, so the caller's object need not outlive this call.
CardQuickPanel* makeRotationReliefPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent)
{
    return new RotationReliefPanel(hooks, parent);
}
