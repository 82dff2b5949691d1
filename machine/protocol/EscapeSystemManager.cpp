#include "machine/protocol/EscapeSystemManager.h"

#include "machine/protocol/MachineNumberText.h"

namespace {

bool isControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string hexEscape(char c)
{
    static const char digits[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(c);
    return {'\\', 'x', digits[byte >> 4], digits[byte & 0x0F]};
}

// Up to three octal digits, like strtol in base 8 on them.
long readOctal(const std::string& digits)
{
    long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '7')
            break;
        value = value * 8 + (c - '0');
    }
    return value;
}

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

} // namespace

EscapeSystemManager::EscapeSystemManager(QObject* parent) : ModuleBase(parent)
{
    initializeDefaultRules();
}

void EscapeSystemManager::initialize()
{
}
void EscapeSystemManager::cleanup()
{
}

QString EscapeSystemManager::modeName(EscapeMode mode)
{
    switch (mode) {
    case EscapeMode::GRBL:
        return QStringLiteral("GRBL");
    case EscapeMode::Tovrin:
        return QStringLiteral("Tovrin");
    case EscapeMode::Linux:
        return QStringLiteral("Linux");
    case EscapeMode::Windows:
        return QStringLiteral("Windows");
    case EscapeMode::Auto:
        return QStringLiteral("Auto");
    }
    return QString();
}

void EscapeSystemManager::setEscapeMode(EscapeMode mode)
{
    if (mode == m_currentMode)
        return;
    m_currentMode = mode;
    if (const RuleSet* rules = findRuleSet(mode)) {
        m_currentRules = *rules;
        updateReverseMapping();
    }
    emit modeChanged(modeName(mode));
}

const EscapeSystemManager::RuleSet* EscapeSystemManager::findRuleSet(EscapeMode mode) const
{
    const auto found = m_ruleSets.find(mode);
    return found == m_ruleSets.end() ? nullptr : &found->second;
}

void EscapeSystemManager::updateReverseMapping()
{
    m_reverseMapping.clear();
    for (const auto& [character, rule] : m_currentRules)
        m_reverseMapping[rule.escapeSequence] = rule.character;
}

EscapeSystemManager::EscapeMode EscapeSystemManager::detectEscapeMode(const std::string& text) const
{
    if (text.find_first_of("\x01\x02\x03\x04\x05") != std::string::npos)
        return EscapeMode::Tovrin;
    if (text.find('\x18') != std::string::npos)
        return EscapeMode::GRBL;
    if (text.find('\\') != std::string::npos && text.find(':') != std::string::npos)
        return EscapeMode::Windows;
    if (text.find('/') != std::string::npos && text.find('~') != std::string::npos)
        return EscapeMode::Linux;
    return m_currentMode;
}

bool EscapeSystemManager::validateInput(const std::string& text, const QString& context)
{
    if (text.empty()) {
        emit escapeError(QStringLiteral("Input string is empty"), context);
        return false;
    }
    if (text.size() > kMaxInputLength) {
        emit escapeError(QStringLiteral("Input string too long"), context);
        return false;
    }
    return true;
}

std::string EscapeSystemManager::escapeString(const std::string& text, EscapeMode mode)
{
    if (mode == EscapeMode::Auto)
        mode = detectEscapeMode(text);
    if (!validateInput(text, QStringLiteral("escapeString")))
        return std::string();
    const std::string escaped = escapeStringInternal(text, mode);
    emit escapePerformed(fromUtf8(text), fromUtf8(escaped), modeName(mode));
    return escaped;
}

QString EscapeSystemManager::escapeString(const QString& text, EscapeMode mode)
{
    return fromUtf8(escapeString(text.toUtf8().toStdString(), mode));
}

