/*
 * Builds the wizard's whole widget tree in code and stores the widgets that other code needs in
 * the form's fields. Small helpers create, name and translate single widgets; one builder per page
 * arranges them and returns a page without a parent. setupUi then has scrollingPage wrap each of
 * these in a scroll area inside the stack, which gives it an owner. The builders only create and
 * lay out: no signals are connected here, and several combo boxes and labels are left empty.
 * Object names are part of the contract, since style sheets and lookups by name depend on them.
 */
#include "ui/jobsetup/MachiningTaskManagerForm.h"

#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Both heights are minimums, so a larger font or a style sheet can still make a control taller.
constexpr int kButtonHeight = 32;
constexpr int kFieldHeight = 28;

// The form is not a QObject and has no tr of its own, so setupUi uses this function as well. The
// context string selects the translation entries: change it and the lookups miss, leaving the
// source text on screen.
QString tr(const char* text)
{
    return QCoreApplication::translate("MachiningTaskManager", text);
}

// Hands back the pointer with its own type, so a widget can be created, named and assigned in one
// expression. Names are read as Latin-1, so keep them to plain ASCII.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton* button(QWidget* parent, const char* name, const char* text)
{
    auto* b = named(new QPushButton(tr(text), parent), name);
    b->setMinimumHeight(kButtonHeight);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const char* text)
{
    return named(new QLabel(tr(text), parent), name);
}

// A wrapped label grows taller as it gets narrower, so a page's height depends on its width and on
// the language. This is one reason the pages scroll.
QLabel* note(QWidget* parent, const char* name, const char* text)
{
    QLabel* l = label(parent, name, text);
    l->setWordWrap(true);
    return l;
}

QCheckBox* switchBox(QWidget* parent, const char* name, const char* text)
{
    return named(new QCheckBox(tr(text), parent), name);
}

// Offsets may point either way from their reference, hence the negative values. The range is
// symmetric, -10000 to 10000, with three decimals, and the unit is set to millimetres before the
// range is given.
UnitDoubleSpinBox* lengthField(QWidget* parent, const char* name)
{
    auto* field = named(new UnitDoubleSpinBox(parent), name);
    field->setUnit(UnitDoubleSpinBox::Millimeter);
    field->setAllowNegative(true);
    field->setDecimals(3);
    field->setRange(-10000, 10000);
    field->setMinimumHeight(kFieldHeight);
    return field;
}

// A caption and a field side by side.
QHBoxLayout* row(QLabel* caption, QWidget* field)
{
    // Combo boxes come through here too and would otherwise keep their own height, so rows with
    // different kinds of field line up.
    field->setMinimumHeight(kFieldHeight);
    // The layout starts without a parent. The caller must add it to another layout, which then
    // takes it over along with the placing of both widgets.
    auto* r = new QHBoxLayout;
    r->addWidget(caption);
    // The stretch gives all spare width to the field, while the caption keeps its natural size.
    r->addWidget(field, 1);
    return r;
}

// The stacked page around a page's rows: the panel holds the wizard at a
// fixed height, so rows taller than that scroll rather than being squeezed
// (a note cut off after its first line, fields drawn over each other).
QWidget* scrollingPage(QWidget* rows, QWidget* stack)
{
    // The outer page takes over the name and the inner widget is renamed, so a lookup or style
    // rule for the name finds the page in the stack. For example, page_run ends up holding
    // page_run_scroll, which holds page_run_rows. The name must be read before the rename.
    const QString name = rows->objectName();
    rows->setObjectName(name + QStringLiteral("_rows"));
    // Made in the stack it goes to: a page moved there once built would be
    // polished by the style sheet a second time.
    auto* page = new QWidget(stack);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea(page);
    area->setObjectName(name + QStringLiteral("_scroll"));
    area->setFrameShape(QFrame::NoFrame);
    // The rows are resized to the width of the viewport, so only vertical scrolling is offered.
    // Content whose minimum width is larger than the panel would be cut off at the side.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    // The scroll area becomes the owner of the rows, which had no parent until now. Their layout
    // must already be in place at this point, as it is when a builder has returned.
    area->setWidget(rows);
    // The wizard's own background shows through.
    area->viewport()->setAutoFillBackground(false);
    // This has to follow setWidget, which switches the automatic background fill on for the widget
    // it is given.
    rows->setAutoFillBackground(false);
    layout->addWidget(area);
    return page;
}

