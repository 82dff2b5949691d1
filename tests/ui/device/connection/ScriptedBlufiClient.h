#pragma once
// A BluFi client that answers from a script, for tests of the dialogs. The
// dialogs move it to the real Bluetooth thread, so every request and report
// crosses threads as in the program. The script and the counters live in a
// shared record the test keeps after the client is gone.

#include "machine/ble/BlufiClient.h"

#include <QThread>
#include <QVector>

#include <atomic>
#include <memory>
#include <mutex>

struct BlufiScript
{
    // Answers.
    bool linkComes = true;         // connectToDevice reports connected
    int security = 1;              // 1 success, 0 failure, -1 no answer
    bool listComes = true;         // requestWifiScan reports the list
    QList<BlufiWifiItem> networks; // in the device's order
    bool disconnectReports = true; // disconnectDevice reports disconnected
    // "staConn" set by the post (index 0) and each status request after;
    // -1 leaves the report as it was, past the end repeats the last.
    // Under `mutex`: the test changes it between dialogs.
    QVector<int> staConn;
    QList<QPair<QString, QString>> devices; // found by startBleScan: name, address

    // What the client saw.
    std::atomic<int> connects{0};
    std::atomic<int> disconnects{0};
    std::atomic<int> scans{0};
    std::atomic<int> posts{0};
    std::atomic<int> statusChecks{0};
    std::atomic<int> bleScans{0};
    std::atomic<bool> abortedSeen{false};
    std::atomic<int> made{0};
    std::atomic<int> destroyed{0}; // on the Bluetooth thread, by its deleteLater
    std::atomic<QThread*> disconnectThread{nullptr};
    std::mutex mutex;
    QString postedSsid;
    QString postedPassword;
};

class ScriptedBlufiClient : public BlufiClient
{
public:
    explicit ScriptedBlufiClient(std::shared_ptr<BlufiScript> script) : script(std::move(script))
    {
        ++this->script->made;
    }
    ~ScriptedBlufiClient() override { ++script->destroyed; }

    // Installs a factory that makes clients on this script; the previous
    // factory returns when the guard goes.
    struct Install
    {
        explicit Install(std::shared_ptr<BlufiScript> script)
        {
            previous = BlufiClient::setFactory(
                [script](const BlufiKeySettings&) { return new ScriptedBlufiClient(script); });
        }
        ~Install() { BlufiClient::setFactory(previous); }
        BlufiClient::Factory previous;
    };

    bool aborted() const { return isAborted(); }

    void connectToDevice(QString) override
    {
        ++script->connects;
        clearAborted();
        if (!script->linkComes)
            return;
        emit connected();
        if (script->security >= 0)
            emit securityNegotiated(script->security == 1);
    }
    void disconnectDevice() override
    {
        script->abortedSeen = isAborted();
        script->disconnectThread = QThread::currentThread();
        ++script->disconnects;
        if (script->disconnectReports)
            emit disconnected();
    }
    void requestWifiScan() override
    {
        ++script->scans;
        if (script->listComes)
            emit wifiListReceived(script->networks);
    }
    void postStaWifiInfo(QString ssid, QString pwd) override
    {
        {
            std::lock_guard<std::mutex> lock(script->mutex);
            script->postedSsid = ssid;
            script->postedPassword = pwd;
        }
        report(0);
        ++script->posts;
    }
    void checkWifiStatus() override
    {
        const int index = ++script->statusChecks;
        report(index);
    }
    void startBleScan() override
    {
        ++script->bleScans;
        for (const auto& device : script->devices)
            emit deviceFound(device.first, device.second, -60);
    }

private:
    void report(int index)
    {
        QVector<int> values;
        {
            std::lock_guard<std::mutex> lock(script->mutex);
            values = script->staConn;
        }
        if (values.isEmpty())
            return;
        const int value = values.value(std::min(index, values.size() - 1));
        if (value >= 0)
            setWifiState({{QStringLiteral("staConn"), value}});
    }

    std::shared_ptr<BlufiScript> script;
};
