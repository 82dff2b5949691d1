// Computing an operation's toolpath, done by an OperationCalculation.
#include "CutterPathDesignArea.h"

#include "OperationCalculation.h"

int CutterPathDesignArea::__calculateApplyPath(Paths* path)
{
    return OperationCalculation(this, m_pInteraction).calculate(path);
}
