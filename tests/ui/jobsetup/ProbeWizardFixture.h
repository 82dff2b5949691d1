#pragma once
// The probing wizard over the process's machine status, with its
// confirmations answered through the modal seam, and its requests carried
// to a real command layer that records the lines it would send. The test
// plays the machine (report) and the control panel (the public calls it
// makes on the wizard).

#include "machine/control/AdvancedProcessingManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/machine/control/ManagerTestSupport.h"
#include "tests/support/ModalScript.h"
#include "ui/jobsetup/ConfirmWidget.h"
#include "ui/jobsetup/Probe3DTaskManager.h"
#include "widgets/CustomClickedLabels.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct ProbeRequest
{
    int currentTab, modeId;
    double x, y, z, d;
};

struct ToolSettingRequest
{
    double height, diameter;
    bool buffer;
};

class ProbeWizardFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CNCStateManager::getInstance().updateStatus(CNCStatus());
        report(5, 0);
        recorder.attach(commands);
        wizard = std::make_unique<Probe3DTaskManager>();
        wizard->resize(400, 480);
        wizard->show();
        QObject::connect(wizard.get(), &Probe3DTaskManager::sigSetDatas,
                         [this](int tab, int mode, double x, double y, double z, double d) {
                             probes.push_back({tab, mode, x, y, z, d});
                             commands.execute3DProbe(tab, mode, x, y, z, d);
                         });
        QObject::connect(wizard.get(), &Probe3DTaskManager::sigXYZProbe,
                         [this](double h, double d, bool buffer) {
                             toolSettings.push_back({h, d, buffer});
                             commands.xyzProbe(h, d, buffer);
                         });
        QObject::connect(wizard.get(), &Probe3DTaskManager::sigSetchangeTLO,
                         [this](const std::string& c) { toolChanges.push_back(c); });
    }

    void TearDown() override
    {
        wizard.reset();
        CNCStateManager::getInstance().updateStatus(CNCStatus());
    }

    // The machine reports its model index, the spindle's tool and the
    // option flag of its model reply.
    void report(int modelIndex, int tool, bool optionFlag = false)
    {
        status.info.modelCode = modelIndex;
        status.info.modelFlagBit2 = optionFlag;
        status.tool.toolNumber = tool;
        CNCStateManager::getInstance().updateStatus(status);
    }

    template <typename W> W* find(const char* name) const
    {
        W* w = wizard->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void clickCard(const char* name)
    {
        CustomClickedLabels* card = find<CustomClickedLabels>(name);
        ASSERT_TRUE(card->isVisible()) << name;
        QTest::mouseClick(card, Qt::LeftButton);
    }
    void clickButton(const char* name)
    {
        QPushButton* b = find<QPushButton>(name);
        ASSERT_TRUE(b->isVisible()) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    int page() const { return find<QStackedWidget>("stackedWidget")->currentIndex(); }
    bool runEnabled() const { return find<QPushButton>("btnMainNext")->isEnabled(); }

    // Types into a parameter input as a user would.
    void type(const char* input, const QString& text)
    {
        auto* spin = find<UnitDoubleSpinBox>(input)->findChild<QDoubleSpinBox*>();
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, text);
        QTest::keyClick(spin, Qt::Key_Tab);
    }

    // A confirmation step: shows the dialog, clicks its confirm button and
    // notes the command it ended with.
    ModalScript::Step confirm()
    {
        return [this](QDialog& d, const ModalSeam::BoxRecord&) {
            d.show();
            QTest::mouseClick(d.findChild<QPushButton*>("btnMainConfirmWidget"), Qt::LeftButton);
            results.push_back(d.result());
            return d.result();
        };
    }
    ModalScript::Step cancel()
    {
        return [this](QDialog& d, const ModalSeam::BoxRecord&) {
            d.show();
            QTest::mouseClick(d.findChild<QPushButton*>("btnTxtCancel"), Qt::LeftButton);
            results.push_back(d.result());
            return d.result();
        };
    }
    ModalScript::Step escape()
    {
        return [this](QDialog& d, const ModalSeam::BoxRecord&) {
            d.show();
            QTest::keyClick(&d, Qt::Key_Escape);
            results.push_back(d.result());
            return d.result();
        };
    }

    // From page 0 to page 3 with the 3D probe, confirming the tool check.
    void chooseProbePosition(const char* type, const char* position)
    {
        clickCard("wgt0Probe3D");
        clickCard(type);
        script.act(confirm());
        clickCard(position);
    }
    // From page 3 through Run and its confirmation.
    void runFromPreparation()
    {
        clickButton("btnMainNext");
        script.act(confirm());
        clickButton("btnMainNext");
    }

    CNCStatus status;
    ModalScript script;
    manager_test::TempHome home;
    manager_test::Recorder recorder; // outlives the command layer
    AdvancedProcessingManager commands;
    std::unique_ptr<Probe3DTaskManager> wizard;
    std::vector<ProbeRequest> probes;
    std::vector<ToolSettingRequest> toolSettings;
    std::vector<std::string> toolChanges;
    std::vector<int> results;
};
