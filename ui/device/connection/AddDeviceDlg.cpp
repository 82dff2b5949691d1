/*
 * Builds the add-machine dialog and turns its clicks into signals. Each showing and each click on
 * Refresh asks for a scan; results come in through clearDeviceList(), then creatConnectInfo() per
 * machine, then showScanEnd(), which swaps a list that is still empty for its note. A clicked row
 * is resolved from the data stored on its item: a network machine is announced at once, a
 * Bluetooth one first goes through a Wi-Fi setup window. The dialog hides while that window or the
 * typed-address dialog takes over.
 */
#include "ui/device/connection/AddDeviceDlg.h"

#include "ui/device/connection/ControlWiFiConfig.h"
#include "ui/device/connection/DeviceItemWgt.h"
#include "ui/device/connection/IpAddressForm.h"
#include "ui/device/connection/LoadingSpinner.h"
#include "ui/device/connection/TypedMachineAddress.h"
#include "widgets/MenuTitleWdg.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

// What creatConnectInfo() stores on an item and sltDeviceItemClicked() reads back; a new role
// needs a value of its own above these.
enum Role { AddressRole = Qt::UserRole, NameRole = Qt::UserRole + 1, TypeRole = Qt::UserRole + 2 };

// Also installs the page's layout, which makeEmptyNote() adds to, so this has to run first on a
// page.
QListWidget* makeList(QWidget* page, const char* name, const char* layoutName)
{
    auto* layout = new QVBoxLayout(page);
    layout->setObjectName(QString::fromLatin1(layoutName));
    layout->setContentsMargins(0, 0, 0, 0);
    auto* list = new QListWidget(page);
    list->setObjectName(QString::fromLatin1(name));
    list->setMinimumWidth(250);
    list->setFrameShape(QFrame::NoFrame);
    list->setSpacing(0);
    list->setStyleSheet(
        QStringLiteral("QListWidget::item { margin-top: 3px; margin-bottom: 3px; }"));
    layout->addWidget(list);
    return list;
}

// Shown in a list's place when a scan found nothing for it.
QLabel* makeEmptyNote(QWidget* page, const char* name)
{
    auto* note = new QLabel(page);
    note->setObjectName(QString::fromLatin1(name));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setMinimumWidth(250);
    note->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    note->hide();
    page->layout()->addWidget(note);
    return note;
}

// Leaves exactly one of the two visible, judged by the rows present at the moment of the call.
void showEmptyNote(QListWidget* list, QLabel* note, const QString& text)
{
    const bool empty = list->count() == 0;
    note->setText(text);
    note->setVisible(empty);
    list->setVisible(!empty);
}

void emptyList(QListWidget* list)
{
    while (list->count() > 0) {
        QListWidgetItem* item = list->item(0);
        // Fetched before removeItemWidget(), after which the list no longer knows the widget of
        // this item.
        QWidget* row = list->itemWidget(item);
        list->removeItemWidget(item);
        // takeItem() passes ownership to the caller, hence the delete. It also moves the next item
        // to index 0, which is how the loop advances and ends.
        delete list->takeItem(0);
        if (row)
            row->deleteLater();
    }
    list->clear();
}

} // namespace

AddDeviceDlg::AddDeviceDlg(QWidget* parent) : QDialog(parent)
{
    // Comes first: the tab group and the connections below use the buttons and lists it creates.
    buildForm();
    m_tabs = new QButtonGroup(this);
    m_tabs->setExclusive(true);
    // The ids 0 and 1 are also the page indexes of the stack, as showTab() passes the clicked id
    // straight on. Pages and ids must keep the same order.
    m_tabs->addButton(m_btnTabWifi, 0);
    m_tabs->addButton(findChild<QPushButton*>(QStringLiteral("btnTabBluetooth")), 1);
    connect(m_tabs, &QButtonGroup::idClicked, this, &AddDeviceDlg::showTab);
    connect(m_wifiList, &QListWidget::itemClicked, this, &AddDeviceDlg::sltDeviceItemClicked);
    connect(m_bluetoothList, &QListWidget::itemClicked, this, &AddDeviceDlg::sltDeviceItemClicked);
    setWindowModality(Qt::ApplicationModal);
}

