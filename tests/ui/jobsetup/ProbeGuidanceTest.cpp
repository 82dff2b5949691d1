// The probing wizard's guidance: the caption windows of every position,
// the program's own animations against them, the sequence clock that
// follows the animation's frames, the fitting of images to a small frame,
// and the pages that show them, driven by clicks offscreen.
#include "ui/jobsetup/ProbeGuidance.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/jobsetup/ProbeWizardFixture.h"
#include "ui/jobsetup/Probe3DProgressDlg.h"
#include "ui/jobsetup/ProbeSequencePlayer.h"
#include "ui/jobsetup/ProbeWizardFit.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <vector>

namespace {

// A looping GIF of one-pixel frames with the given delays (1/100 s).
QString writeTinyGif(const QTemporaryDir& dir, const char* name, const std::vector<int>& delaysCs)
{
    // The file is built in memory and written once. The returned path is good only while dir
    // lives, since a QTemporaryDir removes its directory when it is destroyed.
    QByteArray g("GIF89a");
    // Appends a 16-bit number with the low byte first, as GIF stores it: a delay of 402 is 0x0192
    // and goes out as 0x92, 0x01. Bits above the sixteenth are dropped.
    auto u16 = [&g](int v) {
        g.append(char(v & 0xFF));
        g.append(char((v >> 8) & 0xFF));
    };
    u16(1);
    u16(1);
    g.append(char(0x80)); // a global table of two colours
    g.append(char(0));
    g.append(char(0));
    // The length is given because the data holds zero bytes; without it QByteArray would stop at
    // the first one.
    g.append(QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6));
    g.append(QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19));
    for (int delay : delaysCs) {
        g.append(QByteArray("\x21\xF9\x04\x04", 4));
        u16(delay);
        g.append(QByteArray("\x00\x00", 2));
        g.append(char(0x2C));
        u16(0);
        u16(0);
        u16(1);
        u16(1);
        g.append(char(0));
        g.append(QByteArray("\x02\x02\x44\x01\x00", 5)); // clear, pixel 0, end
    }
    g.append(char(0x3B));
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The QFile flushes and closes when the function returns, so the caller finds the whole file
    // on disk.
    file.write(g);
    return path;
}

TEST(ProbeGuidance, BossCornerCaptionsFollowTheirWindows)
{
    // A window includes its start and excludes its end: 2499 still gives caption 0, 2500 gives 1.
    // At 12000 the last window is over and the answer is -1, as it is for a negative clock.
    const ProbeGuidance g = probeGuidanceForPosition(7);
    ASSERT_EQ(g.sequenceCaptions.size(), 3);
    const struct
    {
        int clock, caption;
    } cases[] = {{0, 0},     {2499, 0},   {2500, 1},   {6519, 1}, {6520, 2},
                 {11999, 2}, {12000, -1}, {20000, -1}, {-1, -1}};
    // With a count of 3 every window takes part. The call after the loop passes 2, so 7000, which
    // lies in the third window, gives -1.
    for (const auto& c : cases)
        EXPECT_EQ(probeCaptionIndexAt(g.captionWindows, 3, c.clock), c.caption) << c.clock;
    // Only windows that have a caption count.
    EXPECT_EQ(probeCaptionIndexAt(g.captionWindows, 2, 7000), -1);
    EXPECT_EQ(g.sequenceCaptions[0], "Probe the top of the boss to set Z height");
    EXPECT_TRUE(g.sequenceCaptions[2].startsWith("Reset position, move out along Y"));
}