std::string EscapeSystemManager::unescapeString(const std::string& text, EscapeMode mode)
{
    if (mode == EscapeMode::Auto)
        mode = detectEscapeMode(text);
    if (!validateInput(text, QStringLiteral("unescapeString")))
        return text;
    const std::string unescaped = unescapeStringInternal(text, mode);
    emit unescapePerformed(fromUtf8(text), fromUtf8(unescaped), modeName(mode));
    return unescaped;
}

std::string EscapeSystemManager::escapeStringInternal(const std::string& text, EscapeMode mode)
{
    const RuleSet& rules = m_ruleSets[mode]; // a mode without rules gets an empty set
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char c : text) {
        const auto rule = rules.find(c);
        if (rule != rules.end() && rule->second.enabled)
            out += rule->second.escapeSequence;
        else if (isControl(c))
            out += hexEscape(c);
        else
            out += c;
    }
    return out;
}

std::string EscapeSystemManager::unescapeStringInternal(const std::string& text, EscapeMode mode)
{
    const RuleSet& rules = m_ruleSets[mode];
    std::string out;
    out.reserve(text.size());
    size_t p = 0;
    while (p < text.size()) {
        if (text[p] == '\\' && p + 1 < text.size()) {
            if (text[p + 1] == 'x' && p + 3 < text.size()) {
                if (const auto value = machine_text::readLeadingHex(text.substr(p + 2, 2))) {
                    out += static_cast<char>(*value & 0xFF);
                    p += 4;
                } else {
                    out += '\\';
                    p += 1;
                }
                continue;
            }
            if (const char c = unescapeSequence(text.substr(p, 2), mode)) {
                out += c;
                p += 2;
            } else {
                out += '\\';
                p += 1;
            }
            continue;
        }
        bool matched = false;
        for (const auto& [character, rule] : rules) {
            const std::string& sequence = rule.escapeSequence;
            if (!sequence.empty() && text.compare(p, sequence.size(), sequence) == 0) {
                out += rule.character;
                p += sequence.size();
                matched = true;
                break;
            }
        }
        if (!matched)
            out += text[p++];
    }
    return out;
}

char EscapeSystemManager::unescapeSequence(const std::string& sequence, EscapeMode mode) const
{
    if (sequence.size() < 2)
        return 0;
    if (mode == EscapeMode::Auto)
        mode = m_currentMode;
    if (const auto found = m_reverseMapping.find(sequence); found != m_reverseMapping.end())
        return found->second;
    if (sequence.size() == 2 && sequence[0] == '\\') {
        switch (sequence[1]) {
        case '\\':
            return '\\';
        case '"':
            return '"';
        case '\'':
            return '\'';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'v':
            return '\v';
        case '0':
            return 0;
        default:
            break;
        }
    }
    if (sequence.size() >= 3 && sequence[0] == '\\' && sequence[1] == 'x') {
        const auto value = machine_text::readLeadingHex(sequence.substr(2, 2));
        return value ? static_cast<char>(*value & 0xFF) : 0;
    }
    if (sequence[0] == '\\' && sequence[1] >= '0' && sequence[1] <= '7')
        return static_cast<char>(readOctal(sequence.substr(1, 3)) & 0xFF);
    if (const RuleSet* rules = findRuleSet(mode)) {
        for (const auto& [character, rule] : *rules)
            if (rule.escapeSequence == sequence)
                return rule.character;
    }
    return 0;
}

bool EscapeSystemManager::needsEscape(char c, EscapeMode mode) const
{
    if (mode == EscapeMode::Auto)
        mode = m_currentMode;
    if (const RuleSet* rules = findRuleSet(mode)) {
        if (const auto rule = rules->find(c); rule != rules->end())
            return rule->second.enabled;
    }
    if (const auto rule = m_currentRules.find(c); rule != m_currentRules.end())
        return rule->second.enabled;
    return isControl(c) || c == ' ';
}

