/*
 * Translates Qt keys, cursor shapes, wheel deltas and modifiers into ImGui's terms, and connects
 * ImGui's clipboard callbacks to Qt's clipboard. The lookups scan small constant tables and have a
 * fixed answer for a value without a row. The only state kept here is the buffer that holds the
 * last clipboard text read.
 */
#include "render/imgui_bridge/ImGuiInputGlue.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>

#include <imgui.h>

#include <iterator>

namespace QtImGui {

namespace {

// One Qt key and the ImGui key it sets. Several Qt keys may share an ImGui key, but a second row
// for the same Qt key would never be reached, since the first match wins.
struct KeyRow
{
    int qtKey;
    ImGuiKey imguiKey;
};

constexpr KeyRow kKeyRows[] = {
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
    {Qt::Key_Enter, ImGuiKey_Enter},
    {Qt::Key_Return, ImGuiKey_Enter},
    {Qt::Key_Escape, ImGuiKey_Escape},
    {Qt::Key_A, ImGuiKey_A},
    {Qt::Key_C, ImGuiKey_C},
    {Qt::Key_V, ImGuiKey_V},
    {Qt::Key_X, ImGuiKey_X},
    {Qt::Key_Y, ImGuiKey_Y},
    {Qt::Key_Z, ImGuiKey_Z},
};

struct CursorRow
{
    int imguiCursor;
    Qt::CursorShape shape;
};

constexpr CursorRow kCursorRows[] = {
    {ImGuiMouseCursor_Arrow, Qt::ArrowCursor},
    {ImGuiMouseCursor_TextInput, Qt::IBeamCursor},
    {ImGuiMouseCursor_ResizeAll, Qt::SizeAllCursor},
    {ImGuiMouseCursor_ResizeNS, Qt::SizeVerCursor},
    {ImGuiMouseCursor_ResizeEW, Qt::SizeHorCursor},
    {ImGuiMouseCursor_ResizeNESW, Qt::SizeBDiagCursor},
    {ImGuiMouseCursor_ResizeNWSE, Qt::SizeFDiagCursor},
    {ImGuiMouseCursor_Hand, Qt::PointingHandCursor},
    {ImGuiMouseCursor_NotAllowed, Qt::ForbiddenCursor},
};

// The text handed to ImGui stays valid until the next read.
QByteArray& clipboardBuffer()
{
    static QByteArray buffer;
    return buffer;
}

// ImGui passes UTF-8. A null text is taken as empty, which clears the clipboard's text.
void setClipboardText(void*, const char* text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromUtf8(text ? text : ""));
}

// The pointer returned must outlive this call, so the bytes go into the static buffer; a local
// array would be freed on return. Without a clipboard the result is an empty string, not null.
const char* clipboardText(void*)
{
    QByteArray& buffer = clipboardBuffer();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    buffer = clipboard ? clipboard->text().toUtf8() : QByteArray();
    return buffer.constData();
}

} // namespace

// With this identity map, writing KeysDown[KeyMap[key]] sets slot `key` itself.
void fillKeyMap(ImGuiIO& io)
{
    for (int key = 0; key < ImGuiKey_COUNT; ++key)
        io.KeyMap[key] = key;
}

int imguiKeyOf(int qtKey)
{
    for (const KeyRow& row : kKeyRows)
        if (row.qtKey == qtKey)
            return row.imguiKey;
    return -1;
}

Qt::CursorShape qtCursorShapeOf(int imguiCursor)
{
    for (const CursorRow& row : kCursorRows)
        if (row.imguiCursor == imguiCursor)
            return row.shape;
    return Qt::ArrowCursor;
}

// A pixel delta of 30 at 15 pixels per unit gives 2.0. The angle is divided as an integer before
// the cast: 120 gives 1, 60 gives 0 and -240 gives -2. A `pixelsPerUnit` of zero falls through to
// the angle, which avoids a division by zero.
float wheelUnits(int pixelDelta, int angleDelta, float pixelsPerUnit)
{
    if (pixelDelta != 0 && pixelsPerUnit > 0.0f)
        return static_cast<float>(pixelDelta) / pixelsPerUnit;
    return static_cast<float>(angleDelta / 120);
}

// All four flags are written on each call, so a modifier that is no longer held is cleared as
// well.
void applyModifiers(ImGuiIO& io, Qt::KeyboardModifiers modifiers)
{
    io.KeyCtrl = modifiers.testFlag(Qt::ControlModifier);
    io.KeyShift = modifiers.testFlag(Qt::ShiftModifier);
    io.KeyAlt = modifiers.testFlag(Qt::AltModifier);
    io.KeySuper = modifiers.testFlag(Qt::MetaModifier);
}

void installClipboard(ImGuiIO& io)
{
    io.SetClipboardTextFn = setClipboardText;
    io.GetClipboardTextFn = clipboardText;
    io.ClipboardUserData = nullptr;
}

} // namespace QtImGui
