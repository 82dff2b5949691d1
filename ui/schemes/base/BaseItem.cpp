#include "ui/schemes/base/BaseItem.h"

BaseItem::~BaseItem() = default;
