#pragma once

// The buttons of the Design page's left menu, by the id each sends.
enum class MenuBtnType : int {
    None = 0,
    Object = 1,
    Add = 2,
    Create = 3,
    Move = 4,
    Rotation = 5,
    Scale = 6,
    Array = 7,
    Track = 8,
    Mirror = 9,
    Undo = 10,
    Redo = 11,
};
