// The material list row's fixed form and the edges of its editing: levels
// kept for the add button, a row gone before its report, ignored ends, the
// look while selected or not, and the add flag the edit button resets.
#include "library/ui/MaterialItemWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

template <typename T> T* child(const QWidget& row, const char* name)
{
    T* found = row.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Ends the running edit as the 100 ms timer would.
void fireFinish(MaterialItemWidget& row)
{
    QTimer* timer = row.findChild<QTimer*>();
    ASSERT_TRUE(timer && timer->isActive());
    timer->stop();
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

TEST(MatListRow, FormIsFixedAndStartsDisplaying)
{
    MaterialItemWidget row("   ", "Oak", true);
    EXPECT_EQ(row.objectName(), "MaterialItemWidget");
    EXPECT_EQ(row.size(), QSize(228, 28));
    EXPECT_EQ(row.minimumSize(), QSize(228, 28));
    EXPECT_EQ(row.maximumSize(), QSize(228, 28));
    auto* layout = qobject_cast<QHBoxLayout*>(row.layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->spacing(), 2);
    EXPECT_EQ(layout->contentsMargins(), QMargins(0, 0, 9, 0));
    const char* order[] = {"label", "label_icon", "lineEdit", "btnAdd", "btnEdit", "btnDelete"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(layout->itemAt(i)->widget()->objectName(), order[i]);
    for (const char* name : {"btnAdd", "btnEdit", "btnDelete"}) {
        QPushButton* button = child<QPushButton>(row, name);
        EXPECT_EQ(button->minimumSize(), QSize(20, 20)) << name;
        EXPECT_EQ(button->maximumSize(), QSize(20, 20)) << name;
        EXPECT_TRUE(button->isHidden()) << name;
        EXPECT_TRUE(button->text().isEmpty()) << name;
        EXPECT_FALSE(button->icon().isNull()) << name;
    }
    QLineEdit* edit = child<QLineEdit>(row, "lineEdit");
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(edit->text(), "Oak");
    EXPECT_EQ(edit->styleSheet(), "QLineEdit:read-only {border: none; background: transparent;}");
    EXPECT_EQ(child<QLabel>(row, "label")->text(), "   ");
}

TEST(MatListRow, PrefixDecidesLabelAndIcon)
{
    struct Case
    {
        const char* prefix;
        bool official;
        bool shown;
    } cases[] = {{"", true, false}, {"", false, false}, {"   ", true, true}, {"   ", false, true}};
    QImage official;
    QImage user;
    for (const Case& c : cases) {
        MaterialItemWidget row(c.prefix, "Oak", c.official);
        EXPECT_EQ(!child<QLabel>(row, "label")->isHidden(), c.shown) << c.prefix << c.official;
        QLabel* icon = child<QLabel>(row, "label_icon");
        EXPECT_EQ(!icon->isHidden(), c.shown);
        if (c.shown) {
            const QPixmap picture = icon->pixmap(Qt::ReturnByValue);
            ASSERT_FALSE(picture.isNull());
            (c.official ? official : user) = picture.toImage();
        }
    }
    EXPECT_NE(official, user); // the two kinds of data look different
}

TEST(MatListRow, AnyLevelIsStoredAndSentWithTheAdd)
{
    MaterialItemWidget row("", "Wood", false);
    row.setButtonVisible(0, true);
    QSignalSpy adds(&row, &MaterialItemWidget::sigAddItem);
    row.setButtonVisible(5, false); // no button changes
    EXPECT_FALSE(child<QPushButton>(row, "btnAdd")->isHidden());
    child<QPushButton>(row, "btnAdd")->click();
    ASSERT_EQ(adds.count(), 1);
    EXPECT_EQ(adds.at(0).at(0).toInt(), 5);
}

TEST(MatListRow, ARowGoneBeforeItsReportEmitsNothing)
{
    auto* row = new MaterialItemWidget("   ", "Oak", false);
    int reports = 0;
    QObject receiver;
    QObject::connect(row, &MaterialItemWidget::siglineEditEditFinshed, &receiver,
                     [&reports] { ++reports; });
    row->sltEditLineEdit(false);
    QLineEdit* edit = row->findChild<QLineEdit*>();
    emit edit->editingFinished();
    QPointer<QTimer> timer = row->findChild<QTimer*>();
    ASSERT_TRUE(timer && timer->isActive());
    delete row;
    EXPECT_TRUE(timer.isNull()); // the pending report died with the row
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 0);
}

TEST(MatListRow, TheEndOfAReadOnlyEditIsIgnored)
{
    MaterialItemWidget row("   ", "Oak", false);
    QSignalSpy finished(&row, &MaterialItemWidget::siglineEditEditFinshed);
    emit row.findChild<QLineEdit*>()->editingFinished();
    EXPECT_FALSE(row.findChild<QTimer*>()->isActive());
    EXPECT_TRUE(finished.isEmpty());
}

TEST(MatListRow, UnselectedStaysTransparentWhileEditing)
{
    MaterialItemWidget row("   ", "Oak", false);
    QLineEdit* edit = row.findChild<QLineEdit*>();
    row.setSelected(true);
    EXPECT_EQ(edit->styleSheet(), "border: none; background-color: rgb(255,255,255);");
    row.setSelected(false);
    row.sltEditLineEdit(true);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_EQ(edit->styleSheet(), "border: none; background-color: transparent;");
}

TEST(MatListRow, TheEditButtonReportsARename)
{
    MaterialItemWidget row("   ", "Oak", false);
    row.setButtonVisible(1, true);
    QSignalSpy finished(&row, &MaterialItemWidget::siglineEditEditFinshed);
    row.sltEditLineEdit(true);
    child<QPushButton>(row, "btnEdit")->click();
    emit row.findChild<QLineEdit*>()->editingFinished();
    fireFinish(row);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0), (QVariantList{"Oak", false}));
    // An empty name is reported like any other.
    row.sltEditLineEdit(true);
    row.findChild<QLineEdit*>()->clear();
    emit row.findChild<QLineEdit*>()->editingFinished();
    fireFinish(row);
    EXPECT_EQ(finished.at(1), (QVariantList{"", true}));
}

} // namespace
