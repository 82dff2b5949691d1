// The picture preview against the fake machine's card through the real
// machine controller: the dialog's size for small and large pictures, a
// second preview while a download runs, upload notices, an undecodable
// copy kept and shown again without a download, and machine names that
// try to reach outside the dialog's own folder.

#include "base/AppSettings.h"
#include "tests/base/AppSandbox.h"
#include "tests/support/WaitFor.h"
#include "tests/ui/device/storage/FakeMachineLink.h"
#include "ui/device/storage/ImagePreviewDlg.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

using testwait::pumpUntil;
using videotest::FakeMachineLink;

namespace {

// Encodes a plain-coloured picture in memory, giving the fake card a real file that can be
// decoded. The buffer writes straight into the byte array, so the array is complete once save
// returns.
fakemachine::Bytes png(QSize size, const QColor& colour = QColor(200, 60, 40))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return fakemachine::Bytes(bytes.begin(), bytes.end());
}

class PicturePreview : public ::testing::Test
{
protected:
    // Puts three files on the card before connecting: one picture that fits the dialog, one that
    // must be scaled down, and text under a picture's name.
    void SetUp() override
    {
        link.machine.withCore([](fakemachine::FakeMachineCore& core) {
            core.putFile("/sd/gcodes/part.png", png({200, 100}));
            core.putFile("/sd/gcodes/wide.png", png({1000, 500}));
            const std::string junk = "this is no picture";
            core.putFile("/sd/gcodes/broken.png", fakemachine::Bytes(junk.begin(), junk.end()));
        });
        ASSERT_TRUE(link.connect());
        dialog.setMachineController(link.controller.get());
        // A fixed screen size makes the largest shown picture independent of the screen the test
        // runs on. The expected sizes below hold for 1440 x 900 alone.
        dialog.setAvailableScreenSize(QSize(1440, 900));
    }
    // Counts downloads on the machine's side, so a test can compare the number before and after a
    // step and tell a reused copy from a new transfer.
    int downloads()
    {
        return link.machine.withCore(
            [](fakemachine::FakeMachineCore& core) { return core.finishedDownloads(); });
    }
    // Waits until the dialog is visible and has left its downloading text. With no argument, a
    // picture and a failure message both end the wait, so callers must check which came; with an
    // argument, that exact text is awaited.
    testing::AssertionResult shown(const QString& text = QString())
    {
        return pumpUntil("the download's end", [&] {
            return dialog.isVisible() && dialog.text() != QStringLiteral("Downloading...") &&
                   (text.isEmpty() || dialog.text() == text);
        });
    }

    // The order of these members matters. They are destroyed in reverse, so the dialog goes before
    // the link that owns its controller, and the sandbox outlives both.
    AppSandbox sandbox;
    FakeMachineLink link;
    ImagePreviewDlg dialog;
};

} // namespace

TEST_F(PicturePreview, SizesTheDialogByThePictureAndDeletesTheCopy)
{
    // A small picture keeps its size while the dialog stays at 400 x 300. The wide one shrinks
    // from 1000 x 500 to 864 x 432, which keeps the 2:1 shape, and its dialog is 20 px larger each
    // way: 884 x 452.
    const struct
    {
        const char* path;
        QSize pixmap;
        QSize dialogSize;
    } cases[] = {
        {"/sd/gcodes/part.png", {200, 100}, {400, 300}},
        {"/sd/gcodes/wide.png", {864, 432}, {884, 452}},
    };
    for (const auto& c : cases) {
        // Hidden first, because shown() requires visibility and the window left open by the
        // previous case would already meet half of that condition.
        dialog.hide();
        // False means that a download has begun and the result comes later. True, as in the tests
        // below, means that the dialog already has something to show.
        EXPECT_FALSE(dialog.previewRemoteFile(QString::fromLatin1(c.path))) << c.path;
        EXPECT_EQ(dialog.text(), QStringLiteral("Downloading..."));
        ASSERT_TRUE(shown()) << c.path;
        EXPECT_EQ(dialog.imageLabel()->pixmap(Qt::ReturnByValue).size(), c.pixmap) << c.path;
        EXPECT_EQ(dialog.size(), c.dialogSize) << c.path;
        EXPECT_TRUE(dialog.localPath().startsWith(dialog.copyFolder() + "/")) << c.path;
        // The path is still known after the picture is decoded, but the file behind it is gone;
        // the pixmap lives on in the label.
        EXPECT_FALSE(QFile::exists(dialog.localPath())) << c.path;
    }
}

