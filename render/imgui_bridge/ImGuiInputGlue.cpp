#include "render/imgui_bridge/ImGuiInputGlue.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <imgui.h>

#include <cfloat>
#include <iterator>

namespace QtImGui {

namespace {

// The keys the overlay's widgets read, each with its slot in KeysDown.
struct KeySlot
{
    int qtKey;
    ImGuiKey imguiKey;
};

constexpr KeySlot kKeySlots[] = {
    {Qt::Key_Tab, ImGuiKey_Tab},
    {Qt::Key_Left, ImGuiKey_LeftArrow},
    {Qt::Key_Right, ImGuiKey_RightArrow},
    {Qt::Key_Up, ImGuiKey_UpArrow},
    {Qt::Key_Down, ImGuiKey_DownArrow},
    {Qt::Key_PageUp, ImGuiKey_PageUp},
    {Qt::Key_PageDown, ImGuiKey_PageDown},
    {Qt::Key_Home, ImGuiKey_Home},
    {Qt::Key_End, ImGuiKey_End},
    {Qt::Key_Insert, ImGuiKey_Insert},
    {Qt::Key_Delete, ImGuiKey_Delete},
    {Qt::Key_Backspace, ImGuiKey_Backspace},
    {Qt::Key_Space, ImGuiKey_Space},
    {Qt::Key_Return, ImGuiKey_Enter},
    {Qt::Key_Escape, ImGuiKey_Escape},
    {Qt::Key_Enter, ImGuiKey_KeyPadEnter},
    {Qt::Key_A, ImGuiKey_A},
    {Qt::Key_C, ImGuiKey_C},
    {Qt::Key_V, ImGuiKey_V},
    {Qt::Key_X, ImGuiKey_X},
    {Qt::Key_Y, ImGuiKey_Y},
    {Qt::Key_Z, ImGuiKey_Z},
};

int keySlot(int qtKey)
{
    for (std::size_t i = 0; i < std::size(kKeySlots); ++i)
        if (kKeySlots[i].qtKey == qtKey)
            return static_cast<int>(i);
    return -1;
}

int mouseSlot(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 0;
    case Qt::RightButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    default:
        return -1;
    }
}

void applyModifiers(ImGuiIO& io, Qt::KeyboardModifiers modifiers)
{
    io.KeyCtrl = modifiers.testFlag(Qt::ControlModifier);
    io.KeyShift = modifiers.testFlag(Qt::ShiftModifier);
    io.KeyAlt = modifiers.testFlag(Qt::AltModifier);
    io.KeySuper = modifiers.testFlag(Qt::MetaModifier);
}

} // namespace

void setupKeyMap(ImGuiIO& io)
{
    for (std::size_t i = 0; i < std::size(kKeySlots); ++i)
        io.KeyMap[kKeySlots[i].imguiKey] = static_cast<int>(i);
}

bool applyInputEvent(ImGuiIO& io, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        io.MousePos = ImVec2(static_cast<float>(mouse->localPos().x()),
                             static_cast<float>(mouse->localPos().y()));
        const int slot = mouseSlot(mouse->button());
        if (slot >= 0 && event->type() != QEvent::MouseMove)
            io.MouseDown[slot] = event->type() != QEvent::MouseButtonRelease;
        applyModifiers(io, mouse->modifiers());
        return true;
    }
    case QEvent::Leave:
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        return true;
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // One notch (120 eighths of a degree) is one wheel step.
        io.MouseWheel += static_cast<float>(wheel->angleDelta().y()) / 120.0f;
        io.MouseWheelH += static_cast<float>(wheel->angleDelta().x()) / 120.0f;
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool down = event->type() == QEvent::KeyPress;
        const int slot = keySlot(key->key());
        if (slot >= 0)
            io.KeysDown[slot] = down;
        applyModifiers(io, key->modifiers());
        if (down)
            for (const QChar c : key->text())
                if (c.isPrint())
                    io.AddInputCharacterUTF16(c.unicode());
        return true;
    }
    case QEvent::FocusOut:
        for (bool& down : io.MouseDown)
            down = false;
        for (bool& down : io.KeysDown)
            down = false;
        applyModifiers(io, Qt::NoModifier);
        return true;
    default:
        return false;
    }
}

} // namespace QtImGui
