#pragma once
// Paints the latest camera or playback picture scaled into its area with
// black bars, or "No Signal" on black when it has none. The picture is kept
// shared, never copied; scaling happens here at paint time, so the threads
// that decode pictures never scale them.

#include <QImage>
#include <QWidget>

class QLabel;
class VideoStreamManager;

class VideoOverlayWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VideoOverlayWidget(QWidget* parent = nullptr);
    ~VideoOverlayWidget() override;

    // Reports this widget's size to the stream now and on every resize; the
    // manager is not owned.
    void setManager(VideoStreamManager* manager);
    void clearFrame();
    const QImage& frame() const { return m_frame; }

    // Where a `picture`-sized picture lands in a `area`-sized widget.
    static QRect placement(const QSize& picture, const QSize& area);

public slots:
    void updateFrame(const QImage& frame);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_frame;
    VideoStreamManager* m_manager = nullptr;
    // Kept hidden: the widget paints everything itself.
    QLabel* m_label = nullptr;
};
