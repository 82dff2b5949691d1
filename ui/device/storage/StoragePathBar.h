#pragma once
// The file browser's breadcrumb path bar: one button per folder level
// relative to "/sd", elided to first / ... / [next to last /] last when the
// levels do not fit the width it is given. A click on a level asks for it
// through levelClicked; the bar navigates nowhere itself.

#include <QList>
#include <QObject>
#include <QString>

class QHBoxLayout;
class QStringList;
class QWidget;

class StoragePathBar : public QObject
{
    Q_OBJECT

public:
    // Lays its row into `bar`, replacing the bar's layout.
    explicit StoragePathBar(QWidget* bar);

    // The levels of `shownPath` ("gcodes/sub/") in at most `availableWidth`;
    // false, and the bar empty, when the path has no level.
    bool show(const QString& shownPath, int availableWidth);

signals:
    // The level's path from "/sd" on, e.g. "/gcodes/sub".
    void levelClicked(const QString& path);

private:
    void clear();
    void showFull(const QStringList& segments);
    void showElided(const QStringList& segments, int availableWidth);
    QWidget* addButton(const QString& text, const QString& target, const QString& style);
    void addSeparator(bool withMinimumHeight);

    QWidget* m_bar;
    QHBoxLayout* m_layout = nullptr;
    QList<QWidget*> m_buttons;
};
