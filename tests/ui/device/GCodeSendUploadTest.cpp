// A job handed to the Device page and its upload to the machine, against
// the fake machine over loopback TCP: the questions of Send to Machine and
// what each answer does with the job's file.

#include "tests/ui/device/DevicePageOnFake.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/connection/DevicesConnectDlg.h"

#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

namespace {

using namespace pageonfake;

QString writeJob(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("G0 X1\nG1 X2 F100\n");
    return path;
}

class GCodeSendUpload : public DevicePageOnFake
{
};

class GCodeSendUploadOffline : public DevicePageOnFake
{
protected:
    GCodeSendUploadOffline() { connectOnStart = false; }
};

} // namespace

TEST_F(GCodeSendUploadOffline, WithoutAMachineOkWaitsForItAndCancelDeletesTheJob)
{
    QTemporaryDir dir;
    const QString refused = writeJob(dir, QStringLiteral("refused.nc"));
    boxes.answer(QMessageBox::Cancel);
    page->sendToMachine(refused);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Information");
    EXPECT_EQ(boxes.boxes[0].text,
              "No machine is currently connected. Do you want to connect to a machine?");
    EXPECT_EQ(boxes.boxes[0].buttons, (QStringList{"Ok", "Cancel"}));
    EXPECT_FALSE(QFile::exists(refused));
    EXPECT_TRUE(page->pendingGCodePath().isEmpty());
    EXPECT_TRUE(page->loadedFile().isEmpty());

    const QString job = writeJob(dir, QStringLiteral("job.nc"));
    boxes.answer(QMessageBox::Ok);
    page->sendToMachine(job);
    EXPECT_TRUE(QFile::exists(job));
    EXPECT_EQ(page->pendingGCodePath(), job);
    EXPECT_TRUE(page->loadedFile().isEmpty());
    ASSERT_NE(page->devicesDialog(), nullptr);
    EXPECT_TRUE(page->devicesDialog()->isVisible());

    ASSERT_TRUE(connect());
    EXPECT_EQ(page->loadedFile(), job);
    EXPECT_TRUE(page->pendingGCodePath().isEmpty());
}

TEST_F(GCodeSendUpload, WithAJobLoadedCancelDeletesTheNewOneAndOkLoadsIt)
{
    QTemporaryDir dir;
    const QString first = writeJob(dir, QStringLiteral("first.nc"));
    page->sendToMachine(first);
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_EQ(page->controlPanel()->getSelectLocalFilePath(), first);

    const QString second = writeJob(dir, QStringLiteral("second.nc"));
    boxes.answer(QMessageBox::Cancel);
    page->sendToMachine(second);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Information");
    EXPECT_EQ(boxes.boxes[0].text, QString::fromUtf8("An NC file is already loaded in the current "
                                                     "interface. Are you sure you want to open a "
                                                     "new NC file?\u200c"));
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_EQ(page->controlPanel()->getSelectLocalFilePath(), first);

    // The machine holds a selected file; a new local job replaces it.
    CNCStateManager::getInstance().setStrSelectFilePath("/sd/gcodes/first.nc");
    const QString third = writeJob(dir, QStringLiteral("third.nc"));
    boxes.answer(QMessageBox::Ok);
    page->sendToMachine(third);
    EXPECT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(page->controlPanel()->getSelectLocalFilePath(), third);
    EXPECT_EQ(CNCStateManager::getInstance().getStrSelectFilePath(), "");
}