void AddDeviceDlg::buildForm()
{
    setObjectName(QStringLiteral("AddDeviceDlg"));
    setWindowTitle(tr("Add device"));
    resize(500, 400);
    setMinimumSize(500, 400);
    // With the minimum above, the width is fixed at 500 and the height can vary from 400 to 450.
    setMaximumSize(500, 450);

    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    outer->addLayout(column);

    auto* title = new MenuTitleWdg(this);
    title->setObjectName(QStringLiteral("widget_Title"));
    title->setMinimumHeight(32);
    title->setWindowTitle(tr("Add device"));
    title->setContentsMargins(16, 12, 16, 0);
    title->hide();
    column->addWidget(title);

    auto* tabRow = new QHBoxLayout;
    tabRow->setObjectName(QStringLiteral("horizontalLayout_tabTop"));
    tabRow->addStretch();
    auto* tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("widget_tab"));
    tab->setMinimumSize(320, 35);
    tab->setFixedHeight(35);
    auto* tabLayout = new QHBoxLayout(tab);
    tabLayout->setObjectName(QStringLiteral("horizontalLayout_tab"));
    tabLayout->setSpacing(2);
    tabLayout->setContentsMargins(2, 2, 2, 2);
    m_btnTabWifi = new QPushButton(tr("Connect via Wifi"), tab);
    m_btnTabWifi->setObjectName(QStringLiteral("btnTabWifi"));
    m_btnTabWifi->setCheckable(true);
    m_btnTabWifi->setChecked(true);
    m_btnTabWifi->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tabLayout->addWidget(m_btnTabWifi);
    auto* tabBluetooth = new QPushButton(tr("Setup via Bluetooth"), tab);
    tabBluetooth->setObjectName(QStringLiteral("btnTabBluetooth"));
    tabBluetooth->setCheckable(true);
    tabBluetooth->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tabLayout->addWidget(tabBluetooth);
    tabRow->addWidget(tab);
    tabRow->addStretch();
    column->addLayout(tabRow);

    auto* desc = new QLabel(tr("Please Select The Device Name To Connect."), this);
    desc->setObjectName(QStringLiteral("label_desc"));
    desc->setMinimumHeight(20);
    desc->setAlignment(Qt::AlignCenter);
    column->addWidget(desc);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("widget"));
    body->setMinimumHeight(200);
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setObjectName(QStringLiteral("horizontalLayout"));
    bodyLayout->addStretch();
    m_stack = new QStackedWidget(body);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    auto* wifiPage = new QWidget(m_stack);
    wifiPage->setObjectName(QStringLiteral("page_wifi"));
    m_wifiList = makeList(wifiPage, "listWidget_wifi", "verticalLayout_wifi");
    m_noWifiMachine = makeEmptyNote(wifiPage, "lblNoWifiMachine");
    m_stack->addWidget(wifiPage);
    auto* bluetoothPage = new QWidget(m_stack);
    bluetoothPage->setObjectName(QStringLiteral("page_bluetooth"));
    m_bluetoothList = makeList(bluetoothPage, "listWidget_bluetooth", "verticalLayout_bluetooth");
    m_noBluetoothMachine = makeEmptyNote(bluetoothPage, "lblNoBluetoothMachine");
    m_stack->addWidget(bluetoothPage);
    m_stack->setCurrentIndex(0);
    // The stack takes the width, so a note in an empty list's place reads
    // across the dialog instead of in a column at its right.
    bodyLayout->addWidget(m_stack, 1);
    column->addWidget(body);

    auto* bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout_8"));
    auto* refresh = new QPushButton(tr("Refresh"), this);
    refresh->setObjectName(QStringLiteral("btnRefresh"));
    bottom->addWidget(refresh);
    m_btnIPConnect = new QPushButton(tr("via IP connection"), this);
    m_btnIPConnect->setObjectName(QStringLiteral("btnIPConnect"));
    m_btnIPConnect->setMinimumWidth(115);
    bottom->addWidget(m_btnIPConnect);
    auto* notFound = new QPushButton(tr("Device Not Found ?"), this);
    notFound->setObjectName(QStringLiteral("btnDeviceNoFound"));
    notFound->hide();
    bottom->addWidget(notFound);
    bottom->addStretch();
    m_spinner = new LoadingSpinner(this);
    m_spinner->setObjectName(QStringLiteral("widget_loading"));
    m_spinner->setFixedSize(20, 20);
    bottom->addWidget(m_spinner);
    column->addLayout(bottom);

    // Connects on_btnRefresh_clicked() and on_btnIPConnect_clicked() through the object names of
    // the buttons. It finds only children that already exist, so it stays last, and renaming a
    // button would silently cut its slot off. An additional connect() for either would run the
    // slot twice.
    QMetaObject::connectSlotsByName(this);
}

void AddDeviceDlg::showTab(int id)
{
    m_stack->setCurrentIndex(id);
    // A typed address applies to network machines only, so the button goes away on the Bluetooth
    // tab.
    m_btnIPConnect->setVisible(id == 0);
}

void AddDeviceDlg::showEvent(QShowEvent* event)
{
    // Coming back from a cancelled Wi-Fi setup or typed address is a showing too, so both start a
    // new scan.
    emit sigScanWirelessList();
    m_btnTabWifi->setChecked(true);
    // setChecked() does not emit idClicked, so the page has to be switched by hand to match the
    // button.
    showTab(0);
    QDialog::showEvent(event);
}

void AddDeviceDlg::startLoading()
{
    m_spinner->start();
}

void AddDeviceDlg::stopLoading()
{
    m_spinner->stop();
}