// Builds the three-axis and the four-axis choices one above the other and hides neither. Which of
// them applies is not decided here.
QWidget* buildMountPage(MachiningTaskManagerForm& f)
{
    auto* page = named(new QWidget, "page_mountPos");
    auto* v = new QVBoxLayout(page);
    f.widget_3axis = named(new QWidget(page), "widget_3axis");
    auto* three = new QVBoxLayout(f.widget_3axis);
    // Radio buttons with the same parent exclude each other. These three share widget_3axis and so
    // form one group, separate from the jaw buttons below; moving one to another parent would
    // break that. None is checked at the start.
    f.rbMountAnchor1 = named(new QRadioButton(tr("Anchor1"), f.widget_3axis), "rbMountAnchor1");
    f.rbMountAnchor2 = named(new QRadioButton(tr("Anchor2"), f.widget_3axis), "rbMountAnchor2");
    f.rbMountCustom = named(new QRadioButton(tr("Custom"), f.widget_3axis), "rbMountCustom");
    three->addWidget(f.rbMountAnchor1);
    three->addWidget(f.rbMountAnchor2);
    three->addWidget(f.rbMountCustom);
    v->addWidget(f.widget_3axis);

    f.widget_4axis = named(new QWidget(page), "widget_4axis");
    auto* four = new QVBoxLayout(f.widget_4axis);
    // The jaw pair has widget_4axis as its parent and so forms its own group: choosing a jaw
    // leaves the anchor choice untouched.
    f.rbJawStandard =
        named(new QRadioButton(tr("Standard Jaw Setup"), f.widget_4axis), "rbJawStandard");
    f.rbJawReverse =
        named(new QRadioButton(tr("Reverse Jaw Setup"), f.widget_4axis), "rbJawReverse");
    four->addWidget(f.rbJawStandard);
    four->addWidget(f.rbJawReverse);
    f.wgtChild_4axisSetup = named(new QWidget(f.widget_4axis), "wgtChild_4axisSetup");
    f.wgtStandardSetup = named(new QWidget(f.wgtChild_4axisSetup), "wgtStandardSetup");
    f.dStockDepth = named(new QDoubleSpinBox(f.wgtStandardSetup), "dStockDepth");
    // The standard jaws seat the stock at most 13.5 mm deep.
    f.dStockDepth->setDecimals(3);
    // The decimals are set first because the box rounds its limits and its value to the number of
    // decimals in force.
    f.dStockDepth->setRange(0, 13.5);
    // The box would otherwise start at 0. It starts at the full depth instead, and as this is also
    // the upper limit, the user can only lower it.
    f.dStockDepth->setValue(13.5);
    f.dStockDepth->setSuffix(QStringLiteral(" mm"));
    // The inner container has a layout of its own around wgtStandardSetup, so another setup can be
    // placed beside it without touching the jaw buttons.
    auto* setup = new QVBoxLayout(f.wgtChild_4axisSetup);
    setup->setContentsMargins(12, 12, 12, 12);
    setup->setSpacing(8);
    auto* standard = new QVBoxLayout(f.wgtStandardSetup);
    standard->setContentsMargins(0, 0, 0, 0);
    standard->setSpacing(8);
    auto* depth = new QHBoxLayout;
    depth->setContentsMargins(0, 0, 0, 0);
    depth->setSpacing(10);
    f.label_standard = label(f.wgtStandardSetup, "label_standard", "Stock Insertion Depth:");
    depth->addWidget(f.label_standard);
    depth->addWidget(f.dStockDepth);
    // The stretch keeps the caption and the field together on the left instead of spreading them
    // over the row.
    depth->addStretch();
    standard->addLayout(depth);
    f.lbl_standardJawDiagram = named(new QLabel(f.wgtStandardSetup), "lbl_standardJawDiagram");
    standard->addWidget(f.lbl_standardJawDiagram);
    setup->addWidget(f.wgtStandardSetup);
    four->setContentsMargins(0, 0, 0, 0);
    four->setSpacing(8);
    four->addWidget(f.wgtChild_4axisSetup);
    v->addWidget(f.widget_4axis);

    // Created with no text but with wrapping already on, so a text set later breaks into lines.
    f.lblNote_mountInfo = note(page, "lblNote_mountInfo", "");
    v->addWidget(f.lblNote_mountInfo);
    // The stretch at the end takes up the spare height, so the rows stay at the top at their
    // natural size. The other page builders end in the same way.
    v->addStretch();
    return page;
}

