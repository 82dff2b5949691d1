/*
 * Lays out a clickable card, an image or GIF above a caption, whose image height follows the
 * card's width. The reference size m_imageSize and the limit m_maxImageHeight go through
 * __imageHeightForWidth, which both the layout's heightForWidth and the label's fixed height use,
 * so the two agree. After a width change the label is sized first and the movie then scaled to the
 * label. Clicks are caught by an event filter the card installs on itself and leave as sigClicked
 * with the id from setDatas.
 */
#include "widgets/CustomClickedLabels.h"

#include "widgets/ImageCardSizing.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMovie>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int defaultCaptionHeight = 20;
constexpr int defaultLayoutSpacing = 6;
constexpr qreal dimmedOpacity = 0.45;

// Expanding across and fixed in height. A minimum width of 0 would leave
// the label's own hint in charge, and a playing GIF's hint is its frame:
// the card could then never be narrowed below its movie. So the image keeps
// an explicit minimum of 40, the caption 0.
void makeFixedHeightRow(QLabel* label, int minimumWidth)
{
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label->setMinimumWidth(minimumWidth);
    label->setMaximumWidth(QWIDGETSIZE_MAX);
}

} // namespace

struct CustomClickedLabels::Form
{
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* lblImage = nullptr;
    QLabel* lblDescription = nullptr;

    void setupUi(QWidget* owner)
    {
        if (owner->objectName().isEmpty())
            owner->setObjectName("CustomClickedLabels");
        owner->resize(270, 164);
        verticalLayout = new QVBoxLayout(owner);
        verticalLayout->setObjectName("verticalLayout");
        verticalLayout->setSpacing(defaultLayoutSpacing);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        lblImage = new QLabel(owner);
        lblImage->setObjectName("lblImage");
        verticalLayout->addWidget(lblImage);
        lblDescription = new QLabel(owner);
        lblDescription->setObjectName("lblDescription");
        verticalLayout->addWidget(lblDescription);
        owner->setWindowTitle(QCoreApplication::translate("CustomClickedLabels", "Form"));
        lblImage->setText(QString());
        lblDescription->setText(QString());
    }
};

CustomClickedLabels::CustomClickedLabels(QWidget* parent) : QWidget(parent), ui(new Form)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag a surrounding layout would not ask heightForWidth, and the card's height
    // would not follow its width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumSize(0, 0);
    ui->verticalLayout->setStretch(0, 0);
    ui->verticalLayout->setStretch(1, 0);
    ui->verticalLayout->setAlignment(Qt::AlignTop);

    makeFixedHeightRow(ui->lblImage, ImageCardSizing::minimumImageSide);
    ui->lblImage->setMinimumSize(ImageCardSizing::minimumImageSide,
                                 ImageCardSizing::minimumImageSide);
    // The label must not stretch its contents; __updateGifScaledSize has the movie deliver frames
    // in the right size instead.
    ui->lblImage->setScaledContents(false);
    ui->lblImage->setAlignment(Qt::AlignCenter);

    makeFixedHeightRow(ui->lblDescription, 0);
    ui->lblDescription->setFixedHeight(defaultCaptionHeight);
    ui->lblDescription->setWordWrap(true);
    ui->lblDescription->setAlignment(Qt::AlignCenter);

    __updateImageSizeForWidth(m_imageSize.width());
    setEnableClicked(true);
}

CustomClickedLabels::~CustomClickedLabels()
{
    // Frees the struct alone; the labels and the layout are children of the card.
    delete ui;
}

void CustomClickedLabels::setDatas(int id, const QString& caption, const QString& imageObjectName,
                                   const QString& captionObjectName)
{
    m_id = id;
    ui->lblDescription->setText(caption);
    ui->lblImage->setObjectName(imageObjectName);
    ui->lblDescription->setObjectName(captionObjectName);
    // Rules that select the labels by their new names apply only after a
    // fresh polish.
    for (QLabel* label : {ui->lblDescription, ui->lblImage}) {
        label->style()->unpolish(label);
        label->style()->polish(label);
    }
}

void CustomClickedLabels::setImageLabel(const QString& styleSheet)
{
    ui->lblImage->setStyleSheet(styleSheet);
}

