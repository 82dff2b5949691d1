// Diagnose reports (packet 0x82) and information texts (packet 0x90).
#include "CNCStateManager.h"
#include "Logger.h"
#include "MachineNumberText.h"

#include <QRegularExpression>

#include <chrono>
#include <exception>
#include <map>
#include <vector>

namespace {

using DiagnoseFields = std::map<QString, std::vector<int32_t>>;

int64_t steadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

DiagnoseFields parseDiagnoseFields(const std::string& text)
{
    QString content = QString::fromUtf8(text.data(), static_cast<int>(text.size())).trimmed();
    if (content.startsWith(QLatin1Char('{')))
        content.remove(0, 1);
    if (content.endsWith(QLatin1Char('}')))
        content.chop(1);
    DiagnoseFields fields;
    for (const QString& token : content.split(QLatin1Char('|'))) {
        const int colon = token.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        std::vector<int32_t> values;
        for (const QString& piece : token.mid(colon + 1).split(QLatin1Char(','))) {
            if (const auto value = machine_text::readLeadingInt32(piece.toStdString()))
                values.push_back(*value);
        }
        if (!values.empty())
            fields[token.left(colon)] = std::move(values);
    }
    return fields;
}

const std::vector<int32_t>* diagnoseField(const DiagnoseFields& fields, const char* name,
                                          size_t needs)
{
    const auto found = fields.find(QLatin1String(name));
    if (found == fields.end() || found->second.size() < needs)
        return nullptr;
    return &found->second;
}

void applyDiagnoseFields(const DiagnoseFields& fields, CNCStatus& status)
{
    if (const auto* s = diagnoseField(fields, "S", 2)) {
        status.spindle.on = (*s)[0] != 0;
        status.spindle.targetSpeed = (*s)[1];
    }
    if (const auto* l = diagnoseField(fields, "L", 2)) {
        status.laser.enabled = (*l)[0] != 0;
        status.laser.power = (*l)[1];
    }
    if (const auto* v = diagnoseField(fields, "V", 2))
        status.vacuum.diagV2 = (*v)[1];
    if (const auto* f = diagnoseField(fields, "F", 2)) {
        status.diagF1 = (*f)[0] != 0;
        status.diagF2 = (*f)[1];
    }
    if (const auto* g = diagnoseField(fields, "G", 5)) {
        status.diagG1 = (*g)[0] != 0;
        status.diagG3 = (*g)[2] != 0;
        status.autoExtOut = (*g)[3] != 0;
        status.diagG5 = (*g)[4];
    }
    if (const auto* t = diagnoseField(fields, "T", 1))
        status.diagT1 = (*t)[0] != 0;
    if (const auto* r = diagnoseField(fields, "R", 1))
        status.diagR1 = (*r)[0] != 0;
    if (const auto* c = diagnoseField(fields, "C", 1))
        status.diagC1 = (*c)[0] != 0;
    if (const auto* e = diagnoseField(fields, "E", 6)) {
        status.diagE1 = (*e)[0] != 0;
        status.diagE2 = (*e)[1] != 0;
        status.diagE3 = (*e)[2] != 0;
        status.diagE4 = (*e)[3] != 0;
        status.diagE5 = (*e)[4] != 0;
        status.diagE6 = (*e)[5] != 0;
        if (e->size() >= 7)
            status.diagE7 = (*e)[6] != 0;
        if (e->size() >= 8)
            status.diagE8 = (*e)[7] != 0;
    }
    if (const auto* p = diagnoseField(fields, "P", 2)) {
        status.diagP1 = (*p)[0] != 0;
        status.diagP2 = (*p)[1] != 0;
    }
    if (const auto* a = diagnoseField(fields, "A", 2)) {
        status.homed = (*a)[0] != 0;
        status.diagA2 = (*a)[1] != 0;
    }
    if (const auto* i = diagnoseField(fields, "I", 1))
        status.diagI1 = (*i)[0] != 0;
    if (const auto* rssi = diagnoseField(fields, "RSSI", 1))
        status.rssi = (*rssi)[0];
}

// The text between the first and the second '=' (to the end without a second).
QString betweenFirstEquals(const QString& text)
{
    const int first = text.indexOf(QLatin1Char('='));
    const int second = text.indexOf(QLatin1Char('='), first + 1);
    return (second < 0 ? text.mid(first + 1) : text.mid(first + 1, second - first - 1)).trimmed();
}

const QRegularExpression& specialToolPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("\\bT(\\d+)\\s+has\\s+(?:been\\s+)?successfully\\s+(clamped|released)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& timePattern()
{
    static const QRegularExpression pattern(QStringLiteral("time = ([0-9]+)"));
    return pattern;
}

const QRegularExpression& versionPattern()
{
    static const QRegularExpression pattern(QStringLiteral("version = ([0-9]+(\\.[0-9]+)+)"));
    return pattern;
}

const QRegularExpression& modelLinePattern()
{
    static const QRegularExpression pattern(QStringLiteral("(?:del|model)\\s*=\\s*(.*)$"));
    return pattern;
}

const QRegularExpression& modelSeparatorPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\s*,\\s*"));
    return pattern;
}

const QRegularExpression& fileTypePattern()
{
    static const QRegularExpression pattern(QStringLiteral("ftype = ([a-zA-Z0-9]+)"));
    return pattern;
}

// The model name and the further parts of a model line; both empty without one.
std::pair<QString, QStringList> parseModelFields(const QString& text)
{
    const auto match = modelLinePattern().match(text);
    if (!match.hasMatch())
        return {};
    QStringList parts = match.captured(1).split(modelSeparatorPattern(), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    const QString name = parts.takeFirst();
    return {name, parts};
}

} // namespace

void CNCStateManager::parseDiagnoseReport(const std::string& text)
{
    if (text.empty() || text.front() != '{')
        return;
    try {
        const DiagnoseFields fields = parseDiagnoseFields(text);
        CommitNotice notice;
        {
            std::lock_guard lock(m_mutex);
            CNCStatus working = m_status;
            applyDiagnoseFields(fields, working);
            working.timestamp = steadyNowNs();
            notice = commitLocked(working);
        }
        emitCommit(notice);
    } catch (const std::exception& e) {
        sendMessage(1, std::string("Diagnose parse error: ") + e.what());
    }
}

void CNCStateManager::parseNormalInfo(const std::string& bytes)
{
    const QString text = QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()));
    if (text.contains(QLatin1String("VCAL failed"), Qt::CaseInsensitive)) {
        emit sigVisionCalibrationFinished(false, text.trimmed());
        return;
    }
    if (text.contains(QLatin1String("VCAL succeeded"), Qt::CaseInsensitive)) {
        emit sigVisionCalibrationFinished(true, text.trimmed());
        return;
    }

    if (const auto match = specialToolPattern().match(text); match.hasMatch()) {
        bool ok = false;
        const int tool = match.captured(1).toInt(&ok);
        if (ok) {
            const bool installing =
                match.captured(2).compare(QLatin1String("clamped"), Qt::CaseInsensitive) == 0;
            emit sigSpecialToolAction(tool, installing);
            emit sigSpecialToolConfirmation(tool);
        }
    }

    if (const auto match = timePattern().match(text); match.hasMatch())
        Logger::info("Parsed Time:" + match.captured(1).toStdString());

    if (const auto match = versionPattern().match(text); match.hasMatch()) {
        const std::string version = match.captured(1).toStdString();
        {
            std::lock_guard lock(m_mutex);
            m_status.info.firmwareVersion = version;
        }
        Logger::info("Parsed Version:" + version);
    }

    parseModelLine(text);

    if (const auto match = fileTypePattern().match(text); match.hasMatch()) {
        const QString fileType = match.captured(1);
        {
            std::lock_guard lock(m_mutex);
            m_ftype = fileType;
        }
        Logger::info("Parsed Ftype:" + fileType.toStdString());
        Logger::info("CNCStatusManager m_ftype : " + fileType.toStdString());
        emit sigGetFTypeFinished();
    }

    if (text.contains(QLatin1String("sn = "))) {
        const QString serialNumber = betweenFirstEquals(text);
        {
            std::lock_guard lock(m_mutex);
            m_serialNumber = serialNumber;
        }
        Logger::info("# machine_SN : " + serialNumber.toStdString());
    }

    if (text.contains(QLatin1String("sys-time-data = "))) {
        const QStringList parts = betweenFirstEquals(text).split(QLatin1Char(','));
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
    const auto [name, further] = parseModelFields(text);
    if (name.isEmpty())
        return;
    int modelCode = 7;
    {
        std::lock_guard lock(m_mutex);
        MachineInfo& info = m_status.info;
        MachineConfig& config = m_status.config;
        if (further.size() >= 2)
            info.modelFlags = further[1].trimmed().toInt(); // 0 when not a number
        // A line without a model number is an unknown model (number 0).
        const int modelNumber = further.isEmpty() ? 0 : further[0].trimmed().toInt();
        switch (modelNumber) {
        case 1:
            info.modelCode = (info.modelFlags & 8) ? 4 : 0;
            info.modelFlagBit2 = (info.modelFlags & 4) != 0;
            config.fourAxisLayout1 = 330;
            config.fourAxisLayout3 = (info.modelFlags & 1) ? 18.5 : 7;
            break;
        case 2:
            info.modelCode = 1;
            config.fourAxisLayout1 = 300;
            config.fourAxisLayout3 = 56.5;
            break;
        case 3:
            info.modelCode = 2;
            config.fourAxisLayout1 = 200;
            config.fourAxisLayout3 = 7.5;
            break;
        case 4:
            info.modelCode = 3;
            config.fourAxisLayout1 = 200;
            config.fourAxisLayout3 = 7.5;
            break;
        case 5:
            info.modelCode = 5;
            config.fourAxisLayout1 = 300;
            config.fourAxisLayout3 = 56.5;
            break;
        case 6:
            info.modelCode = 6;
            config.fourAxisLayout1 = 300;
            config.fourAxisLayout3 = 56.5;
            break;
        default:
            info.modelCode = 7;
            break;
        }
        modelCode = info.modelCode;
    }
    emit sendMachineType(modelCode);

    const QStringList parts = text.split(QLatin1Char(','));
    {
        std::lock_guard lock(m_mutex);
        MachineInfo& info = m_status.info;
        info.modelName = name.toStdString();
        info.modelLineFirst = parts.value(0);
        if (parts.size() >= 2)
            info.modelLineSecond = parts[1];
    }
    emit sigModelInfo(parts);
}
