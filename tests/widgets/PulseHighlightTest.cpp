#include "widgets/ImagePulseHighlighter.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A container with a target at (10, 20), 100 by 50, and a highlighter.
struct PulseScene
{
    PulseScene()
    {
        container.resize(300, 200);
        target = new QWidget(&container);
        target->setGeometry(10, 20, 100, 50);
        container.show();
    }
    QPropertyAnimation* animation() const { return highlighter->findChild<QPropertyAnimation*>(); }
    // Children of `parent` that are overlays (plain widgets with an effect).
    static QWidget* overlayIn(QWidget* parent)
    {
        for (QWidget* w : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->graphicsEffect())
                return w;
        }
        return nullptr;
    }
    static double opacityOf(QWidget* overlay)
    {
        return static_cast<QGraphicsOpacityEffect*>(overlay->graphicsEffect())->opacity();
    }
    static void flushDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget container;
    QPointer<QWidget> target;
    std::unique_ptr<ImagePulseHighlighter> highlighter = std::make_unique<ImagePulseHighlighter>();
};

} // namespace

TEST(PulseHighlight, FrameSurroundsTheTargetAndFadesOutAtTheEnd)
{
    PulseScene scene;
    scene.highlighter->play(scene.target, &scene.container);
    QWidget* outer = PulseScene::overlayIn(&scene.container);
    QWidget* inner = PulseScene::overlayIn(scene.target);
    ASSERT_TRUE(outer && inner);
    EXPECT_EQ(outer->geometry(), QRect(6, 16, 108, 58));
    EXPECT_EQ(inner->geometry(), QRect(0, 0, 100, 50));
    EXPECT_TRUE(outer->isVisible() && inner->isVisible());
    EXPECT_TRUE(outer->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(inner->testAttribute(Qt::WA_TransparentForMouseEvents));

    QPropertyAnimation* animation = scene.animation();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->duration(), 1600);
    animation->setCurrentTime(800); // both overlays fade together
    EXPECT_GT(PulseScene::opacityOf(outer), 0.8);
    EXPECT_DOUBLE_EQ(PulseScene::opacityOf(inner), PulseScene::opacityOf(outer));
    animation->setCurrentTime(1600);
    EXPECT_FALSE(outer->isVisible());
    EXPECT_FALSE(inner->isVisible());
    PulseScene::flushDeletes();
    EXPECT_EQ(scene.animation(), nullptr);
}

TEST(PulseHighlight, PlayRestartsFromZeroAndNullArgumentsChangeNothing)
{
    PulseScene scene;
    scene.highlighter->play(scene.target, &scene.container);
    QPointer<QPropertyAnimation> first = scene.animation();
    first->setCurrentTime(500);
    QWidget* outer = PulseScene::overlayIn(&scene.container);
    EXPECT_GT(PulseScene::opacityOf(outer), 0.0);

    scene.highlighter->play(nullptr, &scene.container);
    scene.highlighter->play(scene.target, nullptr);
    EXPECT_EQ(first->state(), QAbstractAnimation::Running);

    scene.highlighter->play(scene.target, &scene.container);
    EXPECT_EQ(PulseScene::opacityOf(outer), 0.0);
    PulseScene::flushDeletes();
    EXPECT_TRUE(first.isNull());
    ASSERT_EQ(scene.highlighter->findChildren<QPropertyAnimation*>().size(), 1);
    EXPECT_EQ(scene.animation()->currentTime(), 0);
    EXPECT_EQ(PulseScene::overlayIn(&scene.container), outer); // overlays are reused
}

TEST(PulseHighlight, DestroyedTargetOrHighlighterMidPulseIsClean)
{
    PulseScene scene;
    scene.highlighter->play(scene.target, &scene.container);
    QPropertyAnimation* animation = scene.animation();
    animation->setCurrentTime(300);
    delete scene.target; // its tint overlay goes with it
    animation->setCurrentTime(900);
    QWidget* outer = PulseScene::overlayIn(&scene.container);
    EXPECT_GT(PulseScene::opacityOf(outer), 0.0);

    scene.highlighter.reset();
    EXPECT_FALSE(outer->isVisible());
    PulseScene::flushDeletes();
    EXPECT_TRUE(scene.container.findChildren<QPropertyAnimation*>().isEmpty());
}
