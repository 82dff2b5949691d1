#pragma once
// The main window's notices: the message centre under its title-bar
// button, the toasts that also go into it, their links (a firmware link
// opens the Device page's firmware page, a web address the browser), the
// firmware notice and the update check against the program's version.

#include "widgets/MessageType.h"

#include <QString>

class MainWindow;
class MessageDrawerBox;
class QJsonObject;
class UpdateManager;

namespace Ui {
class MainWindow;
}

class WindowNotices
{
public:
    WindowNotices(MainWindow* window, Ui::MainWindow* form) : m_window(window), m_form(form) {}
    ~WindowNotices();
    WindowNotices(const WindowNotices&) = delete;
    WindowNotices& operator=(const WindowNotices&) = delete;

    // Makes the message centre (hidden until asked for).
    void createMessageCentre();
    // Opens the message centre under its button, on that button's screen.
    void showMessageCentre();
    void showTip(const MessageType& type, const QString& text, const QString& link,
                 const QString& linkText);
    void openLink(const QString& link);
    void announceFirmwareUpdate();
    // Sets up the update check once.
    void checkUpdate();
    QString installedVersion() const;
    void onUpdateReply(const QJsonObject& reply);

    MessageDrawerBox* messageCentre() const { return m_messageCentre; }
    UpdateManager* updateManager() const { return m_updateManager; }

private:
    MainWindow* m_window;
    Ui::MainWindow* m_form;
    MessageDrawerBox* m_messageCentre = nullptr;
    UpdateManager* m_updateManager = nullptr;
};
