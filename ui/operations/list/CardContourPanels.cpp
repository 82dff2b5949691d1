/*
 * Builds the quick-setting panels for 2D and 3D contour operations. Data runs in two directions:
 * fill copies an operation's values into the widgets, and the widgets' signals lead to handlers
 * that write to the current operation(). The write helpers shared by both panels return whether
 * the operation changed, and reportChange is called only then. Setting a widget to the value its
 * operation already holds therefore reports nothing.
 */
#include "ui/operations/list/CardContourPanels.h"

#include "model/Contour2DPath.h"
#include "model/Contour3DPath.h"
#include "model/Tab.h"
#include "schemes/core/SchemeStrategy.h"
#include "widgets/CusComboBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kAutomaticTabs = 1;

// Any support mode other than this one value reads as switched off.
bool automaticTabs(const Tab& tab)
{
    return static_cast<int>(tab.getSupportTabs()) == kAutomaticTabs;
}

// Switching automatic tabs on takes the schemes' default tabs as a whole;
// off leaves an empty record.
template <typename Contour> bool writeAutoTab(Contour* contour, bool checked)
{
    // A contour already in the wanted state is left alone, as writing again would replace its
    // present tab record with the defaults. The null test also covers callers whose dynamic_cast
    // failed.
    if (!contour || automaticTabs(contour->getTab()) == checked)
        return false;
    contour->setTab(checked ? SchemeStrategy::calculateSupportTab(true) : Tab());
    return true;
}

// Outside, inside or on the vector; any other index changes nothing.
template <typename Contour> bool writePosition(Contour* contour, int index)
{
    // The index is cast straight to ContourPosition, so the order of the list entries in both
    // panels has to match the enum's values. A combo box reports -1 when nothing is selected, and
    // that is refused here.
    if (!contour || index < 0 || index > 2 ||
        static_cast<int>(contour->getContourPosition()) == index)
        return false;
    contour->setContourPosition(ContourPosition(index));
    return true;
}

// Panel with a tab switch and a position list, both always shown; it needs no height handling
// beyond its minimum.
class Contour2DPanel : public CardQuickPanel
{
public:
    Contour2DPanel(const Hooks& hooks, QWidget* parent)
        : CardQuickPanel(QStringLiteral("wgtContour2D"), hooks, parent)
    {
        setMinimumHeight(60);
        autoTab = addSwitch("chkSwitch_Contour2DAutoTab",
                            QCoreApplication::translate("KnifePathDragWdg", "Auto Tab"));
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("wgtContour2DPosition"));
        row->setFixedHeight(32);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        position = addList("contour2DPosition",
                           QCoreApplication::translate("KnifePathDragWdg", "Position"),
                           {QCoreApplication::translate("KnifePathDragWdg", "Outside"),
                            QCoreApplication::translate("KnifePathDragWdg", "Inside"),
                            QCoreApplication::translate("KnifePathDragWdg", "On Vector")},
                           rowLayout);
        rows()->addWidget(row);
        // Connected after both widgets are built, so index changes during the filling of the list
        // reach no handler.
        connect(autoTab, &QCheckBox::toggled, this,
                &Contour2DPanel::on_chkSwitch_Contour2DAutoTab_toggled);
        connect(position, qOverload<int>(&CusComboBox::currentIndexChanged), this,
                &Contour2DPanel::on_contour2DPosition_currentIndexChanged);
    }

protected:
    void fill(Paths& path) override
    {
        // An operation of another type leaves the widgets as they were.
        if (auto* contour = dynamic_cast<Contour2DPath*>(&path)) {
            autoTab->setChecked(automaticTabs(contour->getTab()));
            position->setCurrentIndex(static_cast<int>(contour->getContourPosition()));
        }
    }

private:
    void on_chkSwitch_Contour2DAutoTab_toggled(bool checked)
    {
        if (writeAutoTab(dynamic_cast<Contour2DPath*>(operation()), checked))
            reportChange();
    }
    void on_contour2DPosition_currentIndexChanged(int index)
    {
        if (writePosition(dynamic_cast<Contour2DPath*>(operation()), index))
            reportChange();
    }

    QCheckBox* autoTab = nullptr;
    CusComboBox* position = nullptr;
};

