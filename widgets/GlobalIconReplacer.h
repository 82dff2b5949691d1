#pragma once
// An application-wide event filter that swaps the icon of every message box
// for a picture of the caller's choosing, a short moment after the box is
// polished or shown. The program carries it but does not install it.
//
// The deferred swap holds its box by a guarded pointer: a box destroyed
// during the wait is left alone.

#include "widgets/MyMessageBox.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class GlobalIconReplacer : public QObject
{
    Q_OBJECT
public:
    explicit GlobalIconReplacer(QObject* parent = nullptr);
    ~GlobalIconReplacer() override;

    void setIconPath(MyMessageBox::Icon kind, const QString& path);
    // Installs the filter on the application object.
    void install();
    void uninstall();
    bool installed() const { return isInstalled; }

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Delay between the box's event and the swap, in milliseconds.
    static constexpr int kDelayMs = 10;

private:
    void replaceIcon(QPointer<MyMessageBox> box);

    bool isInstalled = false;
    QHash<MyMessageBox::Icon, QString> paths;
};
