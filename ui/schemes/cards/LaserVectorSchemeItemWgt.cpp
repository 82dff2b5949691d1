/*
 * Builds a scrolling form with speed, power and a choice between line and fill, and converts it to
 * and from the project's record of one item. A mode can be picked by its radio button or by
 * pressing the picture above it, which eventFilter turns into the same check. The radio buttons
 * hold the mode, while the automatic selection flag lives in a field that the check box's slot
 * keeps in step. The form must be built before anything else in the constructor touches its
 * widgets.
 */
#include "ui/schemes/cards/LaserVectorSchemeItemWgt.h"

#include "ui/schemes/cards/LaserFields.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The scroll area's cap when the list leaves less room than the body needs,
// and its height outside any list.
constexpr int laserScrollCap = 300;

// The radio button arrives without a parent and is moved into the tile, which owns it from then
// on. `tile` receives the picture label, not the returned holder, because the label is what the
// card watches for presses.
QWidget* modeTile(QWidget* parent, const char* tileName, const char* labelName,
                  const QString& image, QRadioButton* radio, QLabel** tile)
{
    auto* holder = new QWidget(parent);
    holder->setObjectName(QLatin1String(tileName));
    auto* column = new QVBoxLayout(holder);
    column->setSpacing(8);
    column->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel(holder);
    picture->setObjectName(QLatin1String(labelName));
    picture->setMinimumSize(120, 120);
    picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    picture->setAlignment(Qt::AlignCenter);
    picture->setStyleSheet(QStringLiteral("image: url(%1);").arg(image));
    column->addWidget(picture);
    auto* row = new QHBoxLayout();
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    radio->setParent(holder);
    row->addWidget(radio);
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(row);
    *tile = picture;
    return holder;
}

} // namespace

LaserVectorSchemeItemWgt::LaserVectorSchemeItemWgt(const QString& title, const int& objCount,
                                                   const std::vector<std::string>& objIds,
                                                   Interaction* facade, QWidget* parent)
    : SchemeItemCardBase(title, objCount, objIds, facade, parent)
{
    setObjectName(QStringLiteral("LaserVectorSchemeItemWgt"));
    setItemTitle(QString());
    setMinimumWidth(0);
    buildForm();
    // The tiles are plain labels with no click signal, so the card filters their events itself.
    lineTile->installEventFilter(this);
    fillTile->installEventFilter(this);
    // Runs before the connection below, so the slot does not see this first state. Mode 0 checks
    // Line, which gives the group a checked button from the start.
    setSchemeItemInfo(objCount, objIds, 100.0, 20.0, false, 0);
    connect(chkAutoSelect, &QCheckBox::toggled, this, &LaserVectorSchemeItemWgt::sltAutoSelectObj);
    chkAutoSelect->hide();
    setStyle();
    setChooseType(CardObjects);
}

void LaserVectorSchemeItemWgt::buildForm()
{
    outerLayout()->setObjectName(QStringLiteral("verticalLayout"));
    scrollArea = wrapBodyInScrollArea("scrollAreaWidgetContents", "verticalLayout_6",
                                      laserScrollCap, laserScrollCap);
    QVBoxLayout* column = bodyLayout();
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(12);
    column->setContentsMargins(12, 12, 12, 12);
    chkAutoSelect = new QCheckBox(tr("Automatically select the same object"), body());
    chkAutoSelect->setObjectName(QStringLiteral("chkSwitch_autoSelect"));
    column->addWidget(chkAutoSelect);
    auto* fields = new QVBoxLayout();
    fields->setObjectName(QStringLiteral("verticalLayout_3"));
    fields->setSpacing(12);
    speed = laserfields::addSpeed(body(), fields, tr("Speed"));
    speed->setFixedHeight(32);
    power = laserfields::addPower(body(), fields, tr("Power"));
    power->setFixedHeight(32);
    auto* modeLabel = new QLabel(tr("Processing Mode"), body());
    modeLabel->setObjectName(QStringLiteral("label_3"));
    fields->addWidget(modeLabel);
    auto* tiles = new QHBoxLayout();
    tiles->setObjectName(QStringLiteral("horizontalLayout"));
    tiles->setSpacing(8);
    radioLine = new QRadioButton(tr("Line"));
    radioLine->setObjectName(QStringLiteral("radioButton_line"));
    radioFill = new QRadioButton(tr("Fill"));
    radioFill->setObjectName(QStringLiteral("radioButton_fill"));
    tiles->addWidget(modeTile(body(), "verticalWidget", "label_img_line",
                              QStringLiteral(":/images/PathInfo/Line.svg"), radioLine, &lineTile));
    tiles->addWidget(modeTile(body(), "verticalWidget_2", "label_img_pull",
                              QStringLiteral(":/images/PathInfo/Fill.svg"), radioFill, &fillTile));
    fields->addLayout(tiles);
    column->addLayout(fields);
    // Radio buttons exclude each other on their own only when they share a parent. These two sit
    // in separate tiles, so without the group both could be checked at once.
    modeGroup = new QButtonGroup(this);
    modeGroup->setExclusive(true);
    modeGroup->addButton(radioLine);
    modeGroup->addButton(radioFill);
}

