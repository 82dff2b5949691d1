#pragma once
// A clickable picture card: an image (a style-sheet image or an animated
// GIF) above a one-line caption. The image keeps the aspect of a nominal
// size as the card is resized, may be capped in height and dimmed, and a
// click anywhere on the card reports the card's id.
//
// The card owns its form and its movie; pages lay cards out in a
// CustomGridWidget.

#include <QSize>
#include <QWidget>

class QMovie;

class CustomClickedLabels : public QWidget
{
    Q_OBJECT
public:
    explicit CustomClickedLabels(QWidget* parent = nullptr);
    ~CustomClickedLabels() override;

    // The id sent with sigClicked, the caption, and the object names the
    // style sheet selects the image and the caption by.
    void setDatas(int id, const QString& caption, const QString& imageObjectName,
                  const QString& captionObjectName);
    void setImageLabel(const QString& styleSheet);
    // A positive width and height become the nominal image size (only
    // their ratio matters).
    void setImageLabelSize(int width, int height);
    // 0 or less: no cap.
    void setMaxImageHeight(int height);
    // True shows the image as it is (a card that can be chosen), false at
    // 0.45 opacity (one that cannot).
    void setImageDimmed(bool choosable);
    // Plays the GIF at `path` in place of the image; a positive width and
    // height become the nominal size. The same valid file again only
    // restarts a stopped movie; another file starts from its first frame.
    void setGif(const QString& path, int width, int height);
    // A height of 0 or less means 20; the width is not used.
    void setDescriptionSize(int width, int height);
    void setDescriptionAlign(Qt::Alignment alignment);
    void setEnableClicked(bool enable);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

signals:
    void sigClicked(int id);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize __imageSizeForWidth(int width) const;
    int __imageHeightForWidth(int width) const;
    int __descriptionHeight() const;
    void __updateImageSizeForWidth(int width);
    void __updateGifScaledSize();

    struct Form;
    Form* ui = nullptr;
    int m_id = -1;
    QMovie* m_movie = nullptr;
    QSize m_imageSize{178, 100};
    int m_maxImageHeight = 0;
};