TEST(ProbeGuidance, EveryPositionsAnimationsLastTheirCaptions)
{
    std::vector<std::pair<int, ProbeGuidance>> all;
    // Cards 7 to 20 make the 14 positions; manual tool setting joins them under 0, which serves
    // only as a label in the trace.
    for (int card = 7; card <= 20; ++card)
        all.emplace_back(card, probeGuidanceForPosition(card));
    all.emplace_back(0, manualToolSettingGuidance());
    for (const auto& [card, g] : all) {
        SCOPED_TRACE(card);
        ASSERT_FALSE(g.sequenceCaptions.isEmpty());
        EXPECT_EQ(g.sequenceCaptions.size(), g.captionWindows.size());
        EXPECT_FALSE(g.preparationCaption.isEmpty());
        QMovie preparation(g.preparationAnimation);
        EXPECT_TRUE(preparation.isValid()) << g.preparationAnimation.toStdString();
        QMovie sequence(g.sequenceAnimation);
        ASSERT_TRUE(sequence.isValid()) << g.sequenceAnimation.toStdString();
        // The file's own delays (a movie's shrink by its decoding time).
        QImageReader reader(g.sequenceAnimation);
        // Each stored delay goes through probeSequenceFrameDelay, so total is the length in the
        // player's own time. If it were shorter than the end of the last window, the animation
        // would start over while a caption was still due.
        int total = 0;
        int frames = 0;
        // read() returns a null image after the last frame or on an error, so the frame count is
        // then compared with the movie's to rule out an early stop.
        for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read(), ++frames)
            total += probeSequenceFrameDelay(reader.nextImageDelay());
        EXPECT_EQ(frames, sequence.frameCount());
        EXPECT_GE(total, g.captionWindows.back().second) << g.sequenceAnimation.toStdString();
    }
    EXPECT_EQ(probeGuidanceForPosition(17).captionWindows.back(), qMakePair(12530, 20920));
    EXPECT_TRUE(probeGuidanceForPosition(15).sequenceCaptions[1].contains(QChar(0x2212)));
    EXPECT_EQ(manualToolSettingGuidance().captionWindows.back(), qMakePair(1700, 5200));
    // 6 lies just below the first card, and a number without guidance gives an empty animation
    // path.
    EXPECT_TRUE(probeGuidanceForPosition(6).sequenceAnimation.isEmpty());
}

TEST(ProbeGuidance, EveryPictureTheWizardNamesIsAResource)
{
    QFile sheet(":/qss/whiteStyle.qss");
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(sheet.readAll());
    QStringList paths;
    const QRegularExpression url(R"(url\((:/images/(?:ControlImage/Probe3D_|Basic/)[^)]+)\))");
    for (auto it = url.globalMatch(text); it.hasNext();)
        paths << it.next().captured(1);
    // A pattern that matched nothing would leave the loop at the end with little to check; the
    // lower limit makes that fail.
    EXPECT_GE(paths.size(), 21); // the 3 setup tools, 4 features, 14 positions
    // Each corner has one picture for manual tool setting and one for the boss corner, 8 paths in
    // all.
    for (const char* corner : {"TopLeft", "TopRight", "BottomLeft", "BottomRight"})
        paths << QStringLiteral(":/images/ControlImage/Probe3D_ManualTooSetting_%1.svg").arg(corner)
              << QStringLiteral(":/images/ControlImage/Probe3D_FindBossCorner%1.svg").arg(corner);
    paths << ":/images/Basic/success.svg"
          << ":/images/Basic/warning.svg";
    for (const QString& path : paths)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
}

TEST(ProbeGuidance, ShortFrameDelaysCountAsATenthOfASecond)
{
    // The limit lies at 20 ms: 19 is raised to 100, 20 stays as it is.
    for (int delay : {0, 1, 10, 19})
        EXPECT_EQ(probeSequenceFrameDelay(delay), 100) << delay;
    EXPECT_EQ(probeSequenceFrameDelay(20), 20);
    EXPECT_EQ(probeSequenceFrameDelay(250), 250);

    QTemporaryDir dir;
    QLabel picture;
    QWidget owner;
    // The player is declared after picture and owner, so it is destroyed first, while both
    // pointers it was given are still good.
    ProbeSequencePlayer player(&picture, &owner);
    ASSERT_TRUE(player.load(writeTinyGif(dir, "short.gif", {1, 1, 1, 2, 50}), 386, 216));
    std::vector<int> clocks;
    // clock() is the time at which the shown frame starts. The delays of 10, 10, 10, 20 and 500 ms
    // count as 100, 100, 100, 20 and 500, so the frames start at 0, 100, 200, 300 and 320; the
    // last delay does not enter.
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_TRUE(player.movie()->jumpToFrame(frame));
        clocks.push_back(player.clock());
    }
    EXPECT_EQ(clocks, (std::vector<int>{0, 100, 200, 300, 320}));
}

