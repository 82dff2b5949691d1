'''BlueZ as the Bluetooth LE tests over D-Bus see it

bluez5's adapters and devices, plus AddBlufiMachine: an advertising machine
whose GATT objects (service 0xFFFF with write characteristic 0xFF01 and
notify characteristic 0xFF02 with its configuration descriptor) sit under
the device path, laid out as bluetoothd lays them out. A Wi-Fi status
request written to 0xFF01 is answered on 0xFF02 with a state report, as a
machine's firmware answers it.
'''

import dbus
from gi.repository import GLib

from dbusmock import mockobject
from dbusmock.templates import bluez5
# The adapter and device methods of the stock template (AddAdapter,
# AddDevice and the rest) are picked up from this module's names.
from dbusmock.templates.bluez5 import *  # noqa: F401,F403 pylint: disable=wildcard-import

BUS_NAME = bluez5.BUS_NAME
MAIN_OBJ = bluez5.MAIN_OBJ
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

GATT_SERVICE_IFACE = 'org.bluez.GattService1'
GATT_CHARACTERISTIC_IFACE = 'org.bluez.GattCharacteristic1'
GATT_DESCRIPTOR_IFACE = 'org.bluez.GattDescriptor1'

SERVICE_UUID = '0000ffff-0000-1000-8000-00805f9b34fb'
WRITE_UUID = '0000ff01-0000-1000-8000-00805f9b34fb'
NOTIFY_UUID = '0000ff02-0000-1000-8000-00805f9b34fb'
CONFIG_UUID = '00002902-0000-1000-8000-00805f9b34fb'

# BluFi type bytes: kind in bits 0-1, subtype in bits 2-7.
GET_STATUS = 0x14          # control, subtype 5
WIFI_STATE_REPORT = 0x3D   # data, subtype 15


def load(mock, parameters):
    bluez5.load(mock, parameters)


def emit_properties(obj, interface, changed):
    obj.EmitSignal(dbus.PROPERTIES_IFACE, 'PropertiesChanged', 'sa{sv}as',
                   [interface, changed, []])


def announce(path, interface, properties):
    mockobject.objects['/'].EmitSignal(
        OBJECT_MANAGER_IFACE, 'InterfacesAdded', 'oa{sa{sv}}',
        [dbus.ObjectPath(path), {interface: properties}])


def ConnectResolvingServices(device):
    '''A connect after which bluetoothd has resolved the GATT services.'''
    props = device.props[bluez5.DEVICE_IFACE]
    if props['Connected']:
        raise dbus.exceptions.DBusException('Already Connected',
                                            name='org.bluez.Error.AlreadyConnected')
    props['Connected'] = dbus.Boolean(True, variant_level=1)
    props['ServicesResolved'] = dbus.Boolean(True, variant_level=1)

    # As bluetoothd does, the link and the resolved services are announced
    # after the call has returned.
    def announce_link():
        emit_properties(device, bluez5.DEVICE_IFACE, {
            'Connected': dbus.Boolean(True, variant_level=1),
            'ServicesResolved': dbus.Boolean(True, variant_level=1),
        })
        return False
    GLib.idle_add(announce_link)


def DisconnectDroppingServices(device):
    props = device.props[bluez5.DEVICE_IFACE]
    props['Connected'] = dbus.Boolean(False, variant_level=1)
    props['ServicesResolved'] = dbus.Boolean(False, variant_level=1)
    emit_properties(device, bluez5.DEVICE_IFACE, {
        'ServicesResolved': dbus.Boolean(False, variant_level=1),
        'Connected': dbus.Boolean(False, variant_level=1),
    })


def set_notifying(characteristic, on):
    characteristic.props[GATT_CHARACTERISTIC_IFACE]['Notifying'] = dbus.Boolean(
        on, variant_level=1)
    emit_properties(characteristic, GATT_CHARACTERISTIC_IFACE,
                    {'Notifying': dbus.Boolean(on, variant_level=1)})


def StartNotify(characteristic):
    set_notifying(characteristic, True)


def StopNotify(characteristic):
    set_notifying(characteristic, False)