TEST_F(PicturePreview, SecondPreviewDuringADownloadCannotStartOne)
{
    // 64 KiB of one repeated byte gives the first dialog a transfer that is still running when the
    // second one asks. The content need not decode, since the final wait accepts any outcome.
    link.machine.withCore([](fakemachine::FakeMachineCore& core) {
        core.putFile("/sd/gcodes/big.png", fakemachine::Bytes(64 * 1024, 7));
    });
    EXPECT_FALSE(dialog.previewRemoteFile(QStringLiteral("/sd/gcodes/big.png")));
    ImagePreviewDlg second;
    // Both dialogs share one controller, and therefore its single running download. The refusal is
    // final for the second dialog, so its call returns true with the message set.
    second.setMachineController(link.controller.get());
    EXPECT_TRUE(second.previewRemoteFile(QStringLiteral("/sd/gcodes/part.png")));
    EXPECT_EQ(second.text(), QStringLiteral("Failed to start download"));

    // Upload notices meanwhile change nothing.
    emit link.controller->sigTransferFinished(UploadSuccess, QString(), true);
    emit link.controller->sigTransferFinished(UploadFailed, QStringLiteral("no"), true);
    EXPECT_EQ(dialog.text(), QStringLiteral("Downloading..."));
    EXPECT_FALSE(dialog.isVisible());
    // Lets the real download finish before the fixture is torn down, and shows that the upload
    // notices did not make the dialog stop waiting for its own transfer.
    ASSERT_TRUE(shown());
}

TEST_F(PicturePreview, UndecodableCopyIsKeptAndShownAgainWithoutADownload)
{
    EXPECT_FALSE(dialog.previewRemoteFile(QStringLiteral("/sd/gcodes/broken.png")));
    ASSERT_TRUE(shown(QStringLiteral("Failed to load image")));
    const QString copy = dialog.localPath();
    EXPECT_TRUE(QFile::exists(copy));
    // Taken after the first download has ended, so any increase by the last check could come only
    // from the second preview.
    const int before = downloads();

    dialog.hide();
    EXPECT_TRUE(dialog.previewRemoteFile(QStringLiteral("/sd/gcodes/broken.png")));
    EXPECT_EQ(dialog.text(), QStringLiteral("Failed to load image"));
    EXPECT_EQ(dialog.localPath(), copy);
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(downloads(), before);
    // A message gets a dialog of 800 x 600, not the 400 x 300 used for a small picture.
    EXPECT_EQ(dialog.size(), QSize(800, 600));
}

TEST_F(PicturePreview, MachineNamesCannotReachOutsideTheDialogsFolder)
{
    // Where a copy named after the machine's path would have gone.
    const QString appData = AppSettings::appDataDir();
    QDir().mkpath(appData + "/GCodes");
    // Both paths climb out of the data folder. In the second, the three steps up undo "a",
    // "GCodes" and the data folder itself, so x.png lands beside that folder, just as victim.png
    // does.
    const QStringList victims = {
        QDir::cleanPath(appData + "/GCodes/../../victim.png"),
        QDir::cleanPath(appData + "/GCodes/a/../../../x.png"),
    };
    for (const QString& victim : victims) {
        QDir().mkpath(QFileInfo(victim).absolutePath());
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The victims are valid pictures, so a dialog that opened one would show a pixmap and fail
        // the null check below.
        const fakemachine::Bytes bytes = png({20, 20});
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    for (const char* name : {"../../victim.png", "a/../../../x.png"}) {
        dialog.hide();
        dialog.previewRemoteFile(QString::fromLatin1(name));
        ASSERT_TRUE(shown()) << name;
        EXPECT_TRUE(dialog.localPath().startsWith(dialog.copyFolder() + "/")) << name;
        EXPECT_FALSE(QFileInfo(dialog.localPath()).fileName().contains("..")) << name;
        // Nothing of the victim's was shown.
        EXPECT_TRUE(dialog.imageLabel()->pixmap(Qt::ReturnByValue).isNull()) << name;
    }
    // A decoded copy is deleted after showing, so a victim mistaken for the dialog's copy would be
    // missing here.
    for (const QString& victim : victims)
        EXPECT_TRUE(QFile::exists(victim)) << victim.toStdString();
}

TEST_F(PicturePreview, WithoutAControllerOrLinkTheDialogSaysSo)
{
    // No controller is ever set on this dialog, so there is nothing to wait for: the call returns
    // true with the message already in place.
    ImagePreviewDlg alone;
    EXPECT_TRUE(alone.previewRemoteFile(QStringLiteral("/sd/gcodes/part.png")));
    EXPECT_EQ(alone.text(), QStringLiteral("Machine controller not available"));
}
