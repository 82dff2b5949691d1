// The two laser cards: their defaults and ranges, the vector card's mode
// tiles and records, and its body height capped by the room its list
// leaves below the header.

#include "ui/schemes/cards/LaserImageSchemeItemWgt.h"
#include "ui/schemes/cards/LaserVectorSchemeItemWgt.h"
#include "ui/schemes/cards/PathControlHeaderWgt.h"
#include "widgets/UnitDoubleSpinBox.h"

#include "tests/support/WaitFor.h"

#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The card's children are found by object name, so these names are part of what the tests rely on.
// A failed lookup is reported with the name, but the expectation does not end the test, and the
// callers use the pointer directly.
UnitDoubleSpinBox* field(QWidget& card, const char* name)
{
    auto* found = card.findChild<UnitDoubleSpinBox*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace

TEST(LaserItemCards, DefaultsAndRangesOfBothCards)
{
    LaserImageSchemeItemWgt image("Laser Image-1", 1, {"m1"}, nullptr, nullptr);
    LaserVectorSchemeItemWgt vector("Laser Vector-1", 1, {"m1"}, nullptr, nullptr);
    // These values come from the constructors alone, since no record has been applied yet. The two
    // cards start from different speeds and powers.
    EXPECT_EQ(image.getSchemeItemInfo().speed, 1000.0);
    EXPECT_EQ(image.getSchemeItemInfo().power, 30.0);
    EXPECT_EQ(vector.getSchemeItemInfo().speed, 100.0);
    EXPECT_EQ(vector.getSchemeItemInfo().power, 20.0);
    EXPECT_TRUE(vector.findChild<QRadioButton*>("radioButton_line")->isChecked());
    EXPECT_EQ(vector.getSchemeItemInfo().laserMode, 0);
    EXPECT_TRUE(image.itemTitle().isEmpty()) << "laser items are named by their row";
    EXPECT_TRUE(image.getSchemeItemInfo().lstTools.isEmpty());
    EXPECT_EQ(image.getSchemeItemInfo().lstSelectMashID, std::vector<std::string>{"m1"});

    struct Case
    {
        // The same typed number goes into both fields. The other two values are what each field
        // must hold once it has applied its own range.
        const char* name;
        double typed;
        double speed;
        double power;
    };
    for (QWidget* card : {static_cast<QWidget*>(&image), static_cast<QWidget*>(&vector)}) {
        // Values outside a range are pulled to its nearest end and not refused: 200000 becomes
        // 99999.99 for the speed and 100 for the power. At the lower end -5 becomes 0.01 for the
        // speed, which never reaches zero, while the power may be 0.
        for (const Case& c :
             {Case{"above", 200000.0, 99999.99, 100.0}, Case{"below", -5.0, 0.01, 0.0}}) {
            field(*card, "lineEdit_speed")->setValue(c.typed);
            field(*card, "lineEdit_power")->setValue(c.typed);
            EXPECT_EQ(field(*card, "lineEdit_speed")->getValue(), c.speed) << c.name;
            EXPECT_EQ(field(*card, "lineEdit_power")->getValue(), c.power) << c.name;
        }
    }
}

TEST(LaserItemCards, TheModeFollowsRecordsAndTileClicksAndAutoSelectIsKept)
{
    LaserVectorSchemeItemInfo record;
    record.nSelectObjCount = 1;
    record.lstSelectMashID = {"m1"};
    record.speed = 150.0;
    record.power = 40.0;
    record.laserMode = 1;
    record.autoSelectObj = true;
    // Built without objects, so whatever is read back below can only come from the record.
    LaserVectorSchemeItemWgt card("Laser Vector-1", 0, {}, nullptr, nullptr);
    card.setSchemeItemInfo(record);
    EXPECT_TRUE(card.findChild<QRadioButton*>("radioButton_fill")->isChecked());
    const LaserVectorSchemeItemInfo back = card.getSchemeItemInfo();
    EXPECT_EQ(back.laserMode, 1);
    EXPECT_TRUE(back.autoSelectObj) << "kept although its check never shows";
    EXPECT_EQ(back.speed, 150.0);
    EXPECT_EQ(back.power, 40.0);

    card.show();
    // The tiles are labels and not the radio buttons, so the card itself has to turn a click into
    // a mode. The record left mode 1, so the first click must change it to 0 and the second must
    // bring 1 back.
    QTest::mouseClick(card.findChild<QLabel*>("label_img_line"), Qt::LeftButton);
    EXPECT_EQ(card.getSchemeItemInfo().laserMode, 0);
    QTest::mouseClick(card.findChild<QLabel*>("label_img_pull"), Qt::LeftButton);
    EXPECT_EQ(card.getSchemeItemInfo().laserMode, 1);
}

TEST(LaserItemCards, TheVectorBodyScrollsWhenTheListLeavesTooLittleRoom)
{
    QListWidget list;
    // Without a frame the list's inner height equals the height it is resized to, which keeps the
    // sums below exact.
    list.setFrameShape(QFrame::NoFrame);
    auto* card = new LaserVectorSchemeItemWgt("Laser Vector-1", 0, {}, nullptr, &list);
    auto* row = new QListWidgetItem(&list);
    list.setItemWidget(row, card);
    // There is ample room at first, so the height measured next is the body's own and not a capped
    // one.
    list.resize(400, 2000 + 38);
    list.show();
    auto* area = card->findChild<QScrollArea*>("scrollArea");
    // The body is measured from the event loop. Stopping here on a timeout matters because the
    // filler's size is computed from that height.
    ASSERT_TRUE(testwait::pumpUntil("the first measure", [&] { return card->height() > 38; }));

    // A filler makes the body need exactly 500 pixels.
    const int natural = area->height();
    auto* filler = new QWidget(card->findChild<QWidget*>("widget"));
    // With a natural height of 200, for example, the filler gets 288 and the other 12 are left out
    // of it.
    filler->setFixedHeight(500 - natural - 12);
    card->findChild<QWidget*>("widget")->layout()->addWidget(filler);

    struct Case
    {
        int room;
        int area;
        int card;
        bool scrolls;
    };
    // The card is the area plus the 38 of the header in each case. A body of 500 is cut to 300
    // when the room is 420, shown whole when it is 1000, and kept at 1 when there is no room at
    // all.
    for (const Case& c :
         {Case{420, 300, 338, true}, Case{1000, 500, 538, false}, Case{0, 1, 39, true}}) {
        list.resize(400, c.room + 38);
        ASSERT_TRUE(
            testwait::pumpUntil("the capped height", [&] { return card->height() == c.card; }))
            << c.room << ": " << card->height();
        EXPECT_EQ(area->height(), c.area) << c.room;
        EXPECT_EQ(area->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded, c.scrolls) << c.room;
    }

    // Measuring again with nothing changed says nothing.
    QSignalSpy heights(card, &SchemeItemCardBase::sigHeightChanged);
    card->setSchemeItemInfo(card->getSchemeItemInfo());
    EXPECT_TRUE(heights.isEmpty());
}

TEST(LaserItemCards, BothCardsFoldToTheHeader)
{
    LaserImageSchemeItemWgt image("Laser Image-1", 0, {}, nullptr, nullptr);
    LaserVectorSchemeItemWgt vector("Laser Vector-1", 0, {}, nullptr, nullptr);
    image.show();
    vector.show();
    for (SchemeItemCardBase* card :
         {static_cast<SchemeItemCardBase*>(&image), static_cast<SchemeItemCardBase*>(&vector)}) {
        // The spy is attached before folding because the height is expected to change at once,
        // without pumping events. Only the last signal is compared, so intermediate heights are
        // allowed.
        QSignalSpy heights(card, &SchemeItemCardBase::sigHeightChanged);
        card->header()->setCollapsed(true);
        EXPECT_EQ(card->height(), 38);
        ASSERT_FALSE(heights.isEmpty());
        EXPECT_EQ(heights.last()[0].toSize().height(), 38);
    }
}
