#pragma once
// "Choose a Machining Mode": the application-modal window in which a new
// project gets its machining mode. Six guided modes stand in a grid of
// picture cards, the two custom modes in a row below. The caller says which
// cards are offered (the others are disabled with a tool tip) and which are
// not shown at all; picking an offered card closes the window and then
// emits sigModeSelector once, closing it otherwise emits sigCanceled. Each
// card carries an information icon with the mode's description
// (CardInfoIcons).
//
// The main window keeps one selector and shows it again for every new
// project; each showing allows one pick.

#include "ui/schemes/ModeSelectorType.h"
#include "widgets/CardInfoIcons.h"

#include <QMap>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>

class QScreen;
class QToolButton;
class UiClock;

class ModeSelectorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ModeSelectorWidget(QWidget* parent = nullptr);
    ~ModeSelectorWidget() override;

    // The card's title (translated).
    static QString modeLabel(ModeSelectorType mode);

    // Enables the cards in `enabled`, disables the others with a tool tip,
    // hides those in `hidden`, and shows the window centred on the screen
    // under its parent's centre (else the primary screen).
    void customShow(const QSet<ModeSelectorType>& enabled, const QSet<ModeSelectorType>& hidden);

    // The mode of the last pick; 4 before any.
    ModeSelectorType getModeSelectorType() const { return m_chosen; }

    // The card's container (title and picture button) and its picture button.
    QWidget* card(ModeSelectorType mode) const { return m_cards.value(mode); }
    QToolButton* pictureButton(ModeSelectorType mode) const;

    // Seams for tests: the clock of the information icons' hide, and the
    // screen under a point (null for none).
    void setClock(std::shared_ptr<UiClock> clock) { m_icons.setClock(std::move(clock)); }
    void setScreenProvider(std::function<QScreen*(const QPoint&)> provider);
    const CardInfoIcons& infoIcons() const { return m_icons; }

signals:
    void sigModeSelector(ModeSelectorType emModeSelect);
    void sigCanceled();

private slots:
    void on_btnMainCancel_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* __generateItem(const QString& picture, const ModeSelectorType& mode,
                            const QString& title, const QString& description);
    void pick(QToolButton* button);
    QScreen* screenForShowing() const;

    QMap<ModeSelectorType, QWidget*> m_cards;
    QWidget* m_custom4Axis = nullptr;
    ModeSelectorType m_chosen = ModeSelectorType::Mode3AxisRelief;
    bool m_picked = false;
    bool m_answered = false;
    CardInfoIcons m_icons;
    std::function<QScreen*(const QPoint&)> m_screenAt;
};
