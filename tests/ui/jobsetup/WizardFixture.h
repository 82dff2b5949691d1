#pragma once
// The job wizard with the diagram attached, over the process's machine
// status, with the apply wait on a fake clock and the boxes answered by
// the modal seam. The machine is played by the test: it reports statuses
// with updateStatus, and every origin the wizard announces is recorded.

#include "machine/protocol/CNCStateManager.h"
#include "render/gcodepreview/PreviewCnc.h"
#include "tests/support/ManualTimerClock.h"
#include "tests/support/ModalScript.h"
#include "ui/jobsetup/JobWizardNavigator.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct AnnouncedOrigin
{
    int anchorIndex;
    double x;
    double y;
};

class WizardFixture : public ::testing::Test
{
protected:
    using Page = MachiningTaskManager::TaskPage;
    using Source = MachiningTaskManager::PageEntrySource;

    void SetUp() override
    {
        clearAll();
        reportOrigin(-360.158, -234.568);
        diagram = std::make_unique<MachineDiagramWidget>();
        wizard = std::make_unique<MachiningTaskManager>();
        JobWizardNavigator::of(*wizard).setClock(clock);
        wizard->setMachineDiagram(diagram.get());
        wizard->resize(600, 420);
        wizard->show();
        QObject::connect(wizard.get(), &MachiningTaskManager::sigWorkOriginConfigured,
                         [this](int anchor, double x, double y) {
                             announced.push_back({anchor, x, y});
                         });
    }

    void TearDown() override
    {
        wizard.reset();
        diagram.reset();
        clearAll();
    }

    static void clearAll()
    {
        MachiningTaskConfig::resetInstanceForTests();
        CNC::vars.resetDefaults();
        CNCStateManager::getInstance().updateStatus(CNCStatus());
    }

    // The machine reports its work origin at (x, y) with the spindle at
    // `spindle` in work coordinates.
    void reportOrigin(double x, double y, QPointF spindle = QPointF(12, 8))
    {
        status.machinePos.x = x + spindle.x();
        status.machinePos.y = y + spindle.y();
        status.workPos.x = spindle.x();
        status.workPos.y = spindle.y();
        CNCStateManager::getInstance().updateStatus(status);
    }
    void reportStatus() { CNCStateManager::getInstance().updateStatus(status); }

    static StockMaterialInfo stock(double length, double width, int origin)
    {
        StockMaterialInfo s;
        s.length = length;
        s.width = width;
        s.height = 10;
        s.originIndex = origin;
        return s;
    }

    void advance(int ms) { clock->advance(ms); }

    template <typename W> W* find(const char* name) const
    {
        W* w = wizard->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }

    // Types a value into an offset field as a user would.
    void type(const char* field, const QString& text)
    {
        auto* spin = find<UnitDoubleSpinBox>(field)->findChild<QDoubleSpinBox*>();
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, text);
    }
    double value(const char* field) { return find<UnitDoubleSpinBox>(field)->getValue(); }

    QStringList originChoices()
    {
        QStringList texts;
        auto* combo = find<QComboBox>("comboBox_origin");
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }
    // Picks a base in the combo with the keyboard.
    void chooseBase(const QString& text)
    {
        auto* combo = find<QComboBox>("comboBox_origin");
        const int target = combo->findText(text);
        ASSERT_GE(target, 0) << text.toStdString();
        while (combo->currentIndex() < target)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > target)
            QTest::keyClick(combo, Qt::Key_Up);
    }

    int page() const { return static_cast<int>(wizard->currentPage()); }

    CNCStatus status;
    std::shared_ptr<ManualTimerClock> clock = std::make_shared<ManualTimerClock>();
    ModalScript boxes;
    std::unique_ptr<MachineDiagramWidget> diagram;
    std::unique_ptr<MachiningTaskManager> wizard;
    std::vector<AnnouncedOrigin> announced;
};
