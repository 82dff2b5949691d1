#pragma once
// A name shown as a label that turns into a one-line editor in place. Inside
// a list row, a second, unhurried click on the row that is the only selected
// one starts editing after 500 ms; a double click never does. Enter, loss of
// focus or a press anywhere outside the editor ends editing and reports the
// old and the new name (spaces trimmed; an empty name keeps the old one).
//
// While editing, and only then, the widget watches the whole application's
// mouse presses, so that a press outside the editor ends the edit while
// clicks inside the editor's context menu do not.

#include "base/Clock.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLineEdit;
class TooltipLabel;

class SimpleRenameEdit : public QWidget
{
    Q_OBJECT
public:
    explicit SimpleRenameEdit(const QString& name, QWidget* parent = nullptr);
    ~SimpleRenameEdit() override;

    void setText(const QString& name);
    QString text() const;
    void startEditing();

    // The clock of the click gap: the steady clock unless a test hands in
    // one it moves (none: the steady clock).
    void setClickClock(std::shared_ptr<Clock> clock);

signals:
    void textChanged(QString newText);
    void editingFinished(QString oldName, QString newName);

public slots:
    void onRenameTimerTimeout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void __initUi();
    void __finishEditing();
    void __setFilterInstalled(bool installed);

    TooltipLabel* m_label = nullptr;
    QLineEdit* m_editor = nullptr;
    QString m_name;
    QString m_oldName;
    QTimer* m_renameTimer = nullptr;
    std::shared_ptr<Clock> m_clock = Clock::steady();
    qint64 m_lastPress = 0;
    bool m_filterInstalled = false;
    bool m_editing = false;
};