void CustomClickedLabels::setImageLabelSize(int width, int height)
{
    // A size with a zero or negative side leaves the previous reference size in force.
    if (width > 0 && height > 0)
        m_imageSize = QSize(width, height);
    ui->lblImage->setMinimumSize(ImageCardSizing::minimumImageSide,
                                 ImageCardSizing::minimumImageSide);
    // The wider of request and card decides: with a card of 270, a request of 300 sets the height
    // for 300, and a request of 200 the height for 270.
    __updateImageSizeForWidth(std::max(width, this->width()));
    updateGeometry();
}

void CustomClickedLabels::setMaxImageHeight(int height)
{
    if (height == m_maxImageHeight)
        return;
    m_maxImageHeight = height;
    const int w = std::max(width(), 1);
    // Compares resulting heights, not limits: a new limit above the image's natural height changes
    // nothing and causes no new layout.
    if (ui->lblImage->height() != __imageHeightForWidth(w)) {
        __updateImageSizeForWidth(w);
        __updateGifScaledSize();
        updateGeometry();
    }
}

void CustomClickedLabels::setImageDimmed(bool choosable)
{
    if (choosable) {
        // The flag reads as choosable: true removes the dimming, false applies it. Replacing or
        // clearing an effect also deletes the old one, since the label owns it.
        ui->lblImage->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(ui->lblImage);
    effect->setOpacity(dimmedOpacity);
    ui->lblImage->setGraphicsEffect(effect);
}

void CustomClickedLabels::setGif(const QString& path, int width, int height)
{
    if (width > 0 && height > 0)
        m_imageSize = QSize(width, height);
    QLabel* image = ui->lblImage;
    image->setMinimumSize(ImageCardSizing::minimumImageSide, ImageCardSizing::minimumImageSide);
    makeFixedHeightRow(image, ImageCardSizing::minimumImageSide);
    image->setScaledContents(false);
    image->setAlignment(Qt::AlignCenter);
    if (!m_movie)
        m_movie = new QMovie(this);
    // A card wider than the minimum image side has a usable width and keeps it: at 270, a
    // requested 300 is ignored. A narrower one takes the requested width, at least 1.
    const int w =
        this->width() > ImageCardSizing::minimumImageSide ? this->width() : std::max(width, 1);

    // The same file is already loaded: just fit its size and make sure it plays, without reading
    // it again or jumping back to the first frame.
    if (m_movie->fileName() == path && m_movie->isValid()) {
        if (image->height() != __imageHeightForWidth(w)) {
            __updateImageSizeForWidth(w);
            __updateGifScaledSize();
        }
        if (image->movie() != m_movie)
            image->setMovie(m_movie);
        if (m_movie->state() != QMovie::Running)
            m_movie->start();
        return;
    }

    // No repaint of a half-switched card.
    const bool updates = updatesEnabled();
    // The earlier state is put back on both ways out, so a caller that had switched updates off
    // finds them still off.
    setUpdatesEnabled(false);
    if (m_movie->state() != QMovie::NotRunning)
        m_movie->stop();
    __updateImageSizeForWidth(w);
    m_movie->setFileName(path);
    // An unreadable file is not started. Since the shortcut above also requires a valid movie, a
    // later call with the same path tries to load it again.
    if (!m_movie->isValid()) {
        setUpdatesEnabled(updates);
        return;
    }
    // Scaled before the label gets the movie, so that the first frame already has the label's
    // size.
    __updateGifScaledSize();
    image->setMovie(m_movie);
    // Starting loads the frame after the current one: start first, so the
    // first frame shown is frame 0, then hold it there.
    m_movie->start();
    m_movie->jumpToFrame(0);
    setUpdatesEnabled(updates);
    updateGeometry();
}

void CustomClickedLabels::setDescriptionSize(int /*width*/, int height)
{
    // Zero or less asks for the default caption height of 20; the width is not used.
    if (height <= 0)
        height = defaultCaptionHeight;
    QLabel* caption = ui->lblDescription;
    // A fixed height means equal minimum and maximum, so both must match before the call can be
    // skipped.
    if (caption->maximumHeight() == height && caption->minimumHeight() == height)
        return;
    makeFixedHeightRow(caption, 0);
    caption->setFixedHeight(height);
    updateGeometry();
}

void CustomClickedLabels::setDescriptionAlign(Qt::Alignment alignment)
{
    ui->lblDescription->setAlignment(alignment);
}

void CustomClickedLabels::setEnableClicked(bool enable)
{
    // The toolkit installs a filter once however often it is asked, so the
    // flag needs no memory of its own.
    if (enable)
        installEventFilter(this);
    else
        removeEventFilter(this);
}

QSize CustomClickedLabels::sizeHint() const
{
    // Falls back to a fixed width while no reference width is set, so the hint is never empty.
    const int width =
        m_imageSize.width() >= 1 ? m_imageSize.width() : ImageCardSizing::fallbackImageWidth;
    return QSize(width, heightForWidth(width));
}

QSize CustomClickedLabels::minimumSizeHint() const
{
    // Caption, spacing and the smallest image: with the default 20 and 6 and a side of 40, this is
    // 40 x 66.
    return QSize(ImageCardSizing::minimumImageSide,
                 __descriptionHeight() + ImageCardSizing::minimumImageSide + defaultLayoutSpacing);
}

int CustomClickedLabels::heightForWidth(int width) const
{
    const int spacing = layout() ? layout()->spacing() : defaultLayoutSpacing;
    // The layout's margins are 0 and so do not appear in the sum; margins added there would have
    // to be added here. With spacing 6, caption 20 and an image height of 138 the card needs 164.
    return spacing + __descriptionHeight() + __imageHeightForWidth(width);
}

void CustomClickedLabels::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Setting the label's height asks for a new layout, so it is done only on a real change;
    // otherwise each resize could cause another.
    if (ui->lblImage->height() != __imageHeightForWidth(width()))
        __updateImageSizeForWidth(width());
    // Runs even if the height stayed the same, because the label's width may have changed alone,
    // as when the height limit applies.
    __updateGifScaledSize();
}