std::string EscapeSystemManager::escapeChar(char c, EscapeMode mode) const
{
    if (mode == EscapeMode::Auto)
        mode = m_currentMode;
    if (const RuleSet* rules = findRuleSet(mode)) {
        if (const auto rule = rules->find(c); rule != rules->end())
            return rule->second.escapeSequence;
    }
    return hexEscape(c);
}

bool EscapeSystemManager::isProperlyEscaped(const std::string& text, EscapeMode mode) const
{
    if (mode == EscapeMode::Auto)
        mode = detectEscapeMode(text);
    for (char c : text) {
        if (c == ' ' || isControl(c) || !needsEscape(c, mode))
            continue;
        const std::string sequence = escapeChar(c, mode);
        if (!sequence.empty() && text.find(sequence) == std::string::npos)
            return false;
    }
    return true;
}

void EscapeSystemManager::addCustomEscapeRule(char c, const std::string& escapeSequence,
                                              const std::string& description, CharCategory category)
{
    if (escapeSequence.empty()) {
        logWarn("Escape rule with an empty sequence refused");
        return;
    }
    const EscapeRule rule{c, escapeSequence, description, category, true};
    m_currentRules[c] = rule;
    updateReverseMapping();
    for (auto& [mode, rules] : m_ruleSets)
        rules[c] = rule;
}

std::string EscapeSystemManager::escapeCommandArgument(const std::string& argument, EscapeMode mode)
{
    const EscapeMode used = mode == EscapeMode::Auto ? EscapeMode::Tovrin : mode;
    const std::string escaped = escapeString(argument, used);
    if (argument.size() > kMaxInputLength)
        return std::string(); // refused; quoting would hide the refusal
    if ((used == EscapeMode::Tovrin) && escaped.find(' ') != std::string::npos)
        return '"' + escaped + '"';
    return escaped;
}

std::string EscapeSystemManager::escapeFilePath(const std::string& path, EscapeMode mode)
{
    if (mode == EscapeMode::Auto) {
        const bool windows =
            path.find('\\') != std::string::npos && path.find(':') != std::string::npos;
        mode = windows ? EscapeMode::Windows : EscapeMode::Linux;
    }
    return escapeString(normalizePath(path, mode != EscapeMode::Windows), mode);
}

std::string EscapeSystemManager::normalizePath(const std::string& path, bool toUnix)
{
    std::string out;
    out.reserve(path.size());
    if (!toUnix) {
        for (char c : path)
            out += c == '/' ? '\\' : c;
        return out;
    }
    std::string slashed = path;
    for (char& c : slashed)
        if (c == '\\')
            c = '/';
    // A letter followed by ':' becomes "/" and the letter: C:/data -> /C/data.
    for (size_t i = 0; i < slashed.size(); ++i) {
        if (isAsciiLetter(slashed[i]) && i + 1 < slashed.size() && slashed[i + 1] == ':') {
            out += '/';
            out += slashed[i];
            ++i;
        } else {
            out += slashed[i];
        }
    }
    return out;
}

std::vector<std::string> EscapeSystemManager::escapeStringList(const std::vector<std::string>& list,
                                                               EscapeMode mode)
{
    std::vector<std::string> escaped;
    escaped.reserve(list.size());
    for (const std::string& text : list)
        escaped.push_back(escapeString(text, mode));
    return escaped;
}

std::string EscapeSystemManager::buildCommand(const std::string& command,
                                              const std::vector<std::string>& arguments,
                                              EscapeMode mode)
{
    // Refuse the whole command when one part is over-long: sending it with
    // that part missing could change what the machine does.
    if (command.size() > kMaxInputLength) {
        validateInput(command, QStringLiteral("buildCommand"));
        return std::string();
    }
    for (const std::string& argument : arguments) {
        if (argument.size() > kMaxInputLength) {
            validateInput(argument, QStringLiteral("buildCommand"));
            return std::string();
        }
    }
    std::string result = escapeString(command, mode);
    for (const std::string& argument : arguments)
        result += ' ' + escapeCommandArgument(argument, mode);
    return result;
}