TEST(ProbeGuidance, TheCaptionFollowsTheAnimationAndStartsOverWithIt)
{
    const ProbeGuidance g = probeGuidanceForPosition(8);
    QTemporaryDir dir;
    QLabel picture;
    QWidget owner;
    ProbeSequencePlayer player(&picture, &owner);
    // The captions go in before the animation loads, so that the first one can show as soon as the
    // load is done.
    player.setCaptions(g.sequenceCaptions, g.captionWindows);
    // Frames that start at 0, 2500, 6520 and 12000 ms.
    ASSERT_TRUE(player.load(writeTinyGif(dir, "corner.gif", {250, 402, 548, 100}), 386, 216));
    // The overlay is a child of picture, and a child counts as visible only when its parent is
    // shown.
    picture.show();
    QLabel* overlay = player.overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->objectName(), "Probe3DTaskManager_label");
    EXPECT_EQ(overlay->parentWidget(), &picture);
    EXPECT_EQ(overlay->text(), g.sequenceCaptions[0]); // time 0 before any frame
    const struct
    {
        int frame, clock, caption;
    } steps[] = {{0, 0, 0}, {1, 2500, 1}, {2, 6520, 2}, {3, 12000, -1}, {0, 0, 0}, {1, 2500, 1}};
    // From frame 3 the movie returns to frame 0, and the clock has to fall from 12000 to 0 instead
    // of adding up. At 12000 no window is open, so the overlay is hidden.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.frame);
        ASSERT_TRUE(player.movie()->jumpToFrame(s.frame));
        EXPECT_EQ(player.clock(), s.clock);
        EXPECT_EQ(player.shownCaption(), s.caption);
        EXPECT_EQ(overlay->isVisible(), s.caption >= 0);
        if (s.caption >= 0) {
            EXPECT_EQ(overlay->text(), g.sequenceCaptions[s.caption]);
        }
    }
}

