#pragma once
// Finds the machines attached through a USB-to-serial bridge: lists the
// computer's serial ports, keeps those of the bridge (0x0403/0x6001) in a
// table keyed by port name and reports them through signals. A scan runs
// once per startScanning; the periodic step with change detection is kept
// for a caller that drives it.

#include "machine/discovery/SerialPortInfo.h"
#include "machine/protocol/ModuleBase.h"

#include <QMutex>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QSerialPortInfo;
class QTimer;

class SerialPortScanner : public ModuleBase
{
    Q_OBJECT

public:
    static constexpr uint16_t kBridgeVendorId = 0x0403;
    static constexpr uint16_t kBridgeProductId = 0x6001;
    using Filter = std::function<bool(const SerialPortInfo&)>;
    // The ports as the system lists them; tests put in their own.
    using Enumerator = std::function<std::vector<SerialPortInfo>()>;

    explicit SerialPortScanner(QObject* parent = nullptr);
    ~SerialPortScanner() override;

    void initialize() override;
    void cleanup() override;

    void setEnumerator(Enumerator enumerator);

    // One full rescan; the argument is not used. Returns true.
    bool startScanning(int durationMs);
    void stopScanning();
    bool isScanning() const;
    void scanSerialPortDevice();

    std::vector<SerialPortInfo> enumeratePorts();
    static SerialPortInfo convertQSerialPortInfo(const QSerialPortInfo& port);
    // "0X" and the id as four upper-case hexadecimal digits; empty for 0.
    static std::string idText(uint16_t id);

    void setVidPidFilter(const std::vector<std::pair<uint16_t, uint16_t>>& pairs);
    // An empty function means no filtering.
    void setFilter(Filter filter);
    void updatePortList(const std::vector<SerialPortInfo>& ports);
    static bool isPortChanged(const SerialPortInfo& stored, const SerialPortInfo& found);

    // The table sorted by port name, byte-wise.
    std::vector<SerialPortInfo> getAvailablePorts() const;
    std::vector<SerialPortInfo> getFilteredPorts() const;
    SerialPortInfo getPortInfo(const std::string& portName) const;
    bool isPortAvailable(const std::string& portName) const;
    std::vector<SerialPortInfo> scanNow();
    bool checkPortStatus(const std::string& portName);
    bool checkPortBusyStatus(const std::string& portName);

    // The port name, " - " and the description when there is one.
    static std::string displayText(const SerialPortInfo& port);

public slots:
    void onScanTimer();

signals:
    void scanningStarted();
    void scanningStopped();
    void portDiscovered(SerialPortInfo portInfo);
    void portUpdated(SerialPortInfo portInfo);
    void portRemoved(std::string portName);
    void portStatusChanged(std::string portName, bool isBusy);
    void scanCompleted(int portCount);
    void errorOccurred(QString errorMessage);

private:
    // Installs the bridge filter and keeps the enumerated ports it passes.
    std::vector<SerialPortInfo> bridgePorts();
    bool passes(const SerialPortInfo& port) const;
    void reportScanError(const std::exception& error);

    QTimer* m_scanTimer = nullptr;
    mutable QMutex m_mutex;
    std::map<std::string, SerialPortInfo> m_ports;
    Filter m_filter;
    Enumerator m_enumerator;
    bool m_busyReset = true;
    int m_scanCount = 0;
    int m_scanIntervalMs = 2000;
};
