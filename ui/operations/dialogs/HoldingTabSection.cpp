/*
 * Runs the holding-tab part of a contour form: which rows are visible, what the add button does,
 * and how the tab record and tab meshes follow the choices. The radio buttons choose none,
 * automatic or custom tabs, and that choice sets the mode, which in turn decides the button's
 * caption and action. Loading and storing copy the record between widgets and operation, while
 * generating, placing and clearing go through the scene facade. The operation is asked for afresh
 * each time and may be null. Adding must be left before the mode is set to anything else, or the
 * view would go on placing tabs.
 */
#include "ui/operations/dialogs/HoldingTabSection.h"

#include "ui/operations/panels/PanelFrame.h"

#include "model/Contour2DBasePath.h"
#include "model/Contour3DPath.h"
#include "model/Paths.h"
#include "widgets/CusComboBox.h"
#include "widgets/LockerButton.h"
#include "widgets/UnitDoubleSpinBox.h"
#include "workspace/Interaction.h"

#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The tab record and tab list of the operations that carry tabs: the 2D
// contour and tangential cut share a base, the 3D contour has its own.
template <class Apply> bool withTabs(Paths& operation, Apply&& apply)
{
    // `apply` is compiled once for each of the two types, which is why callers pass a lambda
    // taking `auto&`. It runs at most once, and false means that the operation carries no tabs.
    if (auto* flat = dynamic_cast<Contour2DBasePath*>(&operation)) {
        apply(*flat);
        return true;
    }
    if (auto* solid = dynamic_cast<Contour3DPath*>(&operation)) {
        apply(*solid);
        return true;
    }
    return false;
}

QList<support> supportsOf(Paths& operation)
{
    // Stays empty for an operation without tabs, so callers need no check of their own.
    QList<support> supports;
    withTabs(operation, [&](auto& p) { supports = p.getSupportList(); });
    return supports;
}

void setSupportsOf(Paths& operation, const QList<support>& supports)
{
    withTabs(operation, [&](auto& p) { p.setSupportList(supports); });
}

// The operation's tab meshes out of the scene, their ids and records gone.
void clearTabs(Interaction& facade, Paths& operation)
{
    // The facade is given nothing but the operation, so this comes first, while the mesh ids and
    // the tab list are still in it.
    facade.clearSupportFromMeshes(&operation);
    withTabs(operation, [](auto& p) {
        p.setSupportMeshesuuid({});
        p.setSupportList({});
    });
}

float valueOf(const UnitDoubleSpinBox* field)
{
    return static_cast<float>(field->getValue());
}

const char* const addTabCursorImage = ":/images/hs_cursor_zengjia.png";

} // namespace

HoldingTabSection::HoldingTabSection(const Widgets& widgets, const char* context,
                                     Operation operation, Interaction& facade, QObject* parent)
    : QObject(parent), w(widgets), context(context), operation(std::move(operation)), facade(facade)
{
    for (UnitDoubleSpinBox* field : {w.width, w.height, w.distance})
        field->setDecimals(3);
    // Whole numbers only: store() reads this field with toInt(), which turns a text such as "4.5"
    // into 0.
    w.count->setDecimals(0);
    w.count->setCustomUnit(QString());
    // Starts expanded.
    w.fold->setFlat(true);
    // The same value as setFlat(): true goes with the expanded state, in spite of the name.
    w.fold->setIsFold(true);
    // Automatic tabs are always laid out by number.
    w.layout->setCurrentIndex(1);
    w.layout->setEnabled(false);

    // Connected after the starting values are set, so setting them runs no slot. released() comes
    // from the user's press and not from setChecked(), so code that checks a button must call the
    // matching slot itself.
    connect(w.none, &QRadioButton::released, this, &HoldingTabSection::noTabChosen);
    connect(w.automatic, &QRadioButton::released, this, &HoldingTabSection::automaticChosen);
    connect(w.custom, &QRadioButton::released, this, &HoldingTabSection::customChosen);
    connect(w.fold, &QPushButton::released, this, &HoldingTabSection::toggleFold);
    connect(w.layout, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HoldingTabSection::updateLayoutRows);
    connect(w.shape, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HoldingTabSection::rebuildPlacedTabs);
    connect(w.width, &UnitDoubleSpinBox::textChanged, this, &HoldingTabSection::sizeChanged);
    connect(w.height, &UnitDoubleSpinBox::textChanged, this, &HoldingTabSection::sizeChanged);
    connect(w.add, &QPushButton::clicked, this, &HoldingTabSection::addPressed);
    connect(w.clear, &QPushButton::clicked, this, &HoldingTabSection::clearPressed);
}

