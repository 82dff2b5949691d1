#include "tests/ui/jobsetup/WizardFixture.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>

namespace {

// The wizard as the control panel holds it: 400 high beside the diagram.
class WizardPagesFit : public WizardFixture
{
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        wizard->setFixedSize(528, 400);
    }

    // The height a row needs to show whole: a wrapped text all its lines.
    static int neededHeight(const QWidget* w)
    {
        if (auto* label = qobject_cast<const QLabel*>(w); label && label->wordWrap())
            return label->heightForWidth(label->width());
        return w->minimumSizeHint().height();
    }
    static bool isRow(const QWidget* w)
    {
        return qobject_cast<const QLabel*>(w) || qobject_cast<const QComboBox*>(w) ||
               qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractButton*>(w);
    }
};

struct PageCase
{
    bool fourAxis;
    MachiningTaskManager::TaskPage page;
};

// However many rows a page holds, none is squeezed below the height it
// needs: no text cut off after its first line, no fields drawn over each
// other. A page taller than the wizard scrolls instead.
TEST_F(WizardPagesFit, NoPageSqueezesItsRows)
{
    const PageCase cases[] = {
        {false, Page::SetStock},      {true, Page::SetStock},   {false, Page::SetOrigin},
        {true, Page::SetOrigin},      {false, Page::AutoProbe}, {true, Page::AutoProbe},
        {false, Page::AssistOptions}, {false, Page::Run},       {true, Page::Run},
    };
    for (const PageCase& c : cases) {
        wizard->startTask(c.fourAxis, stock(100, 40, 0), true);
        wizard->setCurrentPage(c.page, Source::Wizard);
        QApplication::processEvents();
        QWidget* page = find<QStackedWidget>("stackedWidget")->currentWidget();
        ASSERT_NE(page, nullptr);
        int rows = 0;
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (!isRow(w) || !w->isVisibleTo(page))
                continue;
            ++rows;
            EXPECT_GE(w->height(), neededHeight(w))
                << w->objectName().toStdString() << " on page " << static_cast<int>(c.page)
                << (c.fourAxis ? " of a rotary job" : " of a table job");
        }
        EXPECT_GT(rows, 0) << "page " << static_cast<int>(c.page);
    }
}

} // namespace
