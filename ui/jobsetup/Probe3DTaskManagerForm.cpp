/*
 * Builds the probing wizard's widget tree in code and records its parts in the form struct. Pages
 * are created strictly in the order 0 to 4, each through probePageFrame, which adds the title row
 * and returns the layout that receives the page's body. Widgets get their parent at construction,
 * so Qt's parent tree deletes them and the struct keeps plain pointers. Captions, size policies,
 * stretch factors and signal connections come afterwards from Probe3DTaskManager, which addresses
 * layout items by index and derives names from object names, so both the order of insertion and
 * the names set here matter.
 */
#include "ui/jobsetup/Probe3DTaskManagerForm.h"

#include "widgets/CustomClickedLabels.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The form is a plain struct without a tr() of its own, so the translation context is spelled out.
// Text not found under that context comes back unchanged.
QString probeFormText(const char* text)
{
    return QCoreApplication::translate("Probe3DTaskManager", text);
}

// Returns the widget with its own type, so creation, naming and assignment to a form field fit in
// one expression.
template <typename W> W* probeNamed(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// On pages 1 and 2 the object name is also data: probeCardStem cuts off its first three characters
// to form the names of the card's image and caption. The card wgtFindBossCorner gets
// FindBossCorner_image and FindBossCorner_text, so renaming a card renames those too.
CustomClickedLabels* probeCard(QWidget* parent, const char* name)
{
    return probeNamed(new CustomClickedLabels(parent), name);
}

// A page: its container with the title row above the body. Returns the
// container's layout for the body.
QVBoxLayout* probePageFrame(Probe3DTaskManagerForm& f, int index, const char* titleName,
                            const char* titleText, QLabel** titleLabel)
{
    // The index is used three times: for the array slot, for the object names and, through the
    // order of the calls, for the position in the stack. Index 2 gives page_2, wgt2 and wgt2Title.
    QWidget* page = f.page[index] = new QWidget(f.stackedWidget);
    page->setObjectName(QStringLiteral("page_%1").arg(index));
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    QWidget* container = f.container[index] = new QWidget(page);
    container->setObjectName(QStringLiteral("wgt%1").arg(index));
    outer->addWidget(container);

    auto* layout = new QVBoxLayout(container);
    // The side margins of a page live here, on the container; the bottom is 0, and a body that
    // wants room below adds its own, as page 4 does with 20.
    layout->setContentsMargins(16, 10, 16, 0);
    layout->setSpacing(0);
    QWidget* title = f.title[index] = new QWidget(container);
    title->setObjectName(QStringLiteral("wgt%1Title").arg(index));
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    *titleLabel = probeNamed(new QLabel(probeFormText(titleText), title), titleName);
    (*titleLabel)->setFixedHeight(32);
    row->addWidget(*titleLabel);
    row->addStretch();
    // The title has to be the container's first item, because __configureAdaptiveLayouts gives
    // item 0 no stretch and shares the height among the items after it.
    layout->addWidget(title);
    // addWidget appends, so the page's stack index equals its array index only while the pages are
    // built in ascending order, without gaps.
    f.stackedWidget->addWidget(page);
    return layout;
}

// Creates a grid on the owner and registers it in cardGrids. __configureAdaptiveLayouts walks that
// list to set stretch and alignment, so a card grid made without this helper would miss both.
QGridLayout* probeCardGrid(Probe3DTaskManagerForm& f, QWidget* owner)
{
    auto* grid = new QGridLayout(owner);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    f.cardGrids << grid;
    return grid;
}

// The 32 pixel height matches the page titles and the Back and Next buttons.
UnitDoubleSpinBox* probeLengthInput(QWidget* parent, const char* name)
{
    auto* input = probeNamed(new UnitDoubleSpinBox(parent), name);
    input->setFixedHeight(32);
    return input;
}

// Stacks a centred caption over a length input. The caption has no field of its own: hiding the
// returned column hides caption and input together, which is how page 4 drops parameters it
// doesn't need. The input is handed back through the last argument.
QWidget* probeParameterColumn(QWidget* parent, const char* name, const char* text,
                              const char* inputName, UnitDoubleSpinBox** input)
{
    auto* column = probeNamed(new QWidget(parent), name);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* label = new QLabel(probeFormText(text), column);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    *input = probeLengthInput(column, inputName);
    layout->addWidget(*input);
    return column;
}

} // namespace