HoldingTabSection::~HoldingTabSection()
{
    // A dialog deleted while adding (the page replaces it by another kind's)
    // must not leave the view placing tabs for it; the guard then gives the
    // cursor back.
    if (m_mode == Mode::Adding)
        facade.exitAddSupportMode();
}

QString HoldingTabSection::translated(const char* text) const
{
    return QCoreApplication::translate(context, text);
}

void HoldingTabSection::setMode(Mode mode)
{
    m_mode = mode;
    // None and PlacingIdle share a caption, but a press does nothing in None and starts placing in
    // PlacingIdle.
    switch (mode) {
    case Mode::Automatic:
        w.add->setText(translated("Generate"));
        break;
    case Mode::Adding:
        w.add->setText(translated("Exit Add"));
        break;
    case Mode::None:
    case Mode::PlacingIdle:
        w.add->setText(translated("Add"));
        break;
    }
}

void HoldingTabSection::reset(bool refuseNegatives)
{
    // Must come before setMode(Mode::None) below: once the mode is overwritten, leaveAdding() no
    // longer sees that placing is running, and the view and the cursor would stay in it.
    leaveAdding();
    w.none->setChecked(true);
    w.shape->setCurrentIndex(0);
    w.distance->setText(QStringLiteral("30"));
    w.width->setText(QStringLiteral("5"));
    w.height->setText(QStringLiteral("1"));
    if (refuseNegatives) {
        for (UnitDoubleSpinBox* field : {w.width, w.height, w.count})
            field->setAllowNegative(false);
    }
    for (QWidget* hidden :
         {static_cast<QWidget*>(w.layoutLabel), static_cast<QWidget*>(w.shapeLabel),
          static_cast<QWidget*>(w.widthLabel), static_cast<QWidget*>(w.heightLabel),
          static_cast<QWidget*>(w.shape), static_cast<QWidget*>(w.distance),
          static_cast<QWidget*>(w.width), static_cast<QWidget*>(w.height),
          static_cast<QWidget*>(w.layout), static_cast<QWidget*>(w.add),
          static_cast<QWidget*>(w.clear)})
        hidden->hide();
    setMode(Mode::None);
    showSummary();
    updateLayoutRows();
}

void HoldingTabSection::load(Paths& op)
{
    // Another operation ends any placing for the one before.
    leaveAdding();
    Tab tab;
    // An operation without a tab record leaves the widgets untouched; only a running placing has
    // been ended.
    if (!withTabs(op, [&](auto& p) { tab = p.getTab(); }))
        return;
    // Start from hidden rows; the branch for the stored kind shows what it needs again.
    for (QWidget* hidden :
         {static_cast<QWidget*>(w.layoutLabel), static_cast<QWidget*>(w.shapeLabel),
          static_cast<QWidget*>(w.widthLabel), static_cast<QWidget*>(w.heightLabel),
          static_cast<QWidget*>(w.add), static_cast<QWidget*>(w.clear),
          static_cast<QWidget*>(w.shape), static_cast<QWidget*>(w.distance),
          static_cast<QWidget*>(w.width), static_cast<QWidget*>(w.height)})
        hidden->hide();
    const int shape = tab.getTabsShape();
    switch (tab.getSupportTabs()) {
    case 0:
        w.none->setChecked(true);
        // Called by hand, as setChecked() emits no released().
        noTabChosen();
        break;
    case 1:
        w.automatic->setChecked(true);
        w.layoutLabel->show();
        w.distance->setText(QString::number(tab.getTabsDistance(), 'g', 6));
        w.width->setText(QString::number(tab.getTabsWidth(), 'g', 6));
        w.height->setText(QString::number(tab.getTabsHeight(), 'g', 6));
        w.count->setText(QString::number(tab.tabsAutoNums));
        // An index outside the two known shapes leaves the box as it was.
        if (shape == 0 || shape == 1)
            w.shape->setCurrentIndex(shape);
        // The stored layout is followed only when loadsLayout is set; otherwise the box stays as
        // it is, by number from the constructor on.
        if (const int layout = tab.getTabsLayout(); loadsLayout && (layout == 0 || layout == 1))
            w.layout->setCurrentIndex(layout);
        automaticChosen();
        // Only the operation in the scene gets default tabs, and only when its list is empty, so
        // tabs that were already generated survive a reload. The 3D contour gets none here.
        if (operation() == &op && supportsOf(op).isEmpty()) {
            if (auto* flat = dynamic_cast<Contour2DBasePath*>(&op))
                facade.ensureContour2DDefaultSupports(flat);
        }
        break;
    case 2:
        w.custom->setChecked(true);
        w.shape->setCurrentIndex(shape);
        // Custom sizes always show three decimals, so 5 reads "5.000", while the automatic
        // branch's 'g' format gives "5".
        w.width->setText(QString::number(tab.getTabsWidth(), 'f', 3));
        w.height->setText(QString::number(tab.getTabsHeight(), 'f', 3));
        for (QWidget* shown :
             {static_cast<QWidget*>(w.shapeLabel), static_cast<QWidget*>(w.shape),
              static_cast<QWidget*>(w.widthLabel), static_cast<QWidget*>(w.width),
              static_cast<QWidget*>(w.heightLabel), static_cast<QWidget*>(w.height),
              static_cast<QWidget*>(w.add), static_cast<QWidget*>(w.clear)})
            shown->show();
        customChosen();
        break;
    default:
        break;
    }
    // Last, so that a folded section sums up the values just loaded.
    showSummary();
    updateLayoutRows();
}