def WriteRequest(characteristic, value, _options):
    '''A write with response to 0xFF01; a status request gets its report.'''
    data = bytes(value)
    if len(data) < 4 or data[0] != GET_STATUS:
        return
    notifier = mockobject.objects[characteristic.notify_path]
    if not notifier.props[GATT_CHARACTERISTIC_IFACE]['Notifying']:
        return
    # Unencrypted, no checksum, the machine's own sequence; station mode,
    # station connected, no soft-AP clients.
    sequence = notifier.sent
    notifier.sent = (notifier.sent + 1) % 256
    report = bytes([WIFI_STATE_REPORT, 0x00, sequence, 3, 0x01, 0x00, 0x00])
    reply = dbus.Array(report, signature='y', variant_level=1)
    notifier.props[GATT_CHARACTERISTIC_IFACE]['Value'] = reply
    emit_properties(notifier, GATT_CHARACTERISTIC_IFACE, {'Value': reply})


def ReadConfig(descriptor, _options):
    notifying = mockobject.objects[descriptor.characteristic_path].props[
        GATT_CHARACTERISTIC_IFACE]['Notifying']
    return dbus.ByteArray(b'\x01\x00' if notifying else b'\x00\x00')


@dbus.service.method(bluez5.BLUEZ_MOCK_IFACE, in_signature='sssn', out_signature='s')
def AddBlufiMachine(self, adapter_device_name, device_address, name, rssi):
    '''An advertising machine with its provisioning service; returns its path.'''
    path = bluez5.AddDevice(self, adapter_device_name, device_address, name)
    device = mockobject.objects[path]
    device.props[bluez5.DEVICE_IFACE]['RSSI'] = dbus.Int16(rssi, variant_level=1)
    device.AddMethods(bluez5.DEVICE_IFACE, [
        ('Connect', '', '', ConnectResolvingServices),
        ('Disconnect', '', '', DisconnectDroppingServices),
    ])

    service_path = path + '/service0028'
    service_props = {
        'UUID': dbus.String(SERVICE_UUID, variant_level=1),
        'Primary': dbus.Boolean(True, variant_level=1),
        'Device': dbus.ObjectPath(path, variant_level=1),
        'Includes': dbus.Array([], signature='o', variant_level=1),
    }
    self.AddObject(service_path, GATT_SERVICE_IFACE, service_props, [])
    announce(service_path, GATT_SERVICE_IFACE, service_props)

    write_path = service_path + '/char0029'
    notify_path = service_path + '/char002b'
    write_props = {
        'UUID': dbus.String(WRITE_UUID, variant_level=1),
        'Service': dbus.ObjectPath(service_path, variant_level=1),
        'Value': dbus.Array([], signature='y', variant_level=1),
        'Flags': dbus.Array(['write'], signature='s', variant_level=1),
    }
    self.AddObject(write_path, GATT_CHARACTERISTIC_IFACE, write_props, [
        ('WriteValue', 'aya{sv}', '', WriteRequest),
        ('ReadValue', 'a{sv}', 'ay', 'ret = dbus.ByteArray(b"")'),
    ])
    mockobject.objects[write_path].notify_path = notify_path
    announce(write_path, GATT_CHARACTERISTIC_IFACE, write_props)

    notify_props = {
        'UUID': dbus.String(NOTIFY_UUID, variant_level=1),
        'Service': dbus.ObjectPath(service_path, variant_level=1),
        'Value': dbus.Array([], signature='y', variant_level=1),
        'Notifying': dbus.Boolean(False, variant_level=1),
        'Flags': dbus.Array(['notify'], signature='s', variant_level=1),
    }
    self.AddObject(notify_path, GATT_CHARACTERISTIC_IFACE, notify_props, [
        ('StartNotify', '', '', StartNotify),
        ('StopNotify', '', '', StopNotify),
        ('ReadValue', 'a{sv}', 'ay', 'ret = dbus.ByteArray(b"")'),
    ])
    mockobject.objects[notify_path].sent = 0
    announce(notify_path, GATT_CHARACTERISTIC_IFACE, notify_props)

    config_path = notify_path + '/desc002d'
    config_props = {
        'UUID': dbus.String(CONFIG_UUID, variant_level=1),
        'Characteristic': dbus.ObjectPath(notify_path, variant_level=1),
        'Value': dbus.Array([], signature='y', variant_level=1),
    }
    self.AddObject(config_path, GATT_DESCRIPTOR_IFACE, config_props, [
        ('ReadValue', 'a{sv}', 'ay', ReadConfig),
    ])
    mockobject.objects[config_path].characteristic_path = notify_path
    announce(config_path, GATT_DESCRIPTOR_IFACE, config_props)
    return path