// The offsets, their reference and the two action buttons share wgtChild_origin, while the margin
// scan has a container of its own. Either block can thus be shown or enabled as a whole.
QWidget* buildOriginPage(MachiningTaskManagerForm& f)
{
    auto* page = named(new QWidget, "page_setWorkOrigin");
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(8, 4, 8, 4);
    v->setSpacing(6);
    f.lbltitle_setOrigin = label(page, "lbltitle_setOrigin", "Set Origin");
    v->addWidget(f.lbltitle_setOrigin);

    f.wgtChild_origin = named(new QWidget(page), "wgtChild_origin");
    auto* origin = new QVBoxLayout(f.wgtChild_origin);
    origin->setContentsMargins(0, 0, 0, 0);
    origin->setSpacing(4);
    f.label_OriginRelative = label(f.wgtChild_origin, "label_OriginRelative", "Relative to:");
    // No entries are added here, so the box has no current item until it is filled.
    f.comboBox_origin = named(new QComboBox(f.wgtChild_origin), "comboBox_origin");
    origin->addLayout(row(f.label_OriginRelative, f.comboBox_origin));
    f.dWorkOriginXOffset = lengthField(f.wgtChild_origin, "dWorkOriginXOffset");
    // The caption of X is not kept in the form, unlike that of Y, so other code can reach it only
    // by its object name.
    origin->addLayout(
        row(label(f.wgtChild_origin, "label_OriginOffsetX", "X Offset:"), f.dWorkOriginXOffset));
    f.label_OriginOffsetY = label(f.wgtChild_origin, "label_OriginOffsetY", "Y Offset:");
    f.dWorkOriginYOffset = lengthField(f.wgtChild_origin, "dWorkOriginYOffset");
    origin->addLayout(row(f.label_OriginOffsetY, f.dWorkOriginYOffset));
    f.btnTxt_AutoSetOffset = button(f.wgtChild_origin, "btnTxt_AutoSetOffset", "Same As CAM");
    origin->addWidget(f.btnTxt_AutoSetOffset);
    f.hline_separator = named(new QFrame(f.wgtChild_origin), "hline_separator");
    f.hline_separator->setFrameShape(QFrame::HLine);
    origin->addWidget(f.hline_separator);
    auto* actions = new QHBoxLayout;
    f.btn3DProbe = button(f.wgtChild_origin, "btn3DProbe", "Set Origin with 3D Probe");
    f.btnTxt_setOrigin = button(f.wgtChild_origin, "btnTxt_setOrigin", "Apply Settings");
    actions->addWidget(f.btn3DProbe);
    actions->addWidget(f.btnTxt_setOrigin);
    origin->addLayout(actions);
    v->addWidget(f.wgtChild_origin);

    f.wgtChild_margin = named(new QWidget(page), "wgtChild_margin");
    auto* margin = new QHBoxLayout(f.wgtChild_margin);
    margin->setContentsMargins(0, 0, 0, 0);
    f.chkSwitch_scanMargin = switchBox(f.wgtChild_margin, "chkSwitch_scanMargin",
                                       "Auto-Scan Machining Area (Before Machining)");
    f.btnTxt_ScanMargin = button(f.wgtChild_margin, "btnTxt_ScanMargin", "Scan Now");
    // The stretch on the switch pushes the button to the right edge, however long the translated
    // caption is.
    margin->addWidget(f.chkSwitch_scanMargin, 1);
    margin->addWidget(f.btnTxt_ScanMargin);
    v->addWidget(f.wgtChild_margin);

    f.lblNote_setOriginInfo =
        note(page, "lblNote_setOriginInfo",
             "Set the work origin when starting a new job, changing the workpiece, or "
             "re-fixturing to align the toolpath correctly.");
    f.lblWarn_Origin = note(
        page, "lblWarn_Origin",
        "Confirming will immediately overwrite the current work origin. In 4-axis mode, the "
        "Y-axis offset will automatically reset to 0. Before continuing, ensure sufficient "
        "clearance between the tool, stock, and chuck jaws throughout all movement and rotation "
        "to prevent collisions.");
    // The notes appear in the order in which they are added to the layout, not in the order in
    // which they were created.
    v->addWidget(f.lblNote_setOriginInfo);
    v->addWidget(f.lblWarn_Origin);
    v->addStretch();
    return page;
}

