// Diagnose reports (packet 0x82) and information texts (packet 0x90).
#include "base/Clock.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/DiagnoseReportText.h"
#include "machine/protocol/InformationReportText.h"
#include "machine/protocol/Logger.h"
#include "machine/protocol/MachineModelTable.h"

#include <chrono>
#include <exception>

// Merges two kinds of controller text into the shared record. A diagnose report changes a working
// copy that is committed as a whole under m_mutex, while an information text is tested for several
// patterns in turn and the hits write single fields. Signals and log lines follow the unlock, so
// receivers may take the lock again.
void CNCStateManager::parseDiagnoseReport(const std::string& text)
{
    if (text.empty() || text.front() != '{')
        return;
    try {
        const diagnose_report::Fields fields = diagnose_report::parse(text);
        CommitNotice notice;
        {
            std::lock_guard lock(m_mutex);
            // Changes go to a copy, so an exception in apply() leaves the record as it was. The
            // lock is held from copy to commit, so no other writer's change is overwritten.
            CNCStatus working = m_status;
            diagnose_report::apply(fields, working);
            working.timestamp = steadyNowNs();
            notice = commitLocked(working);
        }
        emitCommit(notice);
    } catch (const std::exception& e) {
        // The lock has been released by unwinding here, which matters because sendMessage() takes
        // it.
        sendMessage(1, std::string("Diagnose parse error: ") + e.what());
    }
}

void CNCStateManager::parseNormalInfo(const std::string& bytes)
{
    // The size is passed so that a zero byte does not cut the text short.
    const QString text = QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()));
    if (const auto succeeded = information_report::visionCalibrationOutcome(text)) {
        emit sigVisionCalibrationFinished(*succeeded, text.trimmed());
        // A calibration outcome ends the handling; after the other hits the remaining patterns are
        // still tried.
        return;
    }

    if (const auto notice = information_report::specialTool(text)) {
        emit sigSpecialToolAction(notice->tool, notice->installing);
        emit sigSpecialToolConfirmation(notice->tool);
    }

    if (const auto seconds = information_report::timeDigits(text))
        Logger::info("Parsed Time:" + seconds->toStdString());

    if (const auto version = information_report::firmwareVersion(text)) {
        {
            std::lock_guard lock(m_mutex);
            m_status.info.firmwareVersion = version->toStdString();
        }
        Logger::info("Parsed Version:" + version->toStdString());
    }

    parseModelLine(text);

    if (const auto type = information_report::fileType(text)) {
        {
            std::lock_guard lock(m_mutex);
            m_ftype = *type;
        }
        Logger::info("Parsed Ftype:" + type->toStdString());
        Logger::info("CNCStatusManager m_ftype : " + type->toStdString());
        emit sigGetFTypeFinished();
    }

    if (text.contains(QLatin1String("sn = "))) {
        const QString serialNumber = information_report::valueAfterEquals(text);
        {
            std::lock_guard lock(m_mutex);
            m_serialNumber = serialNumber;
        }
        Logger::info("# machine_SN : " + serialNumber.toStdString());
    }

    if (text.contains(QLatin1String("sys-time-data = "))) {
        // Empty parts are kept: "1,,3" gives three entries.
        const QStringList parts =
            information_report::valueAfterEquals(text).split(QLatin1Char(','));
        {
            std::lock_guard lock(m_mutex);
            m_sysTime = parts;
        }
        Logger::info("# sys-time list : " + parts.join(QLatin1Char(',')).toStdString());
    }

    if (text.contains(QLatin1String("WP PAIR SUCCESS"))) {
        Logger::info("Parsed Wireless Probe Pairing Success Message: " + text.toStdString());
        emit sigWpPairingSuccess();
    }
}

void CNCStateManager::parseModelLine(const QString& text)
{
    const auto line = information_report::modelLine(text);
    if (!line)
        return;
    int modelCode = 7;
    {
        std::lock_guard lock(m_mutex);
        MachineInfo& info = m_status.info;
        // A line without flags keeps the earlier ones; they are set before apply() gets the
        // record.
        if (line->flags)
            info.modelFlags = *line->flags;
        machine_model::apply(line->number, info, m_status.config);
        modelCode = info.modelCode;
    }
    // Sent between the two locked blocks, from a copy, since a receiver that asks the manager for
    // a value would block on a held mutex.
    emit sendMachineType(modelCode);

    const QStringList parts = text.split(QLatin1Char(','));
    {
        std::lock_guard lock(m_mutex);
        MachineInfo& info = m_status.info;
        info.modelName = line->name.toStdString();
        info.modelLineFirst = parts.value(0);
        // "A,B" stores both parts; a lone "A" leaves the second part of an earlier line in place.
        if (parts.size() >= 2)
            info.modelLineSecond = parts[1];
    }
    emit sigModelInfo(parts);
}
