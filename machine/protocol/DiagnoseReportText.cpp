#include "machine/protocol/DiagnoseReportText.h"

#include "machine/protocol/MachineNumberText.h"

namespace diagnose_report {

namespace {

const std::vector<int32_t>* field(const Fields& fields, const char* name, size_t needs)
{
    const auto found = fields.find(QLatin1String(name));
    if (found == fields.end() || found->second.size() < needs)
        return nullptr;
    return &found->second;
}

} // namespace

Fields parse(const std::string& text)
{
    QString content = QString::fromUtf8(text.data(), static_cast<int>(text.size())).trimmed();
    if (content.startsWith(QLatin1Char('{')))
        content.remove(0, 1);
    if (content.endsWith(QLatin1Char('}')))
        content.chop(1);
    Fields fields;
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

void apply(const Fields& fields, CNCStatus& status)
{
    if (const auto* s = field(fields, "S", 2)) {
        status.spindle.on = (*s)[0] != 0;
        status.spindle.targetSpeed = (*s)[1];
    }
    if (const auto* l = field(fields, "L", 2)) {
        status.laser.enabled = (*l)[0] != 0;
        status.laser.power = (*l)[1];
    }
    if (const auto* v = field(fields, "V", 2))
        status.vacuum.diagV2 = (*v)[1];
    if (const auto* f = field(fields, "F", 2)) {
        status.diagF1 = (*f)[0] != 0;
        status.diagF2 = (*f)[1];
    }
    if (const auto* g = field(fields, "G", 5)) {
        status.diagG1 = (*g)[0] != 0;
        status.diagG3 = (*g)[2] != 0;
        status.autoExtOut = (*g)[3] != 0;
        status.diagG5 = (*g)[4];
    }
    if (const auto* t = field(fields, "T", 1))
        status.diagT1 = (*t)[0] != 0;
    if (const auto* r = field(fields, "R", 1))
        status.diagR1 = (*r)[0] != 0;
    if (const auto* c = field(fields, "C", 1))
        status.diagC1 = (*c)[0] != 0;
    if (const auto* e = field(fields, "E", 6)) {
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
    if (const auto* p = field(fields, "P", 2)) {
        status.diagP1 = (*p)[0] != 0;
        status.diagP2 = (*p)[1] != 0;
    }
    if (const auto* a = field(fields, "A", 2)) {
        status.homed = (*a)[0] != 0;
        status.diagA2 = (*a)[1] != 0;
    }
    if (const auto* i = field(fields, "I", 1))
        status.diagI1 = (*i)[0] != 0;
    if (const auto* rssi = field(fields, "RSSI", 1))
        status.rssi = (*rssi)[0];
}

} // namespace diagnose_report