// Leveling and Z probing are two independent blocks, each with a head row that pairs a switch for
// the automatic run with a button to do it at once. The settings follow below the head row.
QWidget* buildProbePage(MachiningTaskManagerForm& f)
{
    auto* page = named(new QWidget, "page_autoLevel");
    auto* v = new QVBoxLayout(page);
    f.lbltitle_probe = label(page, "lbltitle_probe", "Auto Probe");
    v->addWidget(f.lbltitle_probe);

    f.widget_autoLevelConfig = named(new QWidget(page), "widget_autoLevelConfig");
    auto* level = new QVBoxLayout(f.widget_autoLevelConfig);
    auto* levelHead = new QHBoxLayout;
    f.chkSwitch_autoLevel = switchBox(f.widget_autoLevelConfig, "chkSwitch_autoLevel",
                                      "Auto Workpiece Leveling (Before Machining)");
    f.btnTxt_AutoLevel = button(f.widget_autoLevelConfig, "btnTxt_AutoLevel", "Level Now");
    levelHead->addWidget(f.chkSwitch_autoLevel, 1);
    levelHead->addWidget(f.btnTxt_AutoLevel);
    level->addLayout(levelHead);
    // The three leveling boxes start without entries, unlike comboBox_probe, which gets its two
    // here.
    f.comboBox_ClearanceHeight =
        named(new QComboBox(f.widget_autoLevelConfig), "comboBox_ClearanceHeight");
    // The spelling Ponints is part of the object name and of the field name. Change it only
    // together with everything that refers to it.
    f.comboBox_Ponints_X = named(new QComboBox(f.widget_autoLevelConfig), "comboBox_Ponints_X");
    f.comboBox_Ponints_Y = named(new QComboBox(f.widget_autoLevelConfig), "comboBox_Ponints_Y");
    level->addLayout(row(new QLabel(tr("Clearance Height:"), f.widget_autoLevelConfig),
                         f.comboBox_ClearanceHeight));
    level->addLayout(
        row(new QLabel(tr("X Points:"), f.widget_autoLevelConfig), f.comboBox_Ponints_X));
    level->addLayout(
        row(new QLabel(tr("Y Points:"), f.widget_autoLevelConfig), f.comboBox_Ponints_Y));
    f.btnTxt_recSetLevel = button(f.widget_autoLevelConfig, "btnTxt_recSetLevel", "Recommended");
    level->addWidget(f.btnTxt_recSetLevel);
    f.lblNote_Level =
        note(f.widget_autoLevelConfig, "lblNote_Level",
             "Enable Auto Leveling for uneven surfaces or shallow cuts (<0.5 mm), especially for "
             "fine machining such as PCB and engraving bi-color sheet.");
    level->addWidget(f.lblNote_Level);
    v->addWidget(f.widget_autoLevelConfig);

    f.wgtChild_ZProbe = named(new QWidget(page), "wgtChild_ZProbe");
    auto* probe = new QVBoxLayout(f.wgtChild_ZProbe);
    auto* probeHead = new QHBoxLayout;
    f.chkSwitch_autoZProbe = switchBox(f.wgtChild_ZProbe, "chkSwitch_autoZProbe",
                                       "Auto Z-Height Probing (Before Machining)");
    f.btnTxt_ZProbe = button(f.wgtChild_ZProbe, "btnTxt_ZProbe", "Probe Now");
    probeHead->addWidget(f.chkSwitch_autoZProbe, 1);
    probeHead->addWidget(f.btnTxt_ZProbe);
    probe->addLayout(probeHead);
    // Holds the reference, the offsets and the button for recommended values, but not the switch,
    // so the settings can be hidden or disabled while the switch stays in reach.
    f.widget_ZProbe = named(new QWidget(f.wgtChild_ZProbe), "widget_ZProbe");
    auto* at = new QVBoxLayout(f.widget_ZProbe);
    f.comboBox_probe = named(new QComboBox(f.widget_ZProbe), "comboBox_probe");
    // The number is the item's data and differs from its index: index 0 carries 2 and index 1
    // carries 1. Read currentData, not currentIndex, to get it. The first item added becomes the
    // current one, so the box starts on Path Origin.
    f.comboBox_probe->addItem(tr("Path Origin"), 2);
    f.comboBox_probe->addItem(tr("Work Origin"), 1);
    at->addLayout(row(new QLabel(tr("Relative to:"), f.widget_ZProbe), f.comboBox_probe));
    f.dZProbeXOffset = lengthField(f.widget_ZProbe, "dZProbeXOffset");
    f.dZProbeYOffset = lengthField(f.widget_ZProbe, "dZProbeYOffset");
    at->addLayout(row(new QLabel(tr("X Offset:"), f.widget_ZProbe), f.dZProbeXOffset));
    at->addLayout(row(new QLabel(tr("Y Offset:"), f.widget_ZProbe), f.dZProbeYOffset));
    f.btnTxt_recSetZProbe = button(f.widget_ZProbe, "btnTxt_recSetZProbe", "Recommended");
    at->addWidget(f.btnTxt_recSetZProbe);
    probe->addWidget(f.widget_ZProbe);
    f.lblNote_Probe = note(f.wgtChild_ZProbe, "lblNote_Probe",
                           "Run Z Height Probe when starting a new job or re-fixturing a "
                           "workpiece to ensure accurate Z zero setting.");
    probe->addWidget(f.lblNote_Probe);
    v->addWidget(f.wgtChild_ZProbe);
    v->addStretch();
    return page;
}