void HoldingTabSection::store(Paths& op)
{
    // The record is built anew and replaces the operation's whole record at the end; nothing is
    // merged from the old one.
    Tab tab;
    tab.setTabsShape(TabsShape(0));
    if (w.none->isChecked()) {
        tab.setSupportTabs(SupportTabs(0));
        // The defaults own no meshes: only their list is emptied.
        if (operation() == &op)
            clearTabs(facade, op);
        else
            setSupportsOf(op, {});
    } else if (w.automatic->isChecked()) {
        // Automatic and custom leave the tab list alone: it was already written when the tabs were
        // generated, placed or resized.
        tab.setSupportTabs(SupportTabs(1));
    } else if (w.custom->isChecked()) {
        tab.setSupportTabs(SupportTabs(2));
    }
    const int shape = w.shape->currentIndex();
    // With no entry chosen the index is -1, and the shape stays at the 0 set above.
    if (shape == 0 || shape == 1)
        tab.setTabsShape(TabsShape(shape));
    const int layout = w.layout->currentIndex();
    if (layout == 0 || layout == 1)
        tab.setTabelsLayout(TabLayout(layout));
    // Text that doesn't parse as a number is stored as 0.
    tab.setTabsDistance(w.distance->text().toDouble());
    tab.setTabsWidth(w.width->text().toDouble());
    tab.setTabsHeight(w.height->text().toDouble());
    tab.tabsAutoNums = w.count->text().toInt();
    withTabs(op, [&](auto& p) { p.setTab(tab); });
}

void HoldingTabSection::noTabChosen()
{
    // Before setMode(), which would otherwise hide from leaveAdding() that placing is running.
    leaveAdding();
    for (QWidget* hidden :
         {static_cast<QWidget*>(w.shape), static_cast<QWidget*>(w.distance),
          static_cast<QWidget*>(w.width), static_cast<QWidget*>(w.height),
          static_cast<QWidget*>(w.layoutLabel), static_cast<QWidget*>(w.shapeLabel),
          static_cast<QWidget*>(w.widthLabel), static_cast<QWidget*>(w.heightLabel),
          static_cast<QWidget*>(w.layout), static_cast<QWidget*>(w.add),
          static_cast<QWidget*>(w.clear)})
        hidden->hide();
    setMode(Mode::None);
    updateLayoutRows();
}

void HoldingTabSection::automaticChosen()
{
    leaveAdding();
    for (QWidget* shown : {static_cast<QWidget*>(w.shape), static_cast<QWidget*>(w.distance),
                           static_cast<QWidget*>(w.width), static_cast<QWidget*>(w.height),
                           static_cast<QWidget*>(w.layoutLabel),
                           static_cast<QWidget*>(w.shapeLabel), static_cast<QWidget*>(w.widthLabel),
                           static_cast<QWidget*>(w.heightLabel), static_cast<QWidget*>(w.add),
                           static_cast<QWidget*>(w.clear), static_cast<QWidget*>(w.layout)})
        shown->show();
    w.distance->setEnabled(true);
    setMode(Mode::Automatic);
    updateLayoutRows();
}

