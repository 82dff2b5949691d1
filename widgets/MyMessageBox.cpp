/*
 * Lays out a modal message box and sizes it to its texts. Both constructors start with
 * buildLayout, which creates the icon label, the text labels in their scroll area and the rows for
 * check box and buttons. The text setters store the string, update its label and call
 * adjustSizeToContent, while the icon setters go through updateIcon. Labels add height only while
 * visible, so showEvent repeats the sizing. modalRecord describes the box to ModalSeam from the
 * same stored state.
 */
#include "widgets/MyMessageBox.h"

#include "widgets/MessageBoxIcons.h"
#include "widgets/ModalSeam.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Serves both as the labels' fixed width and as the width their height is asked for, so the two
// agree. With the side margins of 30 each it makes up kMinimumWidth: 440 + 60 = 500.
constexpr int kTextWidth = 440;
constexpr int kMinimumWidth = 500;
// Equals the least height adjustSizeToContent works out before the screen cap, 216 + 72.
constexpr int kMinimumHeight = 288;

QLabel* makeTextLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFixedWidth(kTextWidth);
    label->setTextFormat(Qt::PlainText); // outside text must never render as markup
    return label;
}

// The height a label adds to the box: nothing while hidden or empty.
int labelHeight(QLabel* label)
{
    if (!label->isVisible() || label->text().isEmpty())
        return 0;
    label->setFixedWidth(kTextWidth);
    // At least one line of the font, even where heightForWidth gives less, such as its -1 for no
    // answer.
    return std::max(label->heightForWidth(kTextWidth), QFontMetrics(label->font()).height());
}

} // namespace

MyMessageBox::MyMessageBox(QWidget* parent) : QDialog(parent)
{
    buildLayout();
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    adjustSizeToContent();
}

MyMessageBox::MyMessageBox(Icon icon, const QString& title, const QString& text,
                           QMessageBox::StandardButtons buttons, QWidget* parent,
                           Qt::WindowFlags flags)
    : QDialog(parent, flags), iconKind(icon), mainText(text)
{
    setWindowTitle(title);
    // Needs mainText already set, since it fills textLabel from it, and must come before
    // updateIcon and adjustSizeToContent, which use its widgets without a null check.
    buildLayout();
    setStandardButtons(buttons);
    updateIcon();
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    adjustSizeToContent();
}

MyMessageBox::~MyMessageBox() = default;

void MyMessageBox::buildLayout()
{
    // Changing the flags hides a window already on screen, so this belongs here, where only the
    // constructors run it.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    mainLayout = new QVBoxLayout(this);
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("contentWidget"));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(30, 0, 30, 0);
    contentLayout->addSpacing(33);

    auto* iconSection = new QWidget(content);
    iconSection->setObjectName(QStringLiteral("iconSection"));
    auto* iconLayout = new QVBoxLayout(iconSection);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->setAlignment(Qt::AlignCenter);
    iconLabel = new QLabel(iconSection);
    // The style sheet in updateIcon selects by this name; under another name the icon's image
    // would not show.
    iconLabel->setObjectName(QStringLiteral("mymessageBoxIconLabel"));
    iconLabel->setAlignment(Qt::AlignCenter);
    iconLabel->setFixedSize(kIconSize, kIconSize);
    iconLabel->setScaledContents(true);
    iconLayout->addWidget(iconLabel);
    contentLayout->addWidget(iconSection);

    // The texts scroll where the box, capped to the screen, cannot show
    // them whole: a long notice is read to its end, not cut off.
    textScroll = new QScrollArea(content);
    textScroll->setObjectName(QStringLiteral("textScroll"));
    textScroll->setFrameShape(QFrame::NoFrame);
    textScroll->setWidgetResizable(true);
    textScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent; setWidget below hands it to the scroll area, which then owns it.
    auto* textSection = new QWidget;
    textSection->setObjectName(QStringLiteral("contentSection"));
    auto* textLayout = new QVBoxLayout(textSection);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setAlignment(Qt::AlignCenter);
    textLabel = makeTextLabel(textSection);
    textLabel->setObjectName(QStringLiteral("mymessageBoxTextLabel"));
    textLabel->setText(mainText);
    informativeLabel = makeTextLabel(textSection);
    informativeLabel->hide();
    detailedLabel = makeTextLabel(textSection);
    detailedLabel->hide();
    textLayout->addWidget(textLabel);
    textLayout->addWidget(informativeLabel);
    textLayout->addWidget(detailedLabel);
    textScroll->setWidget(textSection);
    contentLayout->addWidget(textScroll, 1);

    // The check box, when one is set, sits in its own row above the buttons.
    auto* buttonSection = new QWidget(content);
    buttonSection->setObjectName(QStringLiteral("buttonSection"));
    auto* buttonLayout = new QVBoxLayout(buttonSection);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom);
    checkBoxLayout = new QHBoxLayout;
    checkBoxLayout->setObjectName(QStringLiteral("checkBoxRow"));
    checkBoxLayout->setAlignment(Qt::AlignCenter);
    buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("buttonRow"));
    buttonRow->setSpacing(10);
    buttonRow->setAlignment(Qt::AlignCenter);
    buttonLayout->addLayout(checkBoxLayout);
    buttonLayout->addLayout(buttonRow);
    contentLayout->addWidget(buttonSection, 1);

    contentLayout->addSpacing(24);
    mainLayout->addWidget(content);
}