// Returns the row's container and hands the switch back through toggle, which is written without a
// test and so must not be null. The description and the switch get object names; the caption gets
// none.
QWidget* assistRow(QWidget* page, const char* name, const char* caption, const char* secName,
                   const char* description, const char* switchName, QCheckBox** toggle)
{
    auto* container = named(new QWidget(page), name);
    auto* h = new QHBoxLayout(container);
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(tr(caption), container));
    texts->addWidget(note(container, secName, description));
    h->addLayout(texts, 1);
    *toggle = named(new QCheckBox(container), switchName);
    (*toggle)->setLayoutDirection(Qt::RightToLeft);
    // No stretch is given here, so the switch keeps its own width at the right while the texts
    // take the rest and wrap.
    h->addWidget(*toggle);
    return container;
}

// Each call fills two fields of the form, the container and its switch. With the container kept,
// an option can be hidden with its caption and description rather than just its switch.
QWidget* buildAssistPage(MachiningTaskManagerForm& f)
{
    auto* page = named(new QWidget, "page_onOffCofig");
    auto* v = new QVBoxLayout(page);
    f.container_vacuum = assistRow(page, "container_vacuum", "Auto Vacuum", "lblSec_1",
                                   "Automatically removes dust during machining.",
                                   "chkSwitch_AutoVacuum", &f.chkSwitch_AutoVacuum);
    f.container_extout = assistRow(page, "container_extout", "Auto ExtOut", "lblSec_2",
                                   "Automatically enable external devices.", "chkSwitch_AutoExtOut",
                                   &f.chkSwitch_AutoExtOut);
    f.container_blow = assistRow(page, "container_blow", "Auto Blow", "lblSec_3",
                                 "Clears chips from the cutting area.", "chkSwitch_AutoBlow",
                                 &f.chkSwitch_AutoBlow);
    f.container_bedclean = assistRow(page, "container_bedclean", "Auto Bed Clean", "lblSec_4",
                                     "Cleans the work bed after machining.",
                                     "chkSwitch_AutoBedClean", &f.chkSwitch_AutoBedClean);
    f.container_staticElecRemoval =
        assistRow(page, "container_staticElecRemoval", "Anti-Static ", "lblSec_5",
                  "Reduces static dust buildup on non-metal materials.",
                  "chkSwitch_AutoStaticElecRemoval", &f.chkSwitch_AutoStaticElecRemoval);
    f.container_delayRecord = assistRow(page, "container_delayRecord", "Auto Time-Lapse",
                                        "lblSec_6", "Automatically records the machining process.",
                                        "chkSwitch_AutoDelayRecord", &f.chkSwitch_AutoDelayRecord);
    f.container_MQL =
        assistRow(page, "container_MQL", "Auto MQL", "lblSec_7",
                  "Automatically supplies Minimum Quantity Lubrication oil mist during machining.",
                  "chkSwitch_AutoMQL", &f.chkSwitch_AutoMQL);
    // The order in this list is the order on the page. It must come after the calls above, since
    // it copies the pointers they return.
    for (QWidget* w :
         {f.container_vacuum, f.container_extout, f.container_blow, f.container_bedclean,
          f.container_staticElecRemoval, f.container_delayRecord, f.container_MQL})
        v->addWidget(w);
    v->addStretch();
    return page;
}

