#pragma once

#include "machine/protocol/ModuleBase.h"

#include <QString>

#include <string>
#include <unordered_map>
#include <vector>

// Rewrites text so that a given consumer takes it literally: file names and
// arguments inside controller commands, the real-time characters of GRBL-style
// controllers, and shell-style text for Linux and Windows. The shell tables
// are for display only; nothing here builds or runs a shell command.
class EscapeSystemManager : public ModuleBase
{
    Q_OBJECT

public:
    enum class EscapeMode : int {
        GRBL = 0,
        Tovrin = 1, // the machines' own controller
        Linux = 2,
        Windows = 3,
        Auto = 4, // resolved to another mode by each operation
    };

    enum class CharCategory : int {
        RealtimeCommand = 0,
        SpecialCharacter = 1,
        Whitespace = 2,
        PathSeparator = 3,
    };

    struct EscapeRule
    {
        char character = 0;
        std::string escapeSequence;
        std::string description;
        CharCategory category = CharCategory::SpecialCharacter;
        bool enabled = true;
    };

    using RuleSet = std::unordered_map<char, EscapeRule>;

    // Longest text the escaping operations accept.
    static constexpr size_t kMaxInputLength = 10000;

    explicit EscapeSystemManager(QObject* parent = nullptr);

    void setEscapeMode(EscapeMode mode);
    EscapeMode escapeMode() const { return m_currentMode; }
    static QString modeName(EscapeMode mode);

    // A refused text (empty, or over kMaxInputLength bytes) gives an empty
    // result and escapeError, so an over-long text can never be sent
    // unescaped: callers treat an empty result as a failed command.
    std::string escapeString(const std::string& text, EscapeMode mode);
    QString escapeString(const QString& text, EscapeMode mode);
    std::string escapeString(const char* text, EscapeMode mode)
    {
        return escapeString(std::string(text), mode);
    }
    // A refused text comes back unchanged (the result is shown, not sent).
    std::string unescapeString(const std::string& text, EscapeMode mode);

    // Auto means Tovrin here; in those two modes a result that still holds a
    // space is wrapped in double quotes. A refused argument gives "".
    std::string escapeCommandArgument(const std::string& argument, EscapeMode mode);
    std::string escapeFilePath(const std::string& path, EscapeMode mode);
    static std::string normalizePath(const std::string& path, bool toUnix);

    bool needsEscape(char c, EscapeMode mode) const;
    std::string escapeChar(char c, EscapeMode mode) const;
    // 0: the sequence is not recognised.
    char unescapeSequence(const std::string& sequence, EscapeMode mode) const;
    bool isProperlyEscaped(const std::string& text, EscapeMode mode) const;

    // Adds or replaces the rule in the current rules and in every rule set.
    // An empty escape sequence is refused: it could never be unescaped.
    void addCustomEscapeRule(char c, const std::string& escapeSequence,
                             const std::string& description, CharCategory category);

    std::vector<std::string> escapeStringList(const std::vector<std::string>& list,
                                              EscapeMode mode);
    // The command and its arguments; empty when any of them is over-long.
    std::string buildCommand(const std::string& command, const std::vector<std::string>& arguments,
                             EscapeMode mode);

    EscapeMode detectEscapeMode(const std::string& text) const;
    bool validateInput(const std::string& text, const QString& context);

public slots:
    void initialize() override;
    void cleanup() override;

signals:
    void modeChanged(QString mode);
    void escapePerformed(QString original, QString escaped, QString mode);
    void unescapePerformed(QString original, QString unescaped, QString mode);
    void escapeError(QString error, QString context);

private:
    std::string escapeStringInternal(const std::string& text, EscapeMode mode);
    std::string unescapeStringInternal(const std::string& text, EscapeMode mode);
    void updateReverseMapping();
    void initializeDefaultRules();
    void initializeGRBLRules();
    void initializeTovrinRules();
    void initializeLinuxRules();
    void initializeWindowsRules();
    const RuleSet* findRuleSet(EscapeMode mode) const;

    EscapeMode m_currentMode = EscapeMode::Tovrin;
    RuleSet m_currentRules;
    std::unordered_map<std::string, char> m_reverseMapping;
    std::unordered_map<EscapeMode, RuleSet> m_ruleSets;
};