void HoldingTabSection::customChosen()
{
    for (QWidget* shown :
         {static_cast<QWidget*>(w.shape), static_cast<QWidget*>(w.width),
          static_cast<QWidget*>(w.height), static_cast<QWidget*>(w.shapeLabel),
          static_cast<QWidget*>(w.widthLabel), static_cast<QWidget*>(w.heightLabel),
          static_cast<QWidget*>(w.add), static_cast<QWidget*>(w.clear)})
        shown->show();
    w.distance->setEnabled(false);
    w.layout->hide();
    w.layoutLabel->hide();
    // A running placing keeps its mode, so the button still reads "Exit Add".
    if (m_mode != Mode::Adding)
        setMode(Mode::PlacingIdle);
    updateLayoutRows();
}

void HoldingTabSection::updateLayoutRows()
{
    const bool automatic = w.automatic->isChecked();
    // At most one pair of rows is visible. Automatic with index 1 shows the count and hides the
    // distance; with none or custom both pairs are hidden, whatever the layout box holds.
    const bool byDistance = automatic && w.layout->currentIndex() == 0;
    const bool byNumber = automatic && w.layout->currentIndex() == 1;
    w.distanceLabel->setVisible(byDistance);
    w.distance->setVisible(byDistance);
    w.countLabel->setVisible(byNumber);
    w.count->setVisible(byNumber);
    // The dialog's scroll contents keep the height last fitted to them: rows
    // shown here would otherwise squeeze the fixed-height panels above.
    refitScrollAreaContentsHeight(w.body);
}

void HoldingTabSection::setSectionShown(bool shown)
{
    // Only visibility changes. The widgets keep their values, so store() still writes the settings
    // of a hidden section.
    w.fold->setVisible(shown);
    w.body->setVisible(shown && expanded());
    w.summary->setVisible(shown && !expanded());
}

bool HoldingTabSection::expanded() const
{
    // The button's flat look is the only record of the fold state, so setFlat() must be called
    // only to fold or unfold.
    return w.fold->isFlat();
}

void HoldingTabSection::toggleFold()
{
    // Read before the button changes, as expanded() looks at that same button.
    const bool fold = expanded();
    w.body->setVisible(!fold);
    w.fold->setFlat(!fold);
    w.fold->setIsFold(!fold);
    showSummary();
    refitScrollAreaContentsHeight(w.body);
}

void HoldingTabSection::showSummary()
{
    if (expanded()) {
        w.summary->hide();
        return;
    }
    // The text is made only when folded. Edits in the expanded section need no update, because
    // folding comes through here.
    w.summary->setText(summaryText());
    w.summary->show();
}

QString HoldingTabSection::summaryText() const
{
    // The height field is labelled as thickness. Automatic by number with count 4, width 5 and
    // height 1 gives the shape, then " | Tab Counts:4 | Tab Width:5 | Tab Thickness:1".
    const QString sizes = translated(" | Tab Width:") + w.width->text() +
                          translated(" | Tab Thickness:") + w.height->text();
    if (w.none->isChecked())
        return translated("No Tabs");
    if (w.automatic->isChecked()) {
        const QString spread = w.layout->currentIndex() == 0
                                   ? translated(" | Tab Distance:") + w.distance->text()
                                   : translated(" | Tab Counts:") + w.count->text();
        return translated("Mode:Auto | Tab Shape:") + w.shape->currentText() + spread + sizes;
    }
    if (w.custom->isChecked())
        return translated("Mode:Custom | Tab Shape:") + w.shape->currentText() + sizes;
    return QString();
}