// Builds one line of the summary and hands the value label back through value, which must not be
// null. A null icon leaves the icon out, and a null captionName leaves the caption unnamed. The
// labels belong to parent, so the returned layout must end up inside that same widget.
QHBoxLayout* summaryRow(QWidget* parent, const char* icon, const char* caption,
                        const char* valueName, QLabel** value, const char* captionName = nullptr)
{
    auto* h = new QHBoxLayout;
    if (icon)
        h->addWidget(named(new QLabel(parent), icon));
    auto* captionLabel = new QLabel(tr(caption), parent);
    if (captionName)
        captionLabel->setObjectName(QLatin1String(captionName));
    h->addWidget(captionLabel);
    *value = named(new QLabel(parent), valueName);
    // The value takes the spare width, so a longer text has room to the right of its caption.
    h->addWidget(*value, 1);
    return h;
}

QWidget* buildRunPage(MachiningTaskManagerForm& f)
{
    auto* page = named(new QWidget, "page_run");
    auto* v = new QVBoxLayout(page);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(
        summaryRow(page, "lblIcon_origin", "Work Origin", "lblOriginInfo", &f.lblOriginInfo));
    left->addLayout(summaryRow(page, "lblIcon_margin", "Scan Margin", "lblScanMarginInfo",
                               &f.lblScanMarginInfo));
    left->addLayout(summaryRow(page, "lblIcon_level", "Auto Leveling", "lblLevelingInfo",
                               &f.lblLevelingInfo, "label_level"));
    left->addLayout(
        summaryRow(page, "lblIcon_zprobe", "Auto Z Probe", "lblZProbeInfo", &f.lblZProbeInfo));
    columns->addLayout(left, 1);
    auto* line = named(new QFrame(page), "vline_separator");
    line->setFrameShape(QFrame::VLine);
    columns->addWidget(line);
    auto* right = new QVBoxLayout;
    // Each entry holds the address of a field in the form, so the loop below fills the fields
    // directly: the first pass stores its new value label in f.lblVacuum. A further line needs
    // only an entry here and a field to point to.
    const struct
    {
        const char* container;
        const char* caption;
        const char* value;
        QLabel** label;
    } rows[] = {
        {"container_vacuum_2", "Auto Vacuum", "lblVacuum", &f.lblVacuum},
        {"container_extout_2", "Auto ExtOut", "lblExtout", &f.lblExtout},
        {"container_blow_2", "Auto Blow", "lblBlow", &f.lblBlow},
        {"container_bedclean_2", "Auto Bed Clean", "lblBedClean", &f.lblBedClean},
        {"container_staticElecRemoval_2", "Anti-Static", "lblAntiStatic", &f.lblAntiStatic},
        {"container_DelayRecord", "Auto Time-Lapse", "lblRecord", &f.lblRecord},
    };
    for (const auto& r : rows) {
        // The names differ from those on the assist page, as with container_vacuum and
        // container_vacuum_2, so a search by name through the wizard stays unambiguous. These
        // containers are not kept in the form.
        auto* container = named(new QWidget(page), r.container);
        // The container is the parent of the labels and the owner of the layout, so hiding it
        // takes the whole line away.
        container->setLayout(summaryRow(container, nullptr, r.caption, r.value, r.label));
        right->addWidget(container);
    }
    columns->addLayout(right, 1);
    v->addLayout(columns);
    f.lblNote_Run = note(page, "lblNote_Run",
                         "Confirm all settings before starting machining. You can stop the job "
                         "at any time, adjust parameters, and restart if needed.");
    v->addWidget(f.lblNote_Run);
    v->addStretch();
    return page;
}

