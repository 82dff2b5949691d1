#pragma once
// The fixtures of the Device page's roads on the fake machine. A
// FakeMachineRoad starts the program's machine status afresh and lets the
// window, the machine and the device list's network go after each test; a
// road sets the network up itself. A FakeMillRoad also puts the machine's
// link at a loopback address of the road's own and aims the network there
// with "FakeMill" known by name. A road makes the machine answer as it
// needs in its own SetUp. The open project holds the fake's machine
// record, which tells how far Z travels.

#include "machine/protocol/CNCStateManager.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/FakeMachineRecord.h"
#include "tests/support/fakemachine/FakeMachine.h"

#include <QString>

#include <gtest/gtest.h>

class FakeMachineRoad : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        CNCStateManager::getInstance().reset();
        fakemachine::giveProjectTheMachinesZ();
    }
    void TearDown() override
    {
        delete window.data();
        machine.stop();
        network.tearDown();
        CNCStateManager::getInstance().reset();
        WindowFixture::TearDown();
    }

    KnownMachineNetwork network;
    fakemachine::FakeMachine machine;
};

class FakeMillRoad : public FakeMachineRoad
{
protected:
    void SetUp() override
    {
        FakeMachineRoad::SetUp();
        ASSERT_TRUE(network.claimAddress(machine));
        ASSERT_TRUE(network.setUp({{"FakeMill", "192.168.1.40"}}, QStringLiteral("FakeMill")));
    }
};
