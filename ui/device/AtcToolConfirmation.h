#pragma once
// What a tool-changer machine asks the user while it stands in its Tool
// state: that a slot holds (or is clear of) a tool, seen by its camera, or
// that a special module (the laser, the wired probe) is put in or taken
// out. It remembers what it has asked so that a status record repeating
// the same request opens no second box, and tells whether a confirm still
// answers the machine's request when it is clicked. The Device page owns
// one and shows its prompts.

#include "machine/protocol/CNCStatus.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

// One question for the user and the line that answers it.
struct AtcToolPrompt
{
    QString title;
    QString message;
    // The page's blocking kind while the box is up ("AtcTool",
    // "SpecialTool").
    QString kind;
    // Sent once the user confirms.
    const char* command = "";
    // A slot check holds only while the machine reports the same slot and
    // mode; a special module's confirmation holds through the Tool state.
    bool followsSlot = false;
    int slot = -1;
    int expected = -1;
    bool special = false;
};

class AtcToolConfirmation
{
    // The page's texts keep their translation context.
    Q_DECLARE_TR_FUNCTIONS(ControlWidget)

public:
    static constexpr int kToolChangerModel = 5;

    // The question `status` raises, if any, with the tool camera's
    // setting; a question already asked is not asked again.
    std::optional<AtcToolPrompt> prompt(const CNCStatus& status, bool visionEnabled);
    // Whether a confirm of `asked` still answers the machine, as it now
    // reports itself.
    static bool stillAsked(const AtcToolPrompt& asked, const CNCStatus& now, bool visionEnabled);

    // The machine announces a special module's fitting or removal.
    void noteSpecialToolAction(int tool, bool installing, int modelCode);
    // The machine asks to confirm that module: true when it is the one
    // announced and not asked yet, so that the question is now due.
    bool specialToolDue(int tool, int modelCode);
    // The machine left its Tool state: everything asked is forgotten.
    void reset();

private:
    std::optional<AtcToolPrompt> specialToolPrompt();
    // What the user checks at a tool-changer slot, or does with a special
    // module (`special`): `expected` 1 wants a tool or module in, else out.
    static QString slotMessage(int slot, int expected, bool special);
    // The laser module's and the wired probe's names; another tool by its
    // number.
    static QString specialModuleName(int tool);

    int m_lastSlot = -1;
    int m_lastExpected = -1;
    bool m_specialPending = false;
    bool m_specialShown = false;
    int m_specialTool = -1;
    int m_specialAction = -1;
};