void MyMessageBox::setText(const QString& text)
{
    mainText = text;
    textLabel->setText(text);
    adjustSizeToContent();
}

void MyMessageBox::setInformativeText(const QString& text)
{
    infoText = text;
    // Text and visibility are both set before the sizing, because labelHeight reads both; an empty
    // text hides the label and gives its height back.
    informativeLabel->setText(text);
    informativeLabel->setVisible(!text.isEmpty());
    adjustSizeToContent();
}

void MyMessageBox::setDetailedText(const QString& text)
{
    detailText = text;
    detailedLabel->setText(text);
    detailedLabel->setVisible(!text.isEmpty());
    adjustSizeToContent();
}

// Rich text makes markup in all three labels live, so a caller who asks for it has to escape
// outside text first.
void MyMessageBox::setTextFormat(Qt::TextFormat format)
{
    for (QLabel* label : {textLabel, informativeLabel, detailedLabel})
        label->setTextFormat(format);
}

Qt::TextFormat MyMessageBox::textFormat() const
{
    return textLabel->textFormat();
}

void MyMessageBox::setTextInteractionFlags(Qt::TextInteractionFlags flags)
{
    for (QLabel* label : {textLabel, informativeLabel, detailedLabel})
        label->setTextInteractionFlags(flags);
}

Qt::TextInteractionFlags MyMessageBox::textInteractionFlags() const
{
    return textLabel->textInteractionFlags();
}

void MyMessageBox::setIcon(Icon kind)
{
    // A picture from setIconPixmap still wins over the kind; passing a null pixmap there brings
    // the kind's icon back.
    iconKind = kind;
    updateIcon();
}

void MyMessageBox::setIconPixmap(const QPixmap& picture)
{
    pixmap = picture;
    updateIcon();
}

void MyMessageBox::setupCustomStyle()
{
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    adjustSizeToContent();
}

void MyMessageBox::applyCustomStyleToMessageBox(MyMessageBox* /*box*/)
{
    setupCustomStyle();
}

void MyMessageBox::updateIcon()
{
    iconLabel->setFixedSize(kIconSize, kIconSize);
    if (!pixmap.isNull()) {
        // The label can draw from a style sheet image or from a pixmap, so the source not in use
        // is cleared, here and below.
        iconLabel->setStyleSheet(QString());
        iconLabel->setPixmap(
            pixmap.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        iconLabel->show();
        return;
    }
    iconLabel->setPixmap(QPixmap());
    const QString image = messageBoxIconPath(iconKind);
    if (image.isEmpty()) {
        // A hidden label also keeps kIconSize out of the height in adjustSizeToContent.
        iconLabel->hide();
        return;
    }
    iconLabel->setStyleSheet(QStringLiteral("QLabel#mymessageBoxIconLabel { image: url(%1); "
                                            "background: transparent; min-width: %2px; "
                                            "max-width: %3px; min-height: %4px; max-height: %5px; "
                                            "padding: 0px; }")
                                 .arg(image)
                                 .arg(kIconSize)
                                 .arg(kIconSize)
                                 .arg(kIconSize)
                                 .arg(kIconSize));
    iconLabel->show();
}

void MyMessageBox::adjustSizeToContent()
{
    // Before the box is shown no label counts as visible, so only the run
    // from showEvent measures the texts.
    int iconPart = 49;
    if (iconKind != NoIcon && iconLabel->isVisible())
        iconPart += kIconSize;
    const int texts =
        labelHeight(textLabel) + labelHeight(informativeLabel) + labelHeight(detailedLabel);
    // With an icon and 100 pixels of text, 49 + 90 + 100 = 239, and 72 more gives 311. With 40
    // pixels of text the sum of 179 is raised to 216, giving 288.
    int height = std::max(iconPart + texts, 216) + 72;
    bool capped = false;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const int cap = screen->availableGeometry().height() * 70 / 100;
        // Compared before height is cut, as the result steers the scroll bar, the grip and the
        // scroll area's minimum below. On 1000 available pixels the cap is 700.
        capped = height > cap;
        height = std::min(height, cap);
    }
    // A capped box scrolls its texts: room for the bar beside them, and a
    // grip to grow it by.
    const int bar = capped ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    setSizeGripEnabled(capped);
    textScroll->setVerticalScrollBarPolicy(capped ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // A box that is not capped shows its texts whole: the layout must give
    // the scroll area their height, not share it out with the icon's row.
    textScroll->setMinimumHeight(capped ? 0 : texts);
    // The wider of buttons and texts decides. With a bar of 17 and narrow buttons, 440 + 17 + 60
    // gives 517; without a bar the result is at least 500, so the minimum width set here does not
    // fall below kMinimumWidth.
    const int width = std::max(buttonRow->sizeHint().width(), kTextWidth + bar) + 60;
    setMinimumWidth(width);
    resize(width, height);
}

void MyMessageBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs at each showing, so texts changed while the box was hidden are measured too.
    adjustSizeToContent();
}

ModalSeam::BoxRecord MyMessageBox::modalRecord() const
{
    ModalSeam::BoxRecord record;
    record.title = windowTitle();
    record.text = mainText;
    // Button texts are read at the time of the call, so a later change does not reach the record.
    // The informative and detailed texts are left out of it.
    for (QAbstractButton* b : buttonList)
        record.buttons << b->text();
    record.icon = iconKind;
    return record;
}