TEST(ProbeGuidance, AnAnimationThatCannotLoadShowsNothing)
{
    const ProbeGuidance g = probeGuidanceForPosition(7);
    QTemporaryDir dir;
    QLabel picture;
    QWidget owner;
    picture.show();
    ProbeSequencePlayer player(&picture, &owner);
    player.setCaptions(g.sequenceCaptions, g.captionWindows);
    // A good load first gives the failures something to clear: a movie on the picture, a visible
    // overlay and its text.
    ASSERT_TRUE(player.load(writeTinyGif(dir, "good.gif", {250, 250}), 386, 216));
    EXPECT_TRUE(player.overlay()->isVisible());
    EXPECT_EQ(picture.movie(), player.movie());

    QFile broken(dir.filePath("broken.gif"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("GIF89a but nothing more"); // a header without a frame
    broken.close();
    for (const QString& path : {dir.filePath("broken.gif"), dir.filePath("missing.gif")}) {
        EXPECT_FALSE(player.load(path, 386, 216));
        EXPECT_EQ(picture.movie(), nullptr);
        EXPECT_FALSE(player.overlay()->isVisible());
        EXPECT_TRUE(player.overlay()->text().isEmpty());
        EXPECT_EQ(player.shownCaption(), -1);
    }
}

TEST(ProbeGuidance, ImagesFitASmallFrame)
{
    // A stacked widget 100 px high with 32 px title rows and probe-diameter
    // row (and its 8 px spacing on page 1).
    EXPECT_EQ(probeAvailableHeight(100, 32, 0), 60);
    EXPECT_EQ(probeSingleRowCap(60, false), 40);
    EXPECT_EQ(probeAvailableHeight(100, 32, 32 + 8), 60);
    EXPECT_EQ(probeTwoRowCap(60), 40);
    // Room to spare.
    EXPECT_EQ(probeAvailableHeight(400, 32, 0), 338);
    // The single row takes 26 px off 338, and 56 with the flag set. From 60 that would leave 34
    // and 4, so both calls return the least cap, 40.
    EXPECT_EQ(probeSingleRowCap(338, false), 312);
    EXPECT_EQ(probeSingleRowCap(338, true), 282);
    EXPECT_EQ(probeTwoRowCap(338), 138);
    EXPECT_EQ(probeSingleRowCap(60, true), 40);

    // The page-4 picture: the animation's aspect, the height left, 40 at least.
    EXPECT_EQ(probeSequencePictureHeight(500, 386, 386, 216), 216);
    EXPECT_EQ(probeSequencePictureHeight(100, 386, 386, 216), 100);
    // A width of 50 px gives 50 * 216 / 386, about 28, which is raised to 40.
    EXPECT_EQ(probeSequencePictureHeight(500, 50, 386, 216), 40);
    // A source size that is not positive falls back to the 386 x 216 aspect: 193 * 216 / 386 =
    // 108.
    EXPECT_EQ(probeSequencePictureHeight(500, 193, -1, 216), 108);
    EXPECT_EQ(probeSequencePictureHeight(500, 193, 0, 0), 108);
    // The caption overlay over a 50 px picture is 40 px wide.
    EXPECT_EQ(probeCaptionOverlayWidth(50), 40);
    // The overlay is 20 px narrower than the picture, but at least 40: 61 gives 41, while 60 and
    // 50 both give 40.
    EXPECT_EQ(probeCaptionOverlayWidth(60), 40);
    EXPECT_EQ(probeCaptionOverlayWidth(61), 41);
    EXPECT_EQ(probeCaptionOverlayWidth(386), 366);
}

TEST(ProbeGuidance, ANarrowPictureGetsA40PixelOverlay)
{
    QTemporaryDir dir;
    QWidget owner;
    QLabel picture(&owner);
    owner.show();
    ProbeSequencePlayer player(&picture, &owner);
    const ProbeGuidance g = probeGuidanceForPosition(7);
    player.setCaptions(g.sequenceCaptions, g.captionWindows);
    ASSERT_TRUE(player.load(writeTinyGif(dir, "narrow.gif", {250}), 386, 216));
    picture.setGeometry(0, 0, 50, 80);
    // The aspect comes from the 386 x 216 passed to load, not from the one-pixel GIF. It gives
    // about 28 px of height at this width, raised to 40, and the movie is stretched to match. The
    // overlay starts 10 px in and is 40 px wide, so it reaches the picture's right edge.
    player.fit(50, 200);
    EXPECT_EQ(picture.height(), 40);
    EXPECT_EQ(player.overlay()->width(), 40);
    EXPECT_EQ(player.overlay()->pos(), QPoint(10, 0));
    EXPECT_EQ(player.movie()->scaledSize(), QSize(50, 40));
}

class ProbeGuidancePages : public ProbeWizardFixture
{
};

TEST_F(ProbeGuidancePages, ASmallFrameCapsTheCardImages)
{
    wizard->resize(400, 160); // the wizard's least height: 104 px for the pages
    // Layout work is posted as events, so it has to be delivered before a height is read.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    ASSERT_LE(find<QStackedWidget>("stackedWidget")->height(), 110);
    for (const char* image :
         {"page0_Probe3D_image", "page0_Probe3DRod_image", "page0_ManualToolSetting"})
        EXPECT_EQ(find<QLabel>(image)->height(), 40) << image;
    clickCard("wgt0Probe3D");
    QCoreApplication::processEvents();
    EXPECT_EQ(find<QLabel>("FindBossCorner_image")->height(), 40);

    // The cap has to be worked out anew when the frame grows; one that only shrank would leave the
    // image at 40.
    wizard->resize(400, 700);
    QCoreApplication::processEvents();
    EXPECT_GT(find<QLabel>("FindBossCorner_image")->height(), 40);
}

TEST_F(ProbeGuidancePages, ManualToolSettingOffersTheLowerLeftCardOnly)
{
    // A card counts as dimmed only with an opacity effect of exactly 0.45; a label without an
    // effect, or with another kind, is not dimmed.
    auto dimmed = [this](const char* image) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(find<QLabel>(image)->graphicsEffect());
        return effect && effect->opacity() == 0.45;
    };
    const char* const corners[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight"};
    clickCard("wgt0ManualToolSetting");
    for (const char* corner : corners) {
        const QString image = QStringLiteral("FindBossCorner%1_image").arg(corner);
        QLabel* label = find<QLabel>(image.toLatin1().constData());
        EXPECT_EQ(
            label->styleSheet(),
            QStringLiteral("image: url(:/images/ControlImage/Probe3D_ManualTooSetting_%1.svg);")
                .arg(corner));
        EXPECT_EQ(dimmed(image.toLatin1().constData()), QString(corner) != "BottomLeft") << corner;
    }
    clickCard("wgtFindBossCornerTopRight");
    EXPECT_TRUE(script.boxes.empty());

    // Back to the 3D probe: the boss corners again, all four to choose.
    clickButton("btnTxtBack");
    clickCard("wgt0Probe3D");
    clickCard("wgtFindBossCorner");
    for (const char* corner : corners) {
        const QString image = QStringLiteral("FindBossCorner%1_image").arg(corner);
        EXPECT_EQ(find<QLabel>(image.toLatin1().constData())->styleSheet(),
                  QStringLiteral("image: url(:/images/ControlImage/Probe3D_FindBossCorner%1.svg);")
                      .arg(corner));
        EXPECT_FALSE(dimmed(image.toLatin1().constData())) << corner;
    }
    // The answer is queued before the click, because the box has to find it when it opens. The
    // single record also shows that the click on the dimmed card left none.
    script.answer(ConfirmWidget::Cancelled);
    clickCard("wgtFindBossCornerTopRight");
    EXPECT_EQ(script.boxes.size(), 1u);
}

TEST_F(ProbeGuidancePages, PreparationAndSequencePagesShowTheirGuidance)
{
    chooseProbePosition("wgtFindBossCorner", "wgtFindBossCornerTopLeft");
    ASSERT_EQ(page(), 3);
    auto* caption = find<QLabel>("_wg3Find");
    EXPECT_TRUE(caption->text().startsWith("Move the probe above the red dot, about 5mm above the "
                                           "boss surface"));
    EXPECT_EQ(caption->height(), 50);
    QLabel* preparation = find<QLabel>("wgt3FindBossCenter_image");
    ASSERT_NE(preparation->movie(), nullptr);
    EXPECT_EQ(preparation->movie()->fileName(),
              ":/images/ControlImage/Probe3D_FindBossCornerTopLeft.gif");

    clickButton("btnMainNext");
    ASSERT_EQ(page(), 4);
    QLabel* picture = find<QLabel>("lbl4Picture");
    ASSERT_NE(picture->movie(), nullptr);
    EXPECT_EQ(picture->movie()->fileName(),
              ":/images/ControlImage/Probe3D_FindBossCornerTopLeftSequence.gif");
    QLabel* overlay = find<QLabel>("Probe3DTaskManager_label");
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->text(), "Probe the top of the boss to set Z height");
    for (const char* column : {"wgtXStartOffset", "wgtYStartOffset", "wgtSideProbingDepth"})
        EXPECT_TRUE(find<QWidget>(column)->isVisible()) << column;
    // The animation starts on the next turn of the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(picture->movie()->state(), QMovie::Running);

    // Leaving the page stops the movie but keeps it on the label, while the overlay is hidden and
    // its text cleared.
    clickButton("btnTxtBack");
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(picture->movie()->state(), QMovie::NotRunning);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(overlay->text().isEmpty());
}

// The number of colours a widget paints: a picture the style sheet binds by
// object name paints more than its background.
int coloursOf(QWidget* w)
{
    // Only every second pixel in each direction is sampled, so the result can fall short of the
    // real number of colours but never exceed it.
    const QImage image = w->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

TEST_F(ProbeGuidancePages, ThePagesShowTheirPicturesUnderTheApplicationSheet)
{
    QFile sheet(":/qss/whiteStyle.qss");
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    // The sheet is set on the wizard, and its child widgets, later the progress dialog too, take
    // their rules from it.
    wizard->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    wizard->resize(420, 480);
    QCoreApplication::processEvents();
    const QString out = QString::fromStdString(brenwick::test::testOutputDir());
    auto save = [&](const char* name) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(wizard->grab().save(out + "/" + name)) << name;
    };

    for (const char* image :
         {"page0_Probe3D_image", "page0_Probe3DRod_image", "page0_ManualToolSetting"})
        EXPECT_GT(coloursOf(find<QLabel>(image)), 3) << image;
    save("probe-wizard-page0.png");
    clickCard("wgt0Probe3D");
    for (const char* image : {"FindBossCorner_image", "FindPocketCorner_image",
                              "FindBossCenter_image", "FindPocketCenter_image"})
        EXPECT_GT(coloursOf(find<QLabel>(image)), 3) << image;
    save("probe-wizard-page1.png");
    clickCard("wgtFindBossCorner");
    EXPECT_GT(coloursOf(find<QLabel>("FindBossCornerTopLeft_image")), 3);
    save("probe-wizard-page2.png");
    // The card opens a confirmation, so the answer has to be ready before the click; confirming it
    // lets the wizard go on.
    script.act(confirm());
    clickCard("wgtFindBossCornerTopLeft");
    save("probe-wizard-page3.png");
    clickButton("btnMainNext");
    QMovie* movie = find<QLabel>("lbl4Picture")->movie();
    ASSERT_NE(movie, nullptr);
    movie->setPaused(true);
    // Frame by frame from the start into the X step (frame 10 starts at
    // 2500 ms): the clock counts the frames it sees.
    ASSERT_TRUE(movie->jumpToFrame(0));
    for (int frame = 1; frame <= 14; ++frame)
        ASSERT_TRUE(movie->jumpToNextFrame());
    EXPECT_TRUE(find<QLabel>("Probe3DTaskManager_label")->text().startsWith("Move out along X"));
    save("probe-wizard-page4.png");

    // The dialog is a child of the wizard yet lives on the stack. It is destroyed at the end of
    // the test, before the fixture's wizard, and takes itself out of the parent's children, so it
    // is not deleted twice.
    Probe3DProgressDlg progress(wizard.get(), QString(), QString());
    progress.setProgress();
    progress.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(progress.grab().save(out + "/probe-progress.png"));
    EXPECT_GT(coloursOf(progress.findChild<QPushButton*>("ControlWidgetDisplayPanel_btnStop")), 3);
}

} // namespace
