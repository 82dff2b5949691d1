#pragma once
// The program's modal message box: QMessageBox's vocabulary (standard
// buttons, roles, main, informative and detailed text, icon, default and
// escape buttons, one-call static helpers) over its own layout, icons and
// sizing rule. The static helpers open the box through ModalSeam, so tests
// answer them without a modal loop.
//
// Texts are plain text unless a caller asks for rich text (setTextFormat):
// a message often carries text from outside (file names, replies).
//
// Buttons are children of the box. setStandardButtons and removeButton drop
// a button from the list, the role map, the standard-button map and the
// recorded default, escape and clicked button before it is deleted, so no
// accessor hands out a deleted button.

#include <QCheckBox>
#include <QDialog>
#include <QMap>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace ModalSeam {
struct BoxRecord;
}

class MyMessageBox : public QDialog
{
    Q_OBJECT
public:
    // Question is 1 here (not 4 as in QMessageBox).
    enum Icon { NoIcon = 0, Question = 1, Information = 2, Warning = 3, Critical = 4, Success = 5 };
    Q_ENUM(Icon)

    enum ButtonRole {
        InvalidRole = 0,
        AcceptRole = 1,
        RejectRole = 2,
        DestructiveRole = 3,
        ActionRole = 4,
        HelpRole = 5,
        YesRole = 6,
        NoRole = 7,
        ApplyRole = 8,
        ResetRole = 9,
        NRoles = 10,
    };
    Q_ENUM(ButtonRole)

    static constexpr int kIconSize = 90;

    explicit MyMessageBox(QWidget* parent = nullptr);
    MyMessageBox(Icon icon, const QString& title, const QString& text,
                 QMessageBox::StandardButtons buttons = QMessageBox::NoButton,
                 QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~MyMessageBox() override;

    static ButtonRole toMyButtonRole(QMessageBox::ButtonRole role);
    // The translated text of a standard button (context "MyMessageBox");
    // empty for a value outside the table.
    static QString getStandardButtonText(QMessageBox::StandardButton which);

    // --- Text and icon
    void setText(const QString& text);
    QString text() const { return mainText; }
    void setInformativeText(const QString& text);
    QString informativeText() const { return infoText; }
    void setDetailedText(const QString& text);
    QString detailedText() const { return detailText; }
    void setTextFormat(Qt::TextFormat format);
    Qt::TextFormat textFormat() const;
    void setTextInteractionFlags(Qt::TextInteractionFlags flags);
    Qt::TextInteractionFlags textInteractionFlags() const;
    void setIcon(Icon kind);
    Icon icon() const { return iconKind; }
    void setIconPixmap(const QPixmap& pixmap);
    QPixmap iconPixmap() const { return pixmap; }
    void setupCustomStyle();
    void applyCustomStyleToMessageBox(MyMessageBox* box);

    // --- Buttons
    void addButton(QAbstractButton* button, ButtonRole role);
    QPushButton* addButton(const QString& text, ButtonRole role);
    QPushButton* addButton(const QString& text, QMessageBox::ButtonRole role);
    QPushButton* addButton(QMessageBox::StandardButton which);
    QPushButton* addButton(QMessageBox::StandardButton which, ButtonRole role);
    void setStandardButtons(QMessageBox::StandardButtons buttons);
    QMessageBox::StandardButtons standardButtons() const;
    QPushButton* button(QMessageBox::StandardButton which) const;
    QMessageBox::StandardButton standardButton(QAbstractButton* button) const;
    ButtonRole buttonRole(QAbstractButton* button) const;
    QList<QAbstractButton*> buttons() const { return buttonList; }
    void removeButton(QAbstractButton* button);
    void setButtonText(QMessageBox::StandardButton which, const QString& text);
    void setDefaultButton(QPushButton* button);
    void setDefaultButton(QMessageBox::StandardButton which);
    QPushButton* defaultButton() const { return defaultBtn; }
    void setEscapeButton(QAbstractButton* button);
    void setEscapeButton(QMessageBox::StandardButton which);
    QAbstractButton* escapeButton() const { return escapeBtn; }
    QAbstractButton* clickedButton() const { return clickedBtn; }
    void setCheckBox(QCheckBox* box);
    QCheckBox* checkBox() const { return checkBoxWidget; }

    using QDialog::open;
    void open(QObject* receiver, const char* member);

    // What the modal seam records of this box.
    ModalSeam::BoxRecord modalRecord() const;

    // --- One-call helpers (modal, through ModalSeam)
    static int critical(QWidget* parent, const QString& title, const QString& text,
                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static int information(QWidget* parent, const QString& title, const QString& text,
                           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static int question(QWidget* parent, const QString& title, const QString& text,
                        QMessageBox::StandardButtons buttons =
                            QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static int warning(QWidget* parent, const QString& title, const QString& text,
                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                       QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static int critical(QWidget* parent, const QString& title, const QString& text,
                        QMessageBox::StandardButton button0, QMessageBox::StandardButton button1);
    static int information(QWidget* parent, const QString& title, const QString& text,
                           QMessageBox::StandardButton button0,
                           QMessageBox::StandardButton button1);
    static int question(QWidget* parent, const QString& title, const QString& text,
                        QMessageBox::StandardButton button0, QMessageBox::StandardButton button1);
    static int warning(QWidget* parent, const QString& title, const QString& text,
                       QMessageBox::StandardButton button0, QMessageBox::StandardButton button1);
    static void about(QWidget* parent, const QString& title, const QString& text);

signals:
    void buttonClicked(QAbstractButton* button);

public slots:
    void onButtonClicked(QAbstractButton* button);
    void onCloseButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void updateIcon();
    void adjustSizeToContent();
    // Takes a button out of the list, the maps and the recorded buttons.
    void forgetButton(QAbstractButton* button);
    static int withButtons(Icon kind, QWidget* parent, const QString& title, const QString& text,
                           QMessageBox::StandardButtons buttons,
                           QMessageBox::StandardButton defaultButton);
    static int withTwoButtons(Icon kind, QWidget* parent, const QString& title, const QString& text,
                              QMessageBox::StandardButton button0,
                              QMessageBox::StandardButton button1);

    Icon iconKind = NoIcon;
    QLabel* iconLabel = nullptr;
    QScrollArea* textScroll = nullptr;
    QLabel* textLabel = nullptr;
    QLabel* informativeLabel = nullptr;
    QLabel* detailedLabel = nullptr;
    QPointer<QCheckBox> checkBoxWidget;
    QVBoxLayout* mainLayout = nullptr;
    QHBoxLayout* checkBoxLayout = nullptr;
    QHBoxLayout* buttonRow = nullptr;
    QList<QAbstractButton*> buttonList;
    QMap<QAbstractButton*, ButtonRole> roles;
    QMap<QMessageBox::StandardButton, QPushButton*> standardMap;
    QPointer<QAbstractButton> clickedBtn;
    QPointer<QPushButton> defaultBtn;
    QPointer<QAbstractButton> escapeBtn;
    QString mainText;
    QString infoText;
    QString detailText;
    QPixmap pixmap;
};
