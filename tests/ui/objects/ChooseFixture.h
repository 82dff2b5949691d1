#pragma once
// A main window with an outer choose-objects button on a card, made the
// active window so that popups open inside it, and a page that answers the
// button's sessions as the Design page does: it takes the button named in
// a start as its current button, reports selections to that button and,
// on an end, the final selection; contour generation fills the
// operation's contour list.

#include "tests/support/WaitFor.h"
#include "tests/ui/objects/EmissionTrace.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/SelectObjectPopupBase.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace choosefixture {

using choosetrace::EmissionTrace;
using choosetrace::idsText;

// What the Design page does with a button's session, reduced to the calls
// the button and its popups rely on.
class RecordingPage : public QObject
{
public:
    RecordingPage(ChooseObjBtnWgt* outer, EmissionTrace& trace) : trace(trace)
    {
        connect(outer, &ChooseObjBtnWgt::sigStartChooseObj, this,
                [this](std::vector<std::string>, QWidget* widget, int type) {
                    current = qobject_cast<ChooseObjBtnWgt*>(widget);
                    this->trace.note(
                        QStringLiteral("page.start(%1,%2)")
                            .arg(widget ? widget->objectName() : QStringLiteral("null"))
                            .arg(type));
                });
        connect(outer, &ChooseObjBtnWgt::sigEndChooseObj, this, [this](bool) {
            this->trace.note(QStringLiteral("page.end"));
            if (current)
                current->setChooseObjList(selection, selectionCount, true);
        });
        connect(outer, &ChooseObjBtnWgt::sigGenerateContour, this, [this, outer] {
            this->trace.note(QStringLiteral("page.generate"));
            withContourPath(outer->getPathInfo(), [this](auto& path) {
                if (!path.getModelMeshList().empty())
                    path.setContourMeshList(contoursToMake);
            });
        });
        connect(outer, &ChooseObjBtnWgt::sigClearContour, this, [this, outer] {
            this->trace.note(QStringLiteral("page.clearContour"));
            withContourPath(outer->getPathInfo(), [](auto& path) { path.setContourMeshList({}); });
        });
        connect(outer, &ChooseObjBtnWgt::sigChooseResultCommitted, this,
                [this, outer](std::vector<std::string>, int) {
                    Paths* path = outer->getPathInfo();
                    if (path)
                        this->trace.note(QStringLiteral("page.operation(%1,%2)")
                                             .arg(idsText(path->getSelectedMeshesUuid()))
                                             .arg(path->getSelectObjCount()));
                });
    }

    // The scene selection changed while the session runs.
    void live(std::vector<std::string> ids, int count)
    {
        selection = std::move(ids);
        selectionCount = count;
        if (current)
            current->setChooseObjList(selection, selectionCount, false);
    }

    ChooseObjBtnWgt* current = nullptr;
    std::vector<std::string> contoursToMake{"c1", "c2"};

private:
    template <typename F> static void withContourPath(Paths* path, F&& f)
    {
        if (auto* contour = dynamic_cast<Contour3DPath*>(path))
            f(*contour);
        else if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(path))
            f(*chamfer);
    }

    EmissionTrace& trace;
    std::vector<std::string> selection;
    int selectionCount = 0;
};

class ChooseWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QMainWindow>();
        window->resize(1600, 900);
        auto* central = new QWidget(window.get());
        central->setObjectName(QStringLiteral("card"));
        auto* layout = new QVBoxLayout(central);
        outer = new ChooseObjBtnWgt(central);
        outer->setObjectName(QStringLiteral("wgtChooseObj"));
        layout->addWidget(outer);
        layout->addStretch();
        window->setCentralWidget(central);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(testwait::pumpUntil("the window is active", [this] {
            return QApplication::activeWindow() == window.get();
        }));
    }

    void TearDown() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }

    static QPushButton* part(const ChooseObjBtnWgt* button, const char* name)
    {
        return button->findChild<QPushButton*>(QLatin1String(name));
    }

    static QString shownText(const ChooseObjBtnWgt* button)
    {
        return part(button, "btnChooseObj")->text();
    }

    std::unique_ptr<QMainWindow> window;
    ChooseObjBtnWgt* outer = nullptr;
};

} // namespace choosefixture
