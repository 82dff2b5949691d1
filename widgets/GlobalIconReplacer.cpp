/*
 * Filters events at the application object and, when a MyMessageBox is polished or shown, starts a
 * timer that ends in replaceIcon. The path is looked up at the moment of the swap, so setIconPath
 * may be called before or after install.
 */
#include "widgets/GlobalIconReplacer.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace {

QPixmap scaledTo(const QPixmap& pixmap, const QSize& size)
{
    return pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool holdsPixmap(const QLabel* label)
{
    return !label->pixmap(Qt::ReturnByValue).isNull();
}

} // namespace

GlobalIconReplacer::GlobalIconReplacer(QObject* parent) : QObject(parent)
{
}

GlobalIconReplacer::~GlobalIconReplacer()
{
    uninstall();
}

void GlobalIconReplacer::setIconPath(MyMessageBox::Icon kind, const QString& path)
{
    paths.insert(kind, path);
}

// Without an application object nothing is marked as installed, so a later call can still succeed.
void GlobalIconReplacer::install()
{
    if (isInstalled || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    isInstalled = true;
}

void GlobalIconReplacer::uninstall()
{
    if (!isInstalled)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    isInstalled = false;
    qDebug() << "Global QMessageBox icon replacer uninstalled";
}

bool GlobalIconReplacer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<MyMessageBox*>(watched)) {
            QPointer<MyMessageBox> guarded(box);
            // With this as the timer's context, a waiting swap is dropped if the replacer is
            // destroyed; uninstall does not cancel it.
            QTimer::singleShot(kDelayMs, Qt::PreciseTimer, this,
                               [this, guarded] { replaceIcon(guarded); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void GlobalIconReplacer::replaceIcon(QPointer<MyMessageBox> box)
{
    if (!box)
        return; // destroyed while the swap waited
    // A kind without a path, or a picture that fails to load, returns before the box is changed.
    const auto path = paths.constFind(box->icon());
    if (path == paths.constEnd())
        return;
    const QPixmap picture(*path);
    if (picture.isNull())
        return;
    box->setIcon(MyMessageBox::NoIcon);
    box->setIconPixmap(scaledTo(picture, QSize(30, 30)));

    const QList<QLabel*> labels = box->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (holdsPixmap(label) && !label->property("customIconPath").toString().isEmpty())
            return;
    }
    // Tries the two label names in turn, then, with the empty name, any label that holds a pixmap.
    // The first match gets the picture fitted to the label's own size.
    for (const QString& name :
         {QStringLiteral("qt_msgboxex_icon_label"), QStringLiteral("iconLabel"), QString()}) {
        for (QLabel* label : labels) {
            if ((name.isEmpty() || label->objectName() == name) && holdsPixmap(label)) {
                label->setPixmap(scaledTo(picture, label->size()));
                return;
            }
        }
    }
}
