#pragma once
// A list-based message panel: each message is a card (close button,
// picture, a text that may fold to two lines behind "Show All", and a link
// line) in a QListWidget that the drawer hands out for embedding. An
// optional maximum drops the oldest card when a new one arrives. The main
// window keeps one, hidden.
//
// Ownership: the list widget is made without a parent so that whoever embeds
// it (messageListWidget()) can give it one; if nobody does, the drawer
// deletes it with itself.

#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class MessageDrawer : public QWidget
{
    Q_OBJECT
public:
    explicit MessageDrawer(QWidget* parent = nullptr);
    ~MessageDrawer() override;

    QListWidget* messageListWidget() const { return list; }
    void addMessage(const QString& text, const QPixmap& image = QPixmap(), bool asWindow = false);
    QWidget* createMessageWidget(const QString& text, const QPixmap& image,
                                 const QString& bottomText, bool asWindow);
    void removeMessage(int index);
    void clearAllMessages();
    int messageCount() const;
    // n ≥ 1 keeps at most n cards (dropping the oldest, with messageClosed);
    // 0 and negative values mean no limit.
    void setMaxMessages(int n);
    int maxMessages() const { return maximum; }

    // Where the link line of a card leads.
    static const char* const kLinkAddress;

signals:
    void messageClosed(int index);
    void messageClicked(int index);

public slots:
    void openUrl(const QString& url);

private:
    void __initUi();
    void __adjustWindowSize();
    void closeCard(QWidget* card, bool asWindow);

    QPointer<QListWidget> list;
    int maximum = 0;
};