void HoldingTabSection::addPressed()
{
    Paths* op = operation();
    if (!op)
        return;
    const int shape = w.shape->currentIndex();
    const int layout = w.layout->currentIndex();
    // One button, four meanings: ignored without tabs, generate for automatic ones, start placing
    // for custom ones, and end the placing when pressed again.
    switch (m_mode) {
    case Mode::None:
        return;
    case Mode::Automatic: {
        // One set of tabs: the earlier ones and their meshes go first.
        clearTabs(facade, *op);
        QList<support> supports;
        // A dialog may supply its own contours through automaticContours; without it, the
        // operation's selected meshes carry the tabs.
        const std::vector<Mesh*> contours =
            automaticContours ? automaticContours(*op)
                              : facade.getMeshesByIds(op->getSelectedMeshesUuid());
        facade.addSupportToMeshesAuto(1, contours, shape, layout, valueOf(w.distance),
                                      valueOf(w.count), valueOf(w.width), valueOf(w.height),
                                      supports);
        setSupportsOf(*op, supports);
        w.add->setEnabled(true);
        return;
    }
    case Mode::PlacingIdle:
        // Placing works on the operation's own meshes, so the scene's selection is replaced by
        // them unless keepsSelection is set.
        if (!keepsSelection) {
            facade.unSelectedMeshes();
            facade.selectedMeshes(op->getSelectedMeshesUuid());
        }
        facade.addSupportToMeshes(2, shape, layout, valueOf(w.distance), valueOf(w.width),
                                  valueOf(w.height), op);
        w.add->setEnabled(true);
        setMode(Mode::Adding);
        // The hot spot is at pixel (1, 1), near the image's top left corner. The guard keeps the
        // cursor until exitAdding() or its own destruction.
        cursor.hold(QCursor(QPixmap(QString::fromLatin1(addTabCursorImage)), 1, 1));
        // The tab kind can't be switched by hand while placing; exitAdding() unlocks the buttons.
        setModesEnabled(false);
        return;
    case Mode::Adding:
        exitAdding();
        return;
    }
}

void HoldingTabSection::clearPressed()
{
    w.add->setEnabled(true);
    // A running add-tab mode stays on: later clicks fill the emptied list.
    if (Paths* op = operation())
        clearTabs(facade, *op);
}

void HoldingTabSection::sizeChanged(const QString& text)
{
    // An emptied field changes nothing.
    if (!text.isEmpty())
        rebuildPlacedTabs();
}

void HoldingTabSection::rebuildPlacedTabs()
{
    // Hand-placed tabs follow their sizes at once, automatic ones only at
    // the next "Generate"; only while the section is on screen.
    if (!w.custom->isChecked() || !w.custom->isVisible())
        return;
    Paths* op = operation();
    if (!op)
        return;
    const int shape = w.shape->currentIndex();
    QList<support> supports = supportsOf(*op);
    // The facade works on a copy of the list, which must be stored back for the operation to keep
    // the resized tabs.
    facade.ResetSupportFuncs(shape, valueOf(w.width), valueOf(w.height), supports);
    setSupportsOf(*op, supports);
    // The running placing was started with the earlier sizes, so it is cleared and started again
    // with the new ones. The mode, cursor and locked buttons stay as they are.
    if (m_mode == Mode::Adding) {
        facade.ClearSupportFuncs();
        facade.addSupportToMeshes(2, shape, w.layout->currentIndex(), valueOf(w.distance),
                                  valueOf(w.width), valueOf(w.height), op);
    }
}

void HoldingTabSection::leaveAdding()
{
    // Does nothing outside the Adding mode, so callers may use it unconditionally.
    if (m_mode == Mode::Adding)
        exitAdding();
}

void HoldingTabSection::exitAdding()
{
    facade.exitAddSupportMode();
    cursor.release();
    // Always falls back to PlacingIdle; a caller that wants another mode sets it afterwards.
    setMode(Mode::PlacingIdle);
    w.add->setEnabled(true);
    setModesEnabled(true);
}

void HoldingTabSection::setModesEnabled(bool enabled)
{
    for (QRadioButton* button : {w.none, w.automatic, w.custom})
        button->setEnabled(enabled);
}

void HoldingTabSection::showTabs(bool show)
{
    // Only the visibility of the meshes changes; the operation keeps its tab list.
    if (Paths* op = operation())
        facade.showOrhideSupportMeshes(supportsOf(*op), show);
}

void HoldingTabSection::retranslate(const QString& summaryBefore)
{
    // Sets the same mode again just for its caption in the new language, since the button's text
    // depends on the mode.
    setMode(m_mode);
    w.summary->setText(summaryBefore);
}