// The order is a contract with __setupCards, which pairs entry i with id 7 + i and with caption i
// of its own table: four boss corners, four pocket corners, three boss centres, three pocket
// centres. Entry 8, wgtFindBossCenterXAxis, therefore gets id 15 and "X Axis". Reordering or
// inserting here means changing that table too.
QList<CustomClickedLabels*> Probe3DTaskManagerForm::positionCards() const
{
    return {
        wgtFindBossCornerTopLeft,      wgtFindBossCornerTopRight,      wgtFindBossCornerBottomLeft,
        wgtFindBossCornerBottomRight,  wgtFindPocketCornerTopLeft,     wgtFindPocketCornerTopRight,
        wgtFindPocketCornerBottomLeft, wgtFindPocketCornerBottomRight, wgtFindBossCenterXAxis,
        wgtFindBossCenterYAxis,        wgtFindBossCenterXYAxis,        wgtFindPocketCenterXAxis,
        wgtFindPocketCenterYAxis,      wgtFindPocketCenterXYAxis};
}

// Call this once per form, before reading any field, on a widget that has no layout yet. A second
// call would overwrite the pointers and append further grids to cardGrids.
void Probe3DTaskManagerForm::setupUi(QWidget* wizard)
{
    wizard->setObjectName(QStringLiteral("Probe3DTaskManager"));
    wizard->setWindowTitle(probeFormText("Form"));
    wizard->resize(400, 480);
    verticalLayout = probeNamed(new QVBoxLayout(wizard), "verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    stackedWidget = probeNamed(new QStackedWidget(wizard), "stackedWidget");
    // The stack becomes item 0 of the outer layout and the button row, added at the end, item 1;
    // __initUI sets their stretch by these indexes.
    verticalLayout->addWidget(stackedWidget);

    // Page 0: the setup tool.
    QVBoxLayout* l0 = probePageFrame(*this, 0, "lbl0SelectSetupTool", "Select a Setup Tool",
                                     &lbl0SelectSetupTool);
    wgt0body = probeNamed(new QWidget(container[0]), "wgt0body");
    wgt0row = new QHBoxLayout(wgt0body);
    wgt0row->setContentsMargins(0, 6, 0, 0);
    wgt0row->setSpacing(10);
    wgt0Probe3D = probeCard(wgt0body, "wgt0Probe3D");
    wgt0Probe3DRod = probeCard(wgt0body, "wgt0Probe3DRod");
    wgt0ManualToolSetting = probeCard(wgt0body, "wgt0ManualToolSetting");
    // Insertion order is the order on screen from left to right; each card later gets an equal
    // share of the width.
    for (CustomClickedLabels* c : {wgt0Probe3D, wgt0Probe3DRod, wgt0ManualToolSetting})
        wgt0row->addWidget(c);
    l0->addWidget(wgt0body);

    // Page 1: the probe type and the probe's diameter.
    QVBoxLayout* l1 = probePageFrame(*this, 1, "lbl1SelectProbeType", "1/4 Select Probe Type",
                                     &lbl1SelectProbeType);
    wgt1body = probeNamed(new QWidget(container[1]), "wgt1body");
    auto* body1 = new QVBoxLayout(wgt1body);
    body1->setContentsMargins(0, 0, 0, 0);
    body1->setSpacing(8);
    wgt1cards = probeNamed(new QWidget(wgt1body), "wgt1cards");
    // The grid belongs to wgt1cards, not to the whole body, so the diameter row below stays
    // outside the two-column arrangement.
    QGridLayout* g1 = probeCardGrid(*this, wgt1cards);
    wgtFindBossCorner = probeCard(wgt1cards, "wgtFindBossCorner");
    wgtFindPocketCorner = probeCard(wgt1cards, "wgtFindPocketCorner");
    wgtFindBossCenter = probeCard(wgt1cards, "wgtFindBossCenter");
    wgtFindPocketCenter = probeCard(wgt1cards, "wgtFindPocketCenter");
    g1->addWidget(wgtFindBossCorner, 0, 0);
    g1->addWidget(wgtFindPocketCorner, 0, 1);
    g1->addWidget(wgtFindBossCenter, 1, 0);
    g1->addWidget(wgtFindPocketCenter, 1, 1);
    body1->addWidget(wgt1cards);
    widget = probeNamed(new QWidget(wgt1body), "widget");
    // The diameter row takes a constant strip of page 1, and __fitContentToAvailableHeight
    // subtracts that strip before it caps the card images.
    widget->setFixedHeight(32);
    auto* diameterRow = new QHBoxLayout(widget);
    diameterRow->setContentsMargins(0, 0, 0, 0);
    lbl1ProbeDiameter =
        probeNamed(new QLabel(probeFormText("Probe Diameter:"), widget), "lbl1ProbeDiameter");
    lbl1ProbeDiameter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    double1ProbeDiameter = probeLengthInput(widget, "double1ProbeDiameter");
    double1ProbeDiameter->setMinimumWidth(90);
    // The stretch of 1 gives spare width to the right-aligned label, which keeps the text next to
    // the input at the right edge.
    diameterRow->addWidget(lbl1ProbeDiameter, 1);
    diameterRow->addWidget(double1ProbeDiameter);
    body1->addWidget(widget);
    // This stretch is item 2 of the body. It soaks up the spare height, so the cards and the
    // diameter row stay at the top.
    body1->addStretch();
    l1->addWidget(wgt1body);

    // Page 2: the position on the chosen feature, one group at a time.
    QVBoxLayout* l2 = probePageFrame(*this, 2, "lbl2ProbingPosition", "2/4 Probing Position",
                                     &lbl2ProbingPosition);
    // Each group goes straight into the page's container layout, so page 2 has no body widget and
    // its title is followed by four sibling groups.
    auto group = [&](const char* name) {
        auto* g = probeNamed(new QWidget(container[2]), name);
        l2->addWidget(g);
        return g;
    };
    wgt2FindBossCorner = group("wgt2FindBossCorner");
    wgt2FindPocketCorner = group("wgt2FindPocketCorner");
    wgt2FindBossCenter = group("wgt2FindBossCenter");
    wgt2FindPocketCenter = group("wgt2FindPocketCenter");
    // Fills one group with four cards, row by row: i / 2 is the row and i % 2 the column, so i =
    // 2, the bottom-left card, lands in row 1, column 0. The caller's array must have room for
    // four pointers.
    auto corners = [&](QWidget* owner, const char* tl, const char* tr_, const char* bl,
                       const char* br, CustomClickedLabels** cards) {
        QGridLayout* g = probeCardGrid(*this, owner);
        const char* names[4] = {tl, tr_, bl, br};
        for (int i = 0; i < 4; ++i) {
            cards[i] = probeCard(owner, names[i]);
            g->addWidget(cards[i], i / 2, i % 2);
        }
    };
    // The local array only carries the cards from the helper to the named fields; the cards
    // themselves belong to the group widget.
    CustomClickedLabels* boss[4];
    corners(wgt2FindBossCorner, "wgtFindBossCornerTopLeft", "wgtFindBossCornerTopRight",
            "wgtFindBossCornerBottomLeft", "wgtFindBossCornerBottomRight", boss);
    wgtFindBossCornerTopLeft = boss[0];
    wgtFindBossCornerTopRight = boss[1];
    wgtFindBossCornerBottomLeft = boss[2];
    wgtFindBossCornerBottomRight = boss[3];
    CustomClickedLabels* pocket[4];
    corners(wgt2FindPocketCorner, "wgtFindPocketCornerTopLeft", "wgtFindPocketCornerTopRight",
            "wgtFindPocketCornerBottomLeft", "wgtFindPocketCornerBottomRight", pocket);
    wgtFindPocketCornerTopLeft = pocket[0];
    wgtFindPocketCornerTopRight = pocket[1];
    wgtFindPocketCornerBottomLeft = pocket[2];
    wgtFindPocketCornerBottomRight = pocket[3];
    // The same placement with three cards: X and Y share row 0, the combined XY card goes to row
    // 1, column 0, and the cell beside it stays empty.
    auto centres = [&](QWidget* owner, const char* x, const char* y, const char* xy,
                       CustomClickedLabels** cards) {
        QGridLayout* g = probeCardGrid(*this, owner);
        const char* names[3] = {x, y, xy};
        for (int i = 0; i < 3; ++i) {
            cards[i] = probeCard(owner, names[i]);
            g->addWidget(cards[i], i / 2, i % 2);
        }
    };
    CustomClickedLabels* bossCentre[3];
    centres(wgt2FindBossCenter, "wgtFindBossCenterXAxis", "wgtFindBossCenterYAxis",
            "wgtFindBossCenterXYAxis", bossCentre);
    wgtFindBossCenterXAxis = bossCentre[0];
    wgtFindBossCenterYAxis = bossCentre[1];
    wgtFindBossCenterXYAxis = bossCentre[2];
    CustomClickedLabels* pocketCentre[3];
    centres(wgt2FindPocketCenter, "wgtFindPocketCenterXAxis", "wgtFindPocketCenterYAxis",
            "wgtFindPocketCenterXYAxis", pocketCentre);
    wgtFindPocketCenterXAxis = pocketCentre[0];
    wgtFindPocketCenterYAxis = pocketCentre[1];
    wgtFindPocketCenterXYAxis = pocketCentre[2];

    // Page 3: the preparation card.
    QVBoxLayout* l3 =
        probePageFrame(*this, 3, "lbl3Preparation", "3/4 Preparation", &lbl3Preparation);
    wgt3body = probeNamed(new QWidget(container[3]), "wgt3body");
    auto* body3 = new QVBoxLayout(wgt3body);
    body3->setContentsMargins(0, 6, 0, 0);
    wgt3Picture = probeCard(wgt3body, "wgt3Picture");
    body3->addWidget(wgt3Picture);
    l3->addWidget(wgt3body);

    // Page 4: the sequence animation and the probing parameters.
    QVBoxLayout* l4 = probePageFrame(*this, 4, "lbl4ProbingSequence", "4/4 Probing sequence",
                                     &lbl4ProbingSequence);
    wgt4body = probeNamed(new QWidget(container[4]), "wgt4body");
    auto* body4 = new QVBoxLayout(wgt4body);
    // The top and bottom margins and the spacing are read back in __updatePage4GifSize to work out
    // the height left for the animation, here 6 + 20 + 10 = 36.
    body4->setContentsMargins(0, 6, 0, 20);
    body4->setSpacing(10);
    lbl4Picture = probeNamed(new QLabel(wgt4body), "lbl4Picture");
    // The same 80 is the lower limit for the animation's height in __updatePage4GifSize; change
    // both together.
    lbl4Picture->setMinimumHeight(80);
    // The label doesn't scale its picture. The room for the animation is computed in
    // __updatePage4GifSize and passed to the player.
    lbl4Picture->setScaledContents(false);
    lbl4Picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    body4->addWidget(lbl4Picture);
    wgt4Datas = probeNamed(new QWidget(wgt4body), "wgt4Datas");
    auto* datas = new QHBoxLayout(wgt4Datas);
    datas->setContentsMargins(0, 0, 0, 0);
    datas->setSpacing(24);
    wgtXStartOffset = probeParameterColumn(
        wgt4Datas, "wgtXStartOffset", "X Start Offset:", "edit4XStartOffset", &edit4XStartOffset);
    wgtYStartOffset = probeParameterColumn(
        wgt4Datas, "wgtYStartOffset", "Y Start Offset:", "edit4YStartOffset", &edit4YStartOffset);
    wgtSideProbingDepth = probeParameterColumn(wgt4Datas, "wgtSideProbingDepth",
                                               "Side Probing Depth:", "edit4SideProbingDepth",
                                               &edit4SideProbingDepth);
    for (QWidget* column : {wgtXStartOffset, wgtYStartOffset, wgtSideProbingDepth})
        datas->addWidget(column);
    body4->addWidget(wgt4Datas);
    // A spacer is not a QObject and has no parent; addItem passes its ownership to the layout. The
    // kept pointer is valid only as long as that layout holds the item.
    wgt4spacer = new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    body4->addItem(wgt4spacer);
    l4->addWidget(wgt4body);

    // The button row.
    wgtBtn = probeNamed(new QWidget(wizard), "wgtBtn");
    // With a fixed height the row keeps its 56 pixels even when both buttons are hidden, as on
    // page 0, so hiding them doesn't change the height of the stack above.
    wgtBtn->setFixedHeight(56);
    auto* buttons = new QHBoxLayout(wgtBtn);
    buttons->setContentsMargins(16, 0, 16, 10);
    buttons->setSpacing(10);
    btnTxtBack = probeNamed(new QPushButton(probeFormText("<   Back"), wgtBtn), "btnTxtBack");
    // The text is only the starting one: page 4 changes it to "Run" and page 3 sets it back.
    btnMainNext = probeNamed(new QPushButton(probeFormText("Next   >"), wgtBtn), "btnMainNext");
    btnTxtBack->setFixedHeight(32);
    btnMainNext->setFixedHeight(32);
    buttons->addWidget(btnTxtBack);
    buttons->addWidget(btnMainNext);
    verticalLayout->addWidget(wgtBtn);
}
