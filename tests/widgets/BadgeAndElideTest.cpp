#include "tests/widgets/DevicePixels.h"
#include "widgets/ElidingLabel.h"
#include "widgets/TooltipButton.h"
#include "widgets/TooltipLabel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QTextDocument>
#include <QToolTip>

#include <cmath>

#include <gtest/gtest.h>

namespace {

bool isBadgeRed(const QImage& image, int x, int y)
{
    // Red, allowing for the antialiased blend near the text and the rim.
    const QColor c = logicalPixel(image, {x, y});
    return c.red() >= 200 && c.green() <= 80 && c.blue() <= 80;
}

// The button as its screen shows it: at ratio 2 the badge is drawn with
// twice the pixels, not blown up.
QImage renderButton(TooltipButton& button)
{
    const QImage image = button.grab().toImage();
    EXPECT_EQ(image.size(), button.size() * button.devicePixelRatioF());
    return image;
}

} // namespace

TEST(BadgeAndElide, CountsDrawCirclesInTheCornerAndZeroHides)
{
    TooltipButton button("Firmware");
    button.resize(100, 40);
    struct Case
    {
        int count;
        int radius; // 0: no badge
    };
    const Case cases[] = {{5, 8}, {100, 10}, {0, 0}, {-3, 0}};
    for (const Case& c : cases) {
        button.setBadgeCount(c.count);
        EXPECT_EQ(button.isBadgeVisible(), c.radius > 0) << c.count;
        const QImage image = renderButton(button);
        if (c.radius == 0) {
            EXPECT_FALSE(isBadgeRed(image, 92, 2)) << c.count;
            continue;
        }
        const int r = c.radius;
        // Near the top of the circle (clear of the text) and just outside it.
        EXPECT_TRUE(isBadgeRed(image, 100 - r, 1)) << c.count;
        EXPECT_TRUE(isBadgeRed(image, 100 - 2 * r + 1, r)) << c.count;
        EXPECT_FALSE(isBadgeRed(image, 100 - 2 * r - 2, r)) << c.count;
        EXPECT_FALSE(isBadgeRed(image, 100 - r, 2 * r + 2)) << c.count;
    }
}

TEST(BadgeAndElide, DotSitsByTheStoredRadius)
{
    TooltipButton button;
    button.resize(100, 40);
    button.setBadgeVisible(true);
    QImage image = renderButton(button);
    EXPECT_TRUE(isBadgeRed(image, 88, 12));
    EXPECT_FALSE(isBadgeRed(image, 88, 16));

    // Drawing a count stores its radius; the dot then uses it.
    button.setBadgeCount(7);
    renderButton(button);
    button.setBadgeCount(0);
    button.setBadgeVisible(true);
    image = renderButton(button);
    EXPECT_TRUE(isBadgeRed(image, 68, 32));
    EXPECT_TRUE(isBadgeRed(image, 68, 25));
    EXPECT_FALSE(isBadgeRed(image, 88, 12));
    button.setBadgeColor(Qt::blue);
    EXPECT_EQ(logicalPixel(renderButton(button), {68, 32}), QColor(Qt::blue));
    EXPECT_FALSE(isBadgeRed(renderButton(button), 68, 32));
}

TEST(BadgeAndElide, LabelElidesWithToolTipOnlyWhenTooNarrow)
{
    const QString name = "A rather long project file name.brenwick";
    TooltipLabel label(name);
    label.show(); // a hidden label hears of its size only when shown
    const int exact = int(std::ceil(QFontMetricsF(label.font()).horizontalAdvance(name)));
    struct Case
    {
        int width;
        bool shortened;
    };
    const Case cases[] = {
        {exact + 40, false}, {exact, false}, {exact - 1, true}, {60, true}, {exact + 1, false}};
    for (const Case& c : cases) {
        label.resize(c.width, 20);
        if (c.shortened) {
            EXPECT_NE(label.text(), name) << c.width;
            EXPECT_TRUE(label.text().endsWith(QChar(0x2026))) << c.width;
            EXPECT_EQ(label.toolTip(), name) << c.width;
        } else {
            EXPECT_EQ(label.text(), name) << c.width;
            EXPECT_TRUE(label.toolTip().isEmpty()) << c.width;
        }
    }
    label.setText("short");
    EXPECT_EQ(label.text(), "short");
    EXPECT_TRUE(label.toolTip().isEmpty());
}

// The eliding label cuts only what it paints: its text stays whole, it asks
// for room for the whole text, gives way down to the ellipsis, and offers
// the whole text (markup shown as typed) as its tip only while cut.
TEST(BadgeAndElide, ElidingLabelKeepsItsTextAndAsksForItWhole)
{
    const QString name = "Selected <b>size</b> X: 120.000 Y: 80.000 Z: 12.500";
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new ElidingLabel(&row);
    label->setText(name);
    layout->addWidget(label);
    row.show();
    const int exact = QFontMetrics(label->font()).horizontalAdvance(name);
    EXPECT_GE(label->sizeHint().width(), exact);
    EXPECT_LT(label->minimumSizeHint().width(), 30);

    struct Case
    {
        int width;
        bool cut;
    };
    // The uncut widths first: a tip once shown hides only after a delay.
    for (const Case& c :
         {Case{exact + 40, false}, Case{exact + 1, false}, Case{exact / 2, true}, Case{24, true}}) {
        row.resize(c.width, 24);
        layout->activate();
        EXPECT_EQ(label->text(), name) << c.width;
        EXPECT_EQ(label->isElided(), c.cut) << c.width;
        if (c.cut) {
            EXPECT_TRUE(label->shownText().endsWith(QChar(0x2026))) << c.width;
        } else {
            EXPECT_EQ(label->shownText(), name) << c.width;
        }

        QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), label->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(label, &help);
        EXPECT_EQ(QToolTip::isVisible(), c.cut) << c.width;
        if (c.cut) {
            QTextDocument shown;
            shown.setHtml(QToolTip::text());
            EXPECT_EQ(shown.toPlainText(), name) << c.width;
        }
        QToolTip::hideText();
    }
}
