#pragma once
// The V-carve dialog's tests share this: a cutter library of V-bits,
// engraving and flat cutters, chosen through the modal seam on the
// library's own rows and button; a kind-defaults folder of the test's own;
// a headless workspace; the operation handed in as the page hands it; and
// typing and clicking on the form's widgets by object name.
#include "tests/library/CutterLibraryFixture.h"
#include "tests/model/AppDataSandbox.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/HeadlessWorkspace.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/operations/panels/PanelTestKit.h"

#include "library/ui/CutterLibWgt.h"
#include "model/Coordinates.h"
#include "model/Tool.h"
#include "model/VCarvePath.h"
#include "project/ProjectManager.h"
#include "ui/operations/dialogs/VCarveClearanceTools.h"
#include "ui/operations/dialogs/VCarvePathWgt.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace vcarvekit {

using panelkit::child;

class VCarveKit : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        library = std::make_unique<cuttertest::CutterLibraryFile>();
        library->material(true, "a1", "Aluminium");
        library->cutter(true, {"vbit", QVariant(QVariant::String), "V 90", 1, 2, 6.0, 6.0, 90});
        library->cutter(true,
                        {"engr", QVariant(QVariant::String), "Engraver", 2, 3, 3.175, 3.175, 30});
        library->cutter(true, {"flat3", QVariant(QVariant::String), "Flat 3", 3, 1, 3.0, 3.0});
        library->cutter(true, {"flat4", QVariant(QVariant::String), "Flat 4", 4, 1, 4.0, 4.0});
        library->run(QStringLiteral("UPDATE t_TovrinCutterList SET cutterTipDiameter = 0.2 "
                                    "WHERE cutterId = 'engr'"),
                     {});
        for (const char* id : {"vbit", "engr", "flat3", "flat4"})
            library->data(true, {QString::fromLatin1(id) + "-a1", "a1", id});
        library->release();
        CutterLibraryStore::instance().getAllToolListFromDatabase();
    }
    static void TearDownTestSuite()
    {
        delete CutterLibWgt::getInstance();
        library.reset();
    }

    VCarveKit()
    {
        resetFacadeState();
        manager.resetProjectInfo();
        manager.getProjectInfo().lstCoordinate.insert(0, new Coordinates);
        manager.setIsProjectChanged(false);
    }
    ~VCarveKit() override
    {
        manager.resetProjectInfo();
        manager.setIsProjectChanged(false);
        resetFacadeState();
    }

    // An operation whose V-bit is a `diameter` mm bit of `angle` degrees,
    // numbered 1, handed in as the page does and shown.
    void handIn(const QString& name = QStringLiteral("[T1]Logo"), double diameter = 6.0,
                double angle = 90.0)
    {
        carve.setType(PathType::VCarve);
        carve.setPathName(name);
        auto* bit = new Tool;
        bit->setId(QStringLiteral("vbit"));
        bit->setToolName(QStringLiteral("V 90"));
        bit->setToolType(2);
        bit->setToolNumber(1);
        bit->setDiameter(diameter);
        bit->setAngle(angle);
        bit->setFeedrate(800);
        bit->setPlungeFeedrate(300);
        bit->setSpindleSpeed(18000);
        bit->setStepDown(0.5);
        carve.clearTools();
        carve.appendTool(bit);
        dialog.setPathInfo(&carve);
        panelkit::showSettled(&dialog);
    }

    // The next box is the library: its row named `name` is chosen with
    // "Choose" (with the first material row).
    void pick(const QString& name)
    {
        script.act([name](QDialog& box, const ModalSeam::BoxRecord&) {
            return cuttertest::chooseInLibrary(box, name);
        });
    }

    template <typename T = QWidget> T* in(const char* name) const
    {
        T* found = child<T>(&dialog, name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void click(const char* name) { panelkit::click(in<QWidget>(name)); }
    QString text(const char* name) const
    {
        if (auto* edit = child<QLineEdit>(&dialog, name))
            return edit->text();
        return in<QLabel>(name)->text();
    }
    // Replaces the edit's text as a user does (the validator sees each key).
    void type(const char* name, const QString& typed)
    {
        auto* edit = in<QLineEdit>(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
    }
    void useClearanceTools(bool on)
    {
        if (in<QCheckBox>("checkBox_use_clearance_tools")->isChecked() != on)
            click("checkBox_use_clearance_tools");
    }
    void addTool(const QString& name)
    {
        pick(name);
        click("pushButton_add_tool");
    }
    QTreeWidget* tree() const { return in<QTreeWidget>("treeWidget"); }
    void clickEntry(int row)
    {
        QTreeWidget* list = tree();
        const QRect place = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }
    QStringList entryNames() const
    {
        QStringList names;
        for (int row = 0; row < tree()->topLevelItemCount(); ++row)
            names << tree()->topLevelItem(row)->text(0);
        return names;
    }
    QStringList toolIds() const
    {
        QStringList ids;
        for (const Tool* tool : carve.getTools())
            ids << tool->getId();
        return ids;
    }
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const ModalSeam::BoxRecord& box : script.boxes)
            texts << box.text;
        return texts;
    }

    static std::unique_ptr<cuttertest::CutterLibraryFile> library;
    ProjectManager& manager = ProjectManager::getInstance();
    AppDataSandbox sandbox; // before the dialog: no kind defaults at first
    HeadlessWorkspace workspace;
    ModalScript script;
    VCarvePath carve;
    VCarvePathWgt dialog;
};

inline std::unique_ptr<cuttertest::CutterLibraryFile> VCarveKit::library;

} // namespace vcarvekit
