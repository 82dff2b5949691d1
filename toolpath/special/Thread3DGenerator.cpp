#include "Thread3DGenerator.h"

int Thread3DGenerator::CreateThreadMesh(Thread3DPara&)
{
    return kNotAvailable;
}
