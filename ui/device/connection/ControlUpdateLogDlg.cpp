#include "ui/device/connection/ControlUpdateLogDlg.h"

#include "widgets/MenuTitleWdg.h"
#include "widgets/TooltipButton.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

QSpacerItem* expandingSpacer(int width = 40)
{
    return new QSpacerItem(width, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

ControlUpdateLogDlg::ControlUpdateLogDlg(QWidget* parent) : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ControlUpdateLogDlg"));
    setWindowTitle(tr("Dialog"));
    buildWidgets();
    __initUi();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(850, 580);
    move(650, 330);
    download->hide();
    updates->hide();
    urlUpdates->setEnabled(false);
}

ControlUpdateLogDlg::~ControlUpdateLogDlg() = default;

void ControlUpdateLogDlg::buildWidgets()
{
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_3"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* container = new QWidget(this);
    container->setObjectName(QStringLiteral("widget_ControlUpdateLogDlg"));
    auto* column = new QVBoxLayout(container);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(container);

    title = new MenuTitleWdg(container);
    title->setObjectName(QStringLiteral("widget_title"));
    title->setMinimumHeight(48);
    column->addWidget(title);

    auto* body = new QWidget(container);
    body->setObjectName(QStringLiteral("widget_2"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    bodyLayout->setSpacing(0);
    bodyLayout->setContentsMargins(24, 24, 24, 0);
    text = new QPlainTextEdit(body);
    text->setObjectName(QStringLiteral("plainTextEdit_UpdateLog"));
    bodyLayout->addWidget(text);
    column->addWidget(body);

    auto* line = new QLabel(container);
    line->setObjectName(QStringLiteral("label_line"));
    line->setMaximumHeight(1);
    column->addWidget(line);

    auto* row = new QWidget(container);
    row->setObjectName(QStringLiteral("widget"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setObjectName(QStringLiteral("horizontalLayout"));
    rowLayout->setSpacing(8);
    rowLayout->setContentsMargins(0, 0, 24, 0);
    rowLayout->addItem(expandingSpacer());
    rowLayout->addItem(expandingSpacer(808));
    rowTip = new QLabel(row);
    rowTip->setObjectName(QStringLiteral("label_Tip"));
    rowTip->setMinimumWidth(280);
    rowLayout->addWidget(rowTip);
    download = new QPushButton(tr("Download"), row);
    download->setObjectName(QStringLiteral("pushButton_UpdateLog_Download"));
    download->setMinimumSize(97, 32);
    rowLayout->addWidget(download);
    updates = new QPushButton(tr("Updates"), row);
    updates->setObjectName(QStringLiteral("pushButton_UpdateLog_Updates"));
    updates->setMinimumSize(97, 32);
    rowLayout->addWidget(updates);
    urlUpdates = new TooltipButton(tr("Online Update"), row);
    urlUpdates->setObjectName(QStringLiteral("pushButton_UpdateLog_UrlUpdates"));
    urlUpdates->setFixedSize(97, 32);
    rowLayout->addWidget(urlUpdates);
    closeButton = new QPushButton(tr("Close"), row);
    closeButton->setObjectName(QStringLiteral("pushButton_UpdateLog_Close"));
    closeButton->setMinimumSize(97, 32);
    rowLayout->addWidget(closeButton);
    column->addWidget(row);

    connect(download, &QPushButton::clicked, this,
            &ControlUpdateLogDlg::on_pushButton_UpdateLog_Download_clicked);
    connect(updates, &QPushButton::clicked, this,
            &ControlUpdateLogDlg::on_pushButton_UpdateLog_Updates_clicked);
    connect(urlUpdates, &QPushButton::clicked, this,
            &ControlUpdateLogDlg::on_pushButton_UpdateLog_UrlUpdates_clicked);
    connect(closeButton, &QPushButton::clicked, this,
            &ControlUpdateLogDlg::on_pushButton_UpdateLog_Close_clicked);
}

void ControlUpdateLogDlg::__initUi()
{
    title->setWindowTitle(tr("Update Log"));
    title->setContentsMargins(16, 12, 16, 0);
    // The style sheet knows the buttons by these names.
    download->setObjectName(QStringLiteral("btnMain_pushButton_UpdateLog_Download"));
    updates->setObjectName(QStringLiteral("btnMain_pushButton_UpdateLog_Updates"));
    urlUpdates->setObjectName(QStringLiteral("btnMain_pushButton_UpdateLog_UrlUpdates"));
    closeButton->setObjectName(QStringLiteral("btnMain_pushButton_UpdateLog_Close"));
    connect(title, &MenuTitleWdg::sigCloseWindow, this, &ControlUpdateLogDlg::sltCloseWindow);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    QBoxLayout* bar = title->getLayout();
    startUpCheck = new QCheckBox(tr("Check Updates on Start up"), title);
    connect(startUpCheck, &QCheckBox::stateChanged, this,
            &ControlUpdateLogDlg::sigCheckUpdateStartUp);
    startUpCheck->hide();
    tipLabel = new QLabel(title);
    tipLabel->setObjectName(QStringLiteral("ControlUpdateLogDlg_tipLabel"));
    if (bar) {
        bar->insertItem(1, expandingSpacer());
        bar->insertWidget(2, startUpCheck);
        bar->insertItem(3, expandingSpacer());
        bar->insertItem(4, expandingSpacer());
        bar->insertWidget(5, tipLabel);
        bar->insertItem(6, expandingSpacer());
    }

    auto* rowLayout = qobject_cast<QBoxLayout*>(urlUpdates->parentWidget()->layout());
    controllerButton = new TooltipButton(tr("Controller"), urlUpdates->parentWidget());
    firmwareButton = new TooltipButton(tr("Firmware"), urlUpdates->parentWidget());
    rowLayout->insertWidget(0, controllerButton);
    rowLayout->insertWidget(1, firmwareButton);
    controllerButton->setObjectName(QStringLiteral("btnMainControlUpdateLogDlg_cusBtnController"));
    firmwareButton->setObjectName(QStringLiteral("btnMainControlUpdateLogDlg_cusBtnFirmware"));
    controllerButton->setFixedSize(97, 32);
    firmwareButton->setFixedSize(97, 32);
    connect(controllerButton, &QPushButton::clicked, this,
            &ControlUpdateLogDlg::sigControllerClicked);
    connect(firmwareButton, &QPushButton::clicked, this, &ControlUpdateLogDlg::sigFirmwareClicked);
    controllerButton->hide();
    firmwareButton->hide();
}

void ControlUpdateLogDlg::on_pushButton_UpdateLog_Download_clicked()
{
    emit sigOpenDownloadPage();
}

void ControlUpdateLogDlg::on_pushButton_UpdateLog_Updates_clicked()
{
    emit sigSelectDownloadFirmware();
}

void ControlUpdateLogDlg::on_pushButton_UpdateLog_UrlUpdates_clicked()
{
    emit sigUpdateURL();
}

void ControlUpdateLogDlg::on_pushButton_UpdateLog_Close_clicked()
{
    close();
}

void ControlUpdateLogDlg::sltCloseWindow()
{
    emit sigClosed();
    close();
}

void ControlUpdateLogDlg::setBtnUrlUpdateEnabled(bool enabled)
{
    urlUpdates->setEnabled(enabled);
}

void ControlUpdateLogDlg::setBtnDownloadEnabled(bool enabled)
{
    download->setEnabled(enabled);
}

void ControlUpdateLogDlg::setBtnUpdateEnabled(bool enabled)
{
    updates->setEnabled(enabled);
}

void ControlUpdateLogDlg::setPlainTextEditText(const QString& paragraph)
{
    text->appendPlainText(paragraph);
}

void ControlUpdateLogDlg::setPlainTextCursor()
{
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(0);
    text->setTextCursor(cursor);
}

void ControlUpdateLogDlg::clear()
{
    text->clear();
}

QString ControlUpdateLogDlg::plainText() const
{
    return text->toPlainText();
}

void ControlUpdateLogDlg::setLabelTipText(const QString& tip)
{
    tipLabel->setText(tip);
    tipLabel->setStyleSheet(QStringLiteral("color : rgb(33, 150, 243);"));
}

void ControlUpdateLogDlg::setCheckBoxStated(int state)
{
    startUpCheck->setChecked(state != 0);
}

void ControlUpdateLogDlg::setViewControllerToolPot(bool visible)
{
    if (controllerButton)
        controllerButton->setBadgeVisible(visible);
}

void ControlUpdateLogDlg::setViewFirmwareToolPot(bool visible)
{
    if (firmwareButton)
        firmwareButton->setBadgeVisible(visible);
}

void ControlUpdateLogDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        dragging = true;
        dragOffset = event->globalPos() - frameGeometry().topLeft();
        event->accept();
    }
    QDialog::mousePressEvent(event);
}

void ControlUpdateLogDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPos() - dragOffset);
        event->accept();
    }
    QDialog::mouseMoveEvent(event);
}

void ControlUpdateLogDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        dragging = false;
        event->accept();
    }
    QDialog::mouseReleaseEvent(event);
}
