// The BLE thread may outlive the program's static objects: a quit while a
// connect holds it past its stop wait lets it go, and the BluFi clients it
// owns are destroyed when it ends. Each client holds the adapter owners'
// record, so its last erase meets a live record, never a destroyed static.
// The road runs in a fresh copy of this test program, where nothing made
// the record before the exit handler below was registered: that handler
// then runs after the record's static is destroyed, as such a late thread
// does.
#include "machine/ble/BleAdapterOwners.h"
#include "machine/ble/BluetoothDeviceScanner.h"
#include "machine/ble/BlufiClient.h"
#include "tests/machine/ble/BlufiTestKeys.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace {

const char* const kChildVariable = "BRENWICK_BLE_SHUTDOWN_CHILD";

BlufiClient* lateClient = nullptr;
std::weak_ptr<BleAdapterOwners> lateRecord;

// After the statics: the client ends on a thread of its own, as the BLE
// thread's objects do when it finally ends. The exit code says what held.
void endTheClientLate()
{
    const std::shared_ptr<BleAdapterOwners> record = lateRecord.lock();
    if (!record)
        _exit(3); // nothing kept the record
    if (!record->hasCallbackOwner(lateClient))
        _exit(4);
    std::thread([] { delete lateClient; }).join();
    _exit(record->hasCallbackOwner(lateClient) ? 5 : 0);
}

} // namespace

TEST(BleShutdownOrder, AClientEndingAfterTheStaticsGivesTheAdapterBack)
{
    char self[] = "/proc/self/exe";
    std::string filter = "--gtest_filter=BleShutdownOrderChild.DISABLED_ExitsWhileAClientLives";
    std::string disabled = "--gtest_also_run_disabled_tests";
    std::vector<char*> arguments{self, filter.data(), disabled.data(), nullptr};
    std::vector<std::string> variables{std::string(kChildVariable) + "=1"};
    for (char** v = environ; *v; ++v)
        variables.emplace_back(*v);
    std::vector<char*> environment;
    for (std::string& v : variables)
        environment.push_back(v.data());
    environment.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self, nullptr, nullptr, arguments.data(), environment.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the copy ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "3: the record was gone, 4: the client was not its owner, 5: its erase was lost";
}

// Run only by the test above, in a fresh process (disabled in the suite).
TEST(BleShutdownOrderChild, DISABLED_ExitsWhileAClientLives)
{
    if (!std::getenv(kChildVariable))
        GTEST_SKIP() << "run by BleShutdownOrder in a copy of its own";
    // Registered before anything makes the record: runs after its static
    // is destroyed.
    std::atexit(endTheClientLate);
    lateClient = new BlufiClient(blufi_test::testKeys());
    BluetoothDeviceScanner::RegisterControllerCallbackOwner(*BleAdapterOwners::shared(),
                                                            lateClient);
    lateRecord = BleAdapterOwners::shared();
    std::exit(0);
}