// Panel whose pocket switch hides the tab and position rows. The dynamic property "selected"
// mirrors that switch and is what fitHeight goes by.
class Contour3DPanel : public CardQuickPanel
{
    static constexpr int kFullHeight = 88;

public:
    Contour3DPanel(const Hooks& hooks, QWidget* parent)
        : CardQuickPanel(QStringLiteral("wgtContour3D"), hooks, parent)
    {
        setFixedHeight(kFullHeight);
        rows()->setAlignment(Qt::AlignTop);
        pocket = addSwitch(
            "chkSwitch_Contour3DPocket",
            QCoreApplication::translate("KnifePathDragWdg", "Remove Material Inside the Contour"));
        autoTab = addSwitch("chkSwitch_Contour3DAutoTab",
                            QCoreApplication::translate("KnifePathDragWdg", "Auto Tab"));
        positionRow = new QWidget(this);
        positionRow->setObjectName(QStringLiteral("wgtContour3DPosition"));
        positionRow->setFixedHeight(32);
        auto* rowLayout = new QHBoxLayout(positionRow);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        position = addList("contour3DPonsition",
                           QCoreApplication::translate("KnifePathDragWdg", "Position"),
                           {QCoreApplication::translate("KnifePathDragWdg", "Outside"),
                            QCoreApplication::translate("KnifePathDragWdg", "Inside"),
                            QCoreApplication::translate("KnifePathDragWdg", "On Vector")},
                           rowLayout);
        rows()->addWidget(positionRow);
        setProperty("selected", false);
        connect(pocket, &QCheckBox::toggled, this,
                &Contour3DPanel::on_chkSwitch_Contour3DPocket_toggled);
        connect(autoTab, &QCheckBox::toggled, this,
                &Contour3DPanel::on_chkSwitch_Contour3DAutoTab_toggled);
        connect(position, qOverload<int>(&CusComboBox::currentIndexChanged), this,
                &Contour3DPanel::on_contour3DPonsition_currentIndexChanged);
    }

    // From "selected": the panel is its full height, or that less the hidden
    // rows and the two spacings between them. Both are fixed, so that no
    // height the body's layout hands out in between carries over to the
    // next switch.
    void fitHeight() override
    {
        // A hidden widget still returns its last height, so the sum also works after the rows are
        // hidden. With a switch 20 high and a spacing of 4 it is 32 + 20 + 8 = 60, which leaves 88
        // - 60 = 28.
        const int rowsHeight = positionRow->height() + autoTab->height() + 2 * rows()->spacing();
        setFixedHeight(property("selected").toBool() ? kFullHeight - rowsHeight : kFullHeight);
    }

protected:
    void fill(Paths& path) override
    {
        auto* contour = dynamic_cast<Contour3DPath*>(&path);
        if (!contour)
            return;
        pocket->setChecked(contour->isShowStrategy2);
        position->setCurrentIndex(static_cast<int>(contour->getContourPosition()));
        autoTab->setChecked(automaticTabs(contour->getTab()));
    }

private:
    // Does two separate jobs: it adapts the panel on every toggle, and it writes to the operation
    // only when the flag differs. A toggle that merely brings the box in line with the operation
    // still has to hide or show the rows.
    void on_chkSwitch_Contour3DPocket_toggled(bool checked)
    {
        auto* contour = dynamic_cast<Contour3DPath*>(operation());
        // Without a 3D contour neither the property nor the rows are touched.
        if (!contour)
            return;
        // Set ahead of relayout(), because fitHeight takes the panel's height from this property.
        setProperty("selected", checked);
        positionRow->setHidden(checked);
        autoTab->setHidden(checked);
        if (contour->isShowStrategy2 != checked) {
            contour->isShowStrategy2 = checked;
            reportChange();
        }
        relayout();
    }
    void on_chkSwitch_Contour3DAutoTab_toggled(bool checked)
    {
        // If the current operation is not a 3D contour, the cast gives null and the helper returns
        // false, so nothing is reported.
        if (writeAutoTab(dynamic_cast<Contour3DPath*>(operation()), checked))
            reportChange();
    }
    void on_contour3DPonsition_currentIndexChanged(int index)
    {
        if (writePosition(dynamic_cast<Contour3DPath*>(operation()), index))
            reportChange();
    }

    QCheckBox* pocket = nullptr;
    QCheckBox* autoTab = nullptr;
    QWidget* positionRow = nullptr;
    CusComboBox* position = nullptr;
};

} // namespace

// The panel classes are local to this source, so callers create them through these two functions
// and handle them as CardQuickPanel.
CardQuickPanel* makeContour2DPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent)
{
    return new Contour2DPanel(hooks, parent);
}

CardQuickPanel* makeContour3DPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent)
{
    return new Contour3DPanel(hooks, parent);
}