// Fills the form's step buttons and places them from left to right in the order of the steps
// array, which matches the order of the pages in the stack.
void buildStepBar(MachiningTaskManagerForm& f, QWidget* wizard)
{
    f.widget_MachineStep = named(new QWidget(wizard), "widget_MachineStep");
    auto* h = new QHBoxLayout(f.widget_MachineStep);
    h->setContentsMargins(0, 0, 0, 0);
    f.btnTxt_StepSetStock = button(f.widget_MachineStep, "btnTxt_StepSetStock", "Set Stock");
    f.btnTxt_StepSetOrigin = button(f.widget_MachineStep, "btnTxt_StepSetOrigin", "Set Origin");
    f.btnTxt_StepAutoProbe = button(f.widget_MachineStep, "btnTxt_StepAutoProbe", "Auto Probe");
    f.btnTxt_StepAssist = button(f.widget_MachineStep, "btnTxt_StepAssist", "Assist Options");
    f.btnTxt_StepRun = button(f.widget_MachineStep, "btnTxt_StepRun", "Run");
    QPushButton* steps[] = {f.btnTxt_StepSetStock, f.btnTxt_StepSetOrigin, f.btnTxt_StepAutoProbe,
                            f.btnTxt_StepAssist, f.btnTxt_StepRun};
    // The limit must match the number of entries in steps. Change both together when a step is
    // added or removed.
    for (int i = 0; i < 5; ++i) {
        // An arrow goes in front of each button but the first, so five steps get four arrows,
        // named lblStepArrow1 to lblStepArrow4.
        if (i > 0) {
            auto* arrow = new QLabel(f.widget_MachineStep);
            arrow->setObjectName(QStringLiteral("lblStepArrow%1").arg(i));
            // The label has neither text nor picture here. The fixed size reserves its place in
            // the bar all the same.
            arrow->setFixedSize(12, 7);
            h->addWidget(arrow);
        }
        h->addWidget(steps[i]);
    }
}

} // namespace

// Call this once, on a widget that has no layout yet: Qt refuses a second layout on the same
// widget, and another run would replace the pointers held in the form. The widgets end up below
// wizard, which deletes them with itself.
void MachiningTaskManagerForm::setupUi(QWidget* wizard)
{
    wizard->setWindowTitle(tr("Form"));
    auto* v = new QVBoxLayout(wizard);
    v->setContentsMargins(8, 4, 8, 4);
    v->setSpacing(4);
    // This must run before the next line, which adds the widget it has just stored in the form.
    buildStepBar(*this, wizard);
    v->addWidget(widget_MachineStep);

    // The stack is made before the pages because scrollingPage creates each page as its child.
    stackedWidget = named(new QStackedWidget(wizard), "stackedWidget");
    // The field receives the outer page that scrollingPage returns, not the widget the builder
    // made. The outer page is the one to hand to setCurrentWidget.
    page_mountPos = scrollingPage(buildMountPage(*this), stackedWidget);
    page_setWorkOrigin = scrollingPage(buildOriginPage(*this), stackedWidget);
    page_autoLevel = scrollingPage(buildProbePage(*this), stackedWidget);
    page_onOffCofig = scrollingPage(buildAssistPage(*this), stackedWidget);
    page_run = scrollingPage(buildRunPage(*this), stackedWidget);
    // Being a child of the stack doesn't make a widget one of its pages; addWidget does. The order
    // gives the indices, from 0 for page_mountPos to 4 for page_run, and the first page added
    // becomes the current one.
    for (QWidget* page :
         {page_mountPos, page_setWorkOrigin, page_autoLevel, page_onOffCofig, page_run})
        stackedWidget->addWidget(page);
    // Only the stack has a stretch, so it takes the spare height while the step bar and the bottom
    // row keep theirs.
    v->addWidget(stackedWidget, 1);

    auto* bottom = new QHBoxLayout;
    // The button has no caption, so the tooltip is the only text that tells the user what it does.
    btnImgStop = named(new QPushButton(wizard), "btnImgStop");
    btnImgStop->setFixedSize(32, 32);
    btnImgStop->setToolTip(tr("Stop"));
    bottom->addWidget(btnImgStop);
    // The stretch separates the stop button at the left from the four others, which are grouped at
    // the right.
    bottom->addStretch();
    btnTxt_cancel = button(wizard, "btnTxt_cancel", "Cancel");
    btnTxt_back = button(wizard, "btnTxt_back", "< Back");
    btnMain_ConfirmOrExec = button(wizard, "btnMain_ConfirmOrExec", "Confirm");
    btnMain_nextOrRun = button(wizard, "btnMain_nextOrRun", "Next >");
    for (QPushButton* b : {btnTxt_cancel, btnTxt_back, btnMain_ConfirmOrExec, btnMain_nextOrRun})
        bottom->addWidget(b);
    v->addLayout(bottom);
}
