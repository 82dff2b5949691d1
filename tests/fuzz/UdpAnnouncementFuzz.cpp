// Announcement datagrams from any host on the local network, each with the
// sender it came from. Whatever arrives, a recorded machine speaks for its
// own sender, its id is its announced address and port, the table stays
// within its bound and the lists hand it out newest first; every record
// converts to a device entry of the same address.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/ManualClock.h"

#include "machine/discovery/DeviceDiscoveryService.h"
#include "machine/discovery/MachineDetector.h"
#include "machine/discovery/MachineQueryReply.h"

#include <QHostAddress>

#include <string>

namespace {

// The sender: one of a few hosts (the mapped form of one of them as the
// dual-stack socket shows it), or text of the input's own.
QString senderOf(fuzz::Input& input)
{
    switch (input.byte() % 4) {
    case 0:
        return QStringLiteral("10.0.0.5");
    case 1:
        return MachineDetector::senderText(QHostAddress(QStringLiteral("::ffff:10.0.0.5")));
    case 2:
        return QStringLiteral("127.0.0.1");
    default:
        return QString::fromUtf8(QByteArray::fromStdString(input.piece()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::prepareQuietCoreApplication();

    fuzz::Input input(data, size);
    DeviceLinkSettings settings;
    settings.localPort = 0;
    MachineDetector detector(settings);
    auto steady = std::make_shared<ManualClock>(0);
    detector.setWallClock([steady] { return 1'700'000'000'000 + steady->now(); });
    detector.setClock(steady);
    detector.setLogCallback([](LogLevel, const std::string&) {});
    std::map<std::string, QString> senders;
    QObject::connect(&detector, &MachineDetector::machineDiscovered,
                     [&senders](const DiscoveredMachine& machine) {
                         senders[machine.machineId] = QString::fromStdString(machine.ipAddress);
                     });

    while (!input.empty()) {
        const QString sender = senderOf(input);
        const QByteArray datagram = QByteArray::fromStdString(input.piece());
        steady->advance(input.byte() * 1000);
        const MachineQueryReply reply = MachineQueryReply::parse(datagram);
        const size_t before = detector.getDiscoveredMachines().size();
        detector.processAnnouncement(datagram, sender);
        const size_t after = detector.getDiscoveredMachines().size();
        fuzz::require(after == before ||
                          (after == before + 1 && reply.counts() && reply.address() == sender),
                      "a machine recorded for another host or from too few fields");
        if (input.byte() % 8 == 0)
            detector.cleanupOfflineMachines(30);
    }

    const std::vector<DiscoveredMachine> all = detector.getDiscoveredMachines();
    fuzz::require(int(all.size()) <= MachineDetector::kMaxMachines, "the table outgrew its bound");
    for (size_t i = 0; i < all.size(); ++i) {
        const DiscoveredMachine& machine = all[i];
        fuzz::require(machine.machineId ==
                          detector.generateMachineId(machine.ipAddress, machine.port),
                      "an id that is not the announced address and port");
        fuzz::require(senders.count(machine.machineId) == 1 &&
                          senders[machine.machineId].toStdString() == machine.ipAddress,
                      "a record whose address changed");
        fuzz::require(i == 0 || all[i - 1].lastSeen >= machine.lastSeen, "a list not newest first");
        const DiscoveredDevice device = DeviceDiscoveryService::convertToDevice(machine);
        fuzz::require(device.address == machine.ipAddress + ":" + std::to_string(machine.port),
                      "a device entry of another address");
        fuzz::require(device.id == DeviceDiscoveryService::generateNetworkDeviceId(machine),
                      "a device entry of another id");
    }
    return 0;
}
