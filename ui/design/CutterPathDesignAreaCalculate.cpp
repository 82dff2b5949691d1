// Computing an operation's toolpath, done by an OperationCalculation.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/OperationCalculation.h"

int CutterPathDesignArea::__calculateApplyPath(Paths* path, QStringList* refusals)
{
    return OperationCalculation(this, m_pInteraction, refusals).calculate(path);
}
