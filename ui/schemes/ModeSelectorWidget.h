#pragma once
// The machining-mode selector: an application-modal window with one card
// per machining mode. The caller says which cards are offered and which are
// not shown at all; picking an offered card emits sigModeSelector once and
// closes the window, closing it otherwise emits sigCanceled.

#include "ui/schemes/ModeSelectorType.h"

#include <QList>
#include <QSet>
#include <QWidget>

class QPushButton;

class ModeSelectorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ModeSelectorWidget(QWidget* parent = nullptr);

    // The card's label (translated).
    static QString modeLabel(ModeSelectorType mode);

    // Enables the cards in `enabled`, disables the others with a tool tip,
    // hides those in `hidden`, and shows the window centred on its parent's
    // screen.
    void customShow(const QSet<ModeSelectorType>& enabled, const QSet<ModeSelectorType>& hidden);

    QPushButton* card(ModeSelectorType mode) const;

signals:
    void sigModeSelector(const ModeSelectorType& mode);
    void sigCanceled();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void pick(ModeSelectorType mode);

    QList<QPushButton*> cards;
    bool picked = false;
};
