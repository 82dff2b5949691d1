#pragma once
// The small confirmation of one probing step (the probe-rod notice, the
// tool check, the carbide-rod check, the start of probing). The confirm
// button ends the dialog with the command its caller set, which tells the
// probing wizard what to do next; every other way out (Cancel, Escape,
// Alt+F4, closing the window) ends it with Cancelled.
//
// Callers open it through ModalSeam::execBox with modalRecord(), so tests
// see its title, text and buttons and answer it without a nested loop.

#include "widgets/ModalSeam.h"

#include <QDialog>

class QLabel;
class QPushButton;

class ConfirmWidget : public QDialog
{
    Q_OBJECT
public:
    // The values the wizard reads from a finished confirmation.
    enum CurrentCommand : int {
        ChangeToProbeTool0 = 11,
        ProbeTool0Loaded = 12,
        ChangeToProbeTool9999 = 13,
        ProbeTool9999Loaded = 14,
        Cancelled = 15,
        CarbideRodConfirmed = 16,
    };

    ConfirmWidget(QWidget* parent, const QString& text);

    void setTitle(const QString& title);
    void setConfirmText(const QString& text);
    void setText(const QString& text);
    void setCurrentCommand(const CurrentCommand& command);
    CurrentCommand currentCommand() const { return m_command; }

    ModalSeam::BoxRecord modalRecord() const;

signals:
    void sigConfirm();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_label = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
    // Until a caller sets one, confirming means nothing more than "not
    // cancelled".
    CurrentCommand m_command = Cancelled;
};
