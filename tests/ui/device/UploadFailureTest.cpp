// An upload that fails on its way, against the fake machine over loopback
// TCP: the page tells the user so, with the reason, for a machine that
// refuses it in words, a compression that fails and one that cannot start.

#include "machine/control/ConnectionManager.h"
#include "machine/transfer/FileTransferManager.h"
#include "tests/ui/device/DevicePageOnFake.h"
#include "ui/device/FileStorageRequests.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

using namespace pageonfake;
using testwait::pumpUntil;

// Runs one ordinary storage upload through a table of faults, on a single page and a single fake
// machine. Each case's arrange step plants its fault, the loop then starts the same upload, and
// the checks read the box that comes up. Faults are not undone between cases: the "lz" file type
// stays set once a squeezer case has run, so the machine's refusal comes first in the table.
class UploadFailureShown : public DevicePageOnFake
{
protected:
    FileTransferManager* transfers() const
    {
        return page->machineController()->connectionManager()->fileTransferManager();
    }
    void keepFilesCompressed()
    {
        machine.withCore([](fakemachine::FakeMachineCore& core) { core.setFileType("lz"); });
        machine.push(textFrame(0x90, "ftype = lz"));
        // The pushed line arrives only as events are pumped; an upload started earlier could still
        // see the old type and skip the squeezer. A failed ASSERT here leaves this helper only,
        // not the test.
        ASSERT_TRUE(pumpUntil("the file type", [] {
            return CNCStateManager::getInstance().getFtype() == QLatin1String("lz");
        }));
    }
    // Large enough to travel compressed to a machine that keeps its files so.
    QString writeJob()
    {
        // EXPECT, as ASSERT cannot be used in a function that returns a value. Every case rewrites
        // the same path.
        const QString path = dir.filePath(QStringLiteral("job.nc"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Gives 7130 bytes: 70 lines of 11 and 530 of 12.
        for (int i = 0; i < 600; ++i)
            file.write(QByteArray("G1 X") + QByteArray::number(i % 91) + " F300\n");
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(UploadFailureShown, EachFailedUploadRaisesOneBoxWithItsReason)
{
    struct Case
    {
        const char* name;
        // Run when the loop reaches the case, so building the table plants no fault.
        std::function<void()> arrange;
        const char* title;
        const char* reason;
    };
    const Case cases[] = {
        {"a machine that refuses the upload with its reason",
         [this] {
             machine.withCore([](fakemachine::FakeMachineCore& core) {
                 core.setFaultPlan(fakemachine::FaultPlan().add({fakemachine::Phase::UploadView, 0,
                                                                 1, fakemachine::FaultKind::Cancel,
                                                                 0, "Error: card full"}));
             });
         },
         "information", "The machine answered: Error: card full"},
        {"a squeezer that fails",
         [this] {
             keepFilesCompressed();
             const QString tool = dir.filePath(QStringLiteral("failing-squeezer"));
             QFile script(tool);
             ASSERT_TRUE(script.open(QIODevice::WriteOnly));
             script.write("#!/bin/sh\necho 'No space left on device' >&2\nexit 1\n");
             // Closed before it is run, so the text is on disk and no writer holds the script
             // open.
             script.close();
             // Without the execute bit the script could not start, which is the next case's
             // failure.
             script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
             transfers()->setSqueezerPath(tool);
         },
         "Upload Failed", "No space left on device"},
        {"no squeezer to compress with",
         [this] {
             keepFilesCompressed();
             transfers()->setSqueezerPath(dir.filePath(QStringLiteral("missing/squeezer")));
         },
         "Upload Failed", "Failed to start squeezer.exe. Please check the path."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Boxes of an earlier case would end the wait below at once.
        boxes.boxes.clear();
        // The start is accepted even in the failing cases; the failure arrives later, while events
        // are pumped.
        ASSERT_TRUE(page->fileRequests()->startUpload(writeJob(), QStringLiteral("/sd/gcodes/"),
                                                      QString(), UploadPurpose::StorageUpload));
        ASSERT_TRUE(pumpUntil("the failure shown", [&] { return !asked().empty(); }));
        const std::vector<ModalSeam::BoxRecord> shown = asked();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, c.title);
        EXPECT_TRUE(shown[0].text.contains(QLatin1String(c.reason))) << shown[0].text.toStdString();
        // No events are pumped after the box is seen, so the transfer must already be over by
        // then.
        EXPECT_FALSE(page->machineController()->connectionManager()->isTransferring());
        EXPECT_FALSE(page->transferProgressDialog()->isVisible());
    }
}

} // namespace