// Besides dropping the rows, it undoes showScanEnd(): creatConnectInfo() does not make a hidden
// list visible, so without this step the rows of the next scan would stay behind the note.
void AddDeviceDlg::clearDeviceList()
{
    emptyList(m_wifiList);
    emptyList(m_bluetoothList);
    for (QListWidget* list : {m_wifiList, m_bluetoothList})
        list->show();
    m_noWifiMachine->hide();
    m_noBluetoothMachine->hide();
}

// Call it once the rows of the scan are in. A list with even one row stays visible and its note
// hidden, though the note's text is set either way.
void AddDeviceDlg::showScanEnd(bool bluetoothAdapter)
{
    showEmptyNote(m_wifiList, m_noWifiMachine,
                  tr("No new machine found on the network.\nCheck that it is switched on and on "
                     "this network, then click Refresh, or add it by its address with \"via IP "
                     "connection\"."));
    showEmptyNote(
        m_bluetoothList, m_noBluetoothMachine,
        bluetoothAdapter
            ? tr("No machine found over Bluetooth.\nCheck that it is switched on and "
                 "near this computer, then click Refresh.")
            : tr("This computer has no Bluetooth adapter that is on, so machines cannot "
                 "be set up over Bluetooth.\nA machine already on the network is added on "
                 "the \"Connect via Wifi\" tab."));
}

// Appends without looking for the same address, so a machine passed twice gets two rows.
void AddDeviceDlg::creatConnectInfo(const QString& address, const QString& name,
                                    const ConnectionType& kind, const bool& busy,
                                    const QString& state)
{
    Q_UNUSED(state)
    QListWidget* list = kind == ConnectionType::BlueTooth ? m_bluetoothList : m_wifiList;
    auto* row = new DeviceItemWgt(name, kind, true, busy, QString(), list);
    // Constructing the item with the list as parent already appends it, which setItemWidget()
    // below relies on.
    auto* item = new QListWidgetItem(list);
    item->setData(AddressRole, address);
    item->setData(NameRole, name);
    item->setData(TypeRole, int(kind));
    // The list takes the row height from the item, not from the embedded widget.
    item->setSizeHint(QSize(184, 44));
    list->setItemWidget(item, row);
}

void AddDeviceDlg::on_btnRefresh_clicked()
{
    emit sigScanWirelessList();
}

void AddDeviceDlg::sltDeviceItemClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    const QString address = item->data(AddressRole).toString();
    const QString name = item->data(NameRole).toString();
    const auto kind = ConnectionType(item->data(TypeRole).toInt());
    qDebug() << "sltDeviceItemClicked" << address;
    if (kind == ConnectionType::BlueTooth) {
        // Top-level and application-modal; it deletes itself when closed.
        auto* setup = new ControlWiFiConfig(nullptr, true);
        // Forwards signal to signal, so a machine set up over Bluetooth is announced through the
        // same signal as a network one.
        connect(setup, &ControlWiFiConfig::sigConnectedWiFi, this,
                &AddDeviceDlg::sigAddDeviceToSQL);
        connect(setup, &ControlWiFiConfig::cancelConfigureWiFi, this, &AddDeviceDlg::show);
        setup->setHide(false);
        setup->startBlufiProcess(address, name);
        setup->show();
    } else {
        // The last argument is the Bluetooth flag, false for a machine that is already on the
        // network.
        emit sigAddDeviceToSQL(address, name, false);
    }
    hide();
}

void AddDeviceDlg::on_btnIPConnect_clicked()
{
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("AddDeviceFromIPWgt"));
    // Closing deletes the dialog, which is why m_ipDialog is reset in the destroyed handler below.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_ipDialog = dialog;
    const IpAddressForm form = IpAddressForm::build(dialog);
    QLineEdit* field = form.lineEdit;
    connect(form.btnMainConnect, &QPushButton::clicked, dialog, [this, dialog, field] {
        // A connection that did not start leaves the dialog open with its
        // text for another try.
        const TypedMachineAddress address = TypedMachineAddress::read(field->text());
        // An invalid address never reaches the signal. The emit yields the connected slot's return
        // value, and false when nothing is connected, so the receiver must be connected directly:
        // a queued slot could not return its result.
        if (address.valid && emit sigIPConnectDev(address.linkAddress))
            dialog->close();
    });
    connect(form.btnCancel, &QPushButton::clicked, dialog, [this, dialog] {
        // Goes through showEvent(), so the dialog returns on the Wi-Fi tab. A successful
        // connection closes the small dialog without bringing this one back.
        show();
        dialog->close();
    });
    connect(dialog, &QObject::destroyed, this, [this, dialog] {
        // Deletion follows the close later, when another address dialog may already be open; the
        // comparison keeps that newer pointer. The captured pointer is only compared here, never
        // dereferenced.
        if (m_ipDialog == dialog)
            m_ipDialog = nullptr;
    });
    dialog->show();
    hide();
}