bool CustomClickedLabels::eventFilter(QObject* watched, QEvent* event)
{
    // A release on a label that the label ignores reaches the card too.
    // Logged first and nothing touched after the signal: a page may close
    // itself, and its cards, in the slot. The event goes on either way.
    if (watched == this && event->type() == QEvent::MouseButtonRelease) {
        qDebug() << "# m_id = " << m_id;
        emit sigClicked(m_id);
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

QSize CustomClickedLabels::__imageSizeForWidth(int width) const
{
    return QSize(width, __imageHeightForWidth(width));
}

int CustomClickedLabels::__imageHeightForWidth(int width) const
{
    return ImageCardSizing::imageHeightForWidth(width, m_imageSize, m_maxImageHeight);
}

int CustomClickedLabels::__descriptionHeight() const
{
    const int maximum = ui->lblDescription->maximumHeight();
    // A fixed caption height counts even before the label has been laid out. An unbounded maximum
    // says nothing, so the current height is taken then, or the default if that is 0.
    if (maximum >= 1 && maximum < QWIDGETSIZE_MAX)
        return maximum;
    const int current = ui->lblDescription->height();
    return current > 0 ? current : defaultCaptionHeight;
}

void CustomClickedLabels::__updateImageSizeForWidth(int width)
{
    const int height = __imageSizeForWidth(width).height();
    QLabel* image = ui->lblImage;
    const QSizePolicy policy = image->sizePolicy();
    // The policy is checked with the height, so a label whose policy was changed elsewhere is set
    // right even at an unchanged height.
    if (image->height() == height && policy.horizontalPolicy() == QSizePolicy::Expanding &&
        policy.verticalPolicy() == QSizePolicy::Fixed)
        return;
    image->setFixedHeight(height);
    makeFixedHeightRow(image, ImageCardSizing::minimumImageSide);
}

void CustomClickedLabels::__updateGifScaledSize()
{
    if (!m_movie)
        return;
    QSize target = ui->lblImage->size();
    // A label without area would give the movie an empty target, so the size is worked out from
    // the card's width, at least 1.
    if (!target.isValid() || target.isEmpty()) {
        const int w = std::max(width(), 1);
        target = QSize(w, __imageHeightForWidth(w));
    }
    if (m_movie->scaledSize() != target)
        m_movie->setScaledSize(target);
}
