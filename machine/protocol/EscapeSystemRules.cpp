// The built-in escape tables of EscapeSystemManager.
#include "machine/protocol/EscapeSystemManager.h"

namespace {

using Category = EscapeSystemManager::CharCategory;

// Storing through operator[] makes a second rule for the same character replace the first, and
// keeps the map key equal to the character inside the rule.
void addRule(EscapeSystemManager::RuleSet& rules, char c, std::string sequence,
             std::string description, Category category, bool enabled = true)
{
    rules[c] = EscapeSystemManager::EscapeRule{c, std::move(sequence), std::move(description),
                                               category, enabled};
}

} // namespace

// The four tables are filled first, because m_currentRules is then copied from one of them. It is
// a copy, so a later change in m_ruleSets does not reach it by itself. No table is filled for
// Auto.
void EscapeSystemManager::initializeDefaultRules()
{
    initializeGRBLRules();
    initializeTovrinRules();
    initializeLinuxRules();
    initializeWindowsRules();
    m_currentRules = m_ruleSets[m_currentMode];
    updateReverseMapping();
}

void EscapeSystemManager::initializeGRBLRules()
{
    RuleSet& rules = m_ruleSets[EscapeMode::GRBL];
    // The replacement is four visible characters, a backslash, "x", "1" and "8", not the control
    // byte itself.
    addRule(rules, '\x18', "\\x18", "Cancel (Ctrl+X)", Category::RealtimeCommand);
    // This rule and the two below map a character to itself and are disabled; they list the
    // character without changing it.
    addRule(rules, '!', "!", "Feed Hold", Category::RealtimeCommand, false);
    addRule(rules, '~', "~", "Cycle Start/Resume", Category::RealtimeCommand, false);
    addRule(rules, '?', "?", "Status Report", Category::RealtimeCommand, false);
}

void EscapeSystemManager::initializeTovrinRules()
{
    RuleSet& rules = m_ruleSets[EscapeMode::Tovrin];
    // Here "\x01" is a single control byte, unlike the GRBL text above. The five codes match those
    // of escapeMachineArgument.
    addRule(rules, ' ', "\x01", "Space", Category::Whitespace);
    addRule(rules, '?', "\x02", "Question Mark", Category::SpecialCharacter);
    addRule(rules, '*', "\x03", "Asterisk", Category::SpecialCharacter);
    addRule(rules, '!', "\x04", "Exclamation Mark", Category::SpecialCharacter);
    addRule(rules, '~', "\x05", "Tilde", Category::SpecialCharacter);
    // This replacement loses information: "a\b" and "a/b" both end up as "a/b", so the result does
    // not tell which was given.
    addRule(rules, '\\', "/", "Backslash (path)", Category::PathSeparator);
}

void EscapeSystemManager::initializeLinuxRules()
{
    RuleSet& rules = m_ruleSets[EscapeMode::Linux];
    addRule(rules, ' ', "\\ ", "Space", Category::Whitespace);
    addRule(rules, '$', "\\$", "Dollar", Category::SpecialCharacter);
    addRule(rules, '`', "\\`", "Backtick", Category::SpecialCharacter);
    addRule(rules, '"', "\\\"", "Double Quote", Category::SpecialCharacter);
    addRule(rules, '\'', "\\'", "Single Quote", Category::SpecialCharacter);
    // The escape character needs a rule of its own; otherwise a literal backslash in the text
    // would look like the start of an escape.
    addRule(rules, '\\', "\\\\", "Backslash", Category::SpecialCharacter);
}

void EscapeSystemManager::initializeWindowsRules()
{
    RuleSet& rules = m_ruleSets[EscapeMode::Windows];
    addRule(rules, ' ', "^ ", "Space", Category::Whitespace);
    addRule(rules, '&', "^&", "Ampersand", Category::SpecialCharacter);
    addRule(rules, '|', "^|", "Pipe", Category::SpecialCharacter);
    addRule(rules, '<', "^<", "Less Than", Category::SpecialCharacter);
    addRule(rules, '>', "^>", "Greater Than", Category::SpecialCharacter);
    addRule(rules, '^', "^^", "Caret", Category::SpecialCharacter);
}
