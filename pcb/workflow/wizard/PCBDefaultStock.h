#pragma once
// The stock a new PCB project starts with: the FR-4 laminate size the
// material library ships for boards, with its material and category.

#include <QString>

class MaterialDataCtrl;
struct ProjectInfo;

// The library's id of the board laminate's size.
extern const char* const kPcbStockSpecificationId;
extern const double kStandardBoardThicknessMm;

// Writes the first usable size with `kPcbStockSpecificationId`
// (one whose material and category are in the library too) into the
// project's stock as a block of its size. False when the library has none;
// the stock then keeps its size but is as thick as a standard board
// (`kStandardBoardThicknessMm`), since the board's thickness is the stock's
// height and sets how deep holes and the outline are cut.
bool applyDefaultPcbStock(ProjectInfo& project, MaterialDataCtrl& library);
