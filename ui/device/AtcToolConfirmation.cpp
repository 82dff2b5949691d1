/*
 * Decides from the machine's status when the user must confirm a tool change, and with which text
 * and command. Callers pass each status to prompt, which remembers what it has asked so that
 * repeated reports do not raise the same question again. Special tools get a second question:
 * noteSpecialToolAction or a slot question records the tool, specialToolDue arms it, and the next
 * prompt in the Tool state returns it once. stillAsked tells whether an open question still fits
 * the status, and reset forgets everything for a new run.
 */
#include "ui/device/AtcToolConfirmation.h"

#include <QCoreApplication>

namespace {

constexpr int kAtcLaserModule = 8888;
constexpr int kAtcWiredProbe = 9999;

bool isAtcSpecialModule(int slot)
{
    return slot == kAtcLaserModule || slot == kAtcWiredProbe;
}

// The two questions differ only in their texts, the page's kind and the
// answering line.
AtcToolPrompt confirmationPrompt(const QString& title, const QString& message, const char* kind,
                                 const char* command)
{
    // The slot fields are not filled here; prompt adds them for the slot question.
    AtcToolPrompt asked;
    asked.title = title;
    asked.message = message;
    asked.kind = QLatin1String(kind);
    asked.command = command;
    return asked;
}

} // namespace

std::optional<AtcToolPrompt> AtcToolConfirmation::prompt(const CNCStatus& status,
                                                         bool visionEnabled)
{
    if (status.stateText != "Tool" || status.info.modelCode != kToolChangerModel)
        return std::nullopt;
    // Once armed, the special question takes precedence, and slot questions stay silent until
    // reset, even after it has been shown.
    if (m_specialPending)
        return specialToolPrompt();
    const int slot = status.tool.atcSlot;
    const int expected = status.tool.atcSlotMode;
    const bool special = isAtcSpecialModule(slot);
    // An expected value of -1 asks nothing. Ordinary slots are asked about only with vision
    // enabled, special modules regardless.
    if (expected == -1 || (!special && !visionEnabled))
        return std::nullopt;
    // Slot 3 expecting 1 is asked once however often it is reported; slot 3 expecting 0 is then a
    // new question. The pair is stored only when a question is really returned, so one held back
    // because vision was off can still come later.
    if (slot == m_lastSlot && expected == m_lastExpected)
        return std::nullopt;
    // Kept for the later special question, which specialToolDue grants only for this same tool.
    if (special) {
        m_specialTool = slot;
        m_specialAction = expected;
    }
    const QString message = slotMessage(slot, expected, special);
    m_lastSlot = slot;
    m_lastExpected = expected;
    AtcToolPrompt asked =
        confirmationPrompt(tr("Tool Change Confirmation"), message, "AtcTool", "M490.4");
    asked.followsSlot = true;
    asked.slot = slot;
    asked.expected = expected;
    asked.special = special;
    return asked;
}

QString AtcToolConfirmation::specialModuleName(int tool)
{
    if (tool == kAtcWiredProbe)
        return tr("wired 3D probe");
    if (tool == kAtcLaserModule)
        return tr("laser module");
    // Reached when another tool number was noted as special: 7 reads "special tool T7".
    return tr("special tool T%1").arg(tool);
}

QString AtcToolConfirmation::slotMessage(int slot, int expected, bool special)
{
    if (special) {
        const QString name = specialModuleName(slot);
        // 1 means the module is to be installed; any other value asks for its release.
        const QString message =
            expected == 1 ? tr("Please install the %1 correctly, then click Confirm to continue.")
                          : tr("Please hold the %1 securely to prevent it from falling.\nThen "
                               "click Confirm or short-press the machine's main button to "
                               "release it.");
        return message.arg(name);
    }
    const QString message =
        expected == 1 ? tr("Tool slot T%1 should contain a tool. Please check and correct "
                           "it, then click Confirm to continue.")
                      : tr("Tool slot T%1 should be empty. Please check and clear it, "
                           "then click Confirm to continue.");
    return message.arg(slot);
}

std::optional<AtcToolPrompt> AtcToolConfirmation::specialToolPrompt()
{
    // Asked once until reset, though the status goes on reporting the Tool state.
    if (m_specialShown)
        return std::nullopt;
    const QString name = specialModuleName(m_specialTool);
    const QString message =
        m_specialAction == 1
            ? tr("Make sure the %1 is correctly installed and move your hands clear of the "
                 "machine.\nThen click Confirm or short-press the machine's main button. The "
                 "machine will start moving.")
            : tr("Make sure the %1 has been removed and taken away from the machine, and "
                 "move your hands clear of the machine.\nThen click Confirm or short-press "
                 "the machine's main button. The machine will start moving.");
    m_specialShown = true;
    return confirmationPrompt(tr("Special Tool Confirmation"), message.arg(name), "SpecialTool",
                              "M490.5");
}

bool AtcToolConfirmation::stillAsked(const AtcToolPrompt& asked, const CNCStatus& now,
                                     bool visionEnabled)
{
    if (now.info.modelCode != kToolChangerModel || now.stateText != "Tool")
        return false;
    // A question not tied to a slot stands as long as the machine stays in the Tool state.
    if (!asked.followsSlot)
        return true;
    // A change of slot or expectation withdraws the question, and so does turning vision off,
    // unless it concerns a special module.
    return now.tool.atcSlot == asked.slot && now.tool.atcSlotMode == asked.expected &&
           (asked.special || visionEnabled);
}

void AtcToolConfirmation::noteSpecialToolAction(int tool, bool installing, int modelCode)
{
    // Ignored once the special question is out, so its tool and action cannot change underneath
    // it.
    if (tool >= 0 && modelCode == kToolChangerModel && !m_specialShown) {
        m_specialTool = tool;
        m_specialAction = installing ? 1 : 0;
    }
}

bool AtcToolConfirmation::specialToolDue(int tool, int modelCode)
{
    // Not a plain query: a true result arms the special question for prompt. After noting tool
    // 9999 as installing, a call with 9999 arms it and one with 8888 does not.
    if (modelCode != kToolChangerModel || tool != m_specialTool || m_specialAction == -1 ||
        m_specialShown)
        return false;
    m_specialPending = true;
    return true;
}

// Clearing the last pair lets the same slot be asked about again.
void AtcToolConfirmation::reset()
{
    m_specialPending = false;
    m_specialShown = false;
    m_lastSlot = -1;
    m_lastExpected = -1;
    m_specialTool = -1;
    m_specialAction = -1;
}
