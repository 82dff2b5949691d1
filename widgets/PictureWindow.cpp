/*
 * Shows an image in a modal dialog, inside a scroll area. The dialog lives on the stack and owns
 * the scroll area and label through Qt's parent chain, so all go when the function returns.
 */
#include "widgets/PictureWindow.h"

#include "widgets/ModalSeam.h"

#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

void showPictureWindow(const QString& title, const QImage& picture)
{
    QDialog window;
    window.setWindowTitle(title);
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("picture"));
    label->setPixmap(QPixmap::fromImage(picture));
    auto* scroll = new QScrollArea;
    // setWidget() sizes the label from its size hint, so the picture must be set before.
    scroll->setWidget(label);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // The whole picture where the screen holds it, else most of the screen.
    QSize size = picture.size() + QSize(4, 4);
    // On an available area of 1920 x 1040 the limit is 1728 x 936: an 800 x 600 picture opens at
    // 804 x 604, a 4000 x 3000 one at the limit.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    window.resize(size);
    ModalSeam::execDialog(window);
}