void LaserVectorSchemeItemWgt::setStyle()
{
    scrollArea->setFrameShape(QFrame::NoFrame);
    bodyLayout()->setAlignment(Qt::AlignTop);
}

void LaserVectorSchemeItemWgt::setSchemeItemInfo(const int& objCount,
                                                 const std::vector<std::string>& objIds,
                                                 double speedValue, double powerValue,
                                                 bool autoSelectObj, int laserMode)
{
    // Stored directly because getSchemeItemInfo reads this field, and the check box signals only a
    // change of state. During construction the slot is not connected yet, so nothing else would
    // set it.
    m_bAutoSelectObj = autoSelectObj;
    power->setValue(powerValue);
    speed->setValue(speedValue);
    chkAutoSelect->setChecked(autoSelectObj);
    // Only 0 (line) and 1 (fill) choose a mode. Another number, say 2, leaves the current button
    // checked, and getSchemeItemInfo then reports that button's mode instead of the 2.
    if (laserMode == 0)
        radioLine->setChecked(true);
    else if (laserMode == 1)
        radioFill->setChecked(true);
    setObjects(objIds, objCount);
    // A card not on screen may not have its final layout yet, so its measuring is put off. The
    // constructor takes that path, as a widget is not visible while it is being built.
    if (isVisible())
        updateTotalHeight();
    else
        scheduleHeightUpdate();
}

void LaserVectorSchemeItemWgt::setSchemeItemInfo(const LaserVectorSchemeItemInfo& info)
{
    setSchemeItemInfo(info.nSelectObjCount, info.lstSelectMashID, info.speed, info.power,
                      info.autoSelectObj, info.laserMode);
}

LaserVectorSchemeItemInfo LaserVectorSchemeItemWgt::getSchemeItemInfo() const
{
    LaserVectorSchemeItemInfo info;
    info.nSelectObjCount = objectCount();
    info.lstSelectMashID = objectIds();
    info.speed = speed->getValue();
    info.power = power->getValue();
    info.autoSelectObj = m_bAutoSelectObj;
    // One button of the group is checked since construction, so Line unchecked means Fill.
    info.laserMode = radioLine->isChecked() ? 0 : 1;
    return info;
}

// Only records the flag for getSchemeItemInfo; the chosen objects stay as they are.
void LaserVectorSchemeItemWgt::sltAutoSelectObj(bool autoSelectObj)
{
    m_bAutoSelectObj = autoSelectObj;
}

// A press with any mouse button on a picture checks its radio button, and the group unchecks the
// other. The event is not consumed here but handed to the base class, whose answer decides whether
// it goes on to the label.
bool LaserVectorSchemeItemWgt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == lineTile)
            radioLine->setChecked(true);
        else if (watched == fillTile)
            radioFill->setChecked(true);
    }
    return SchemeItemCardBase::eventFilter(watched, event);
}
