#include "model/StockMaterial.h"

namespace StockMaterial {

namespace {

Source& stockMaterialSource()
{
    static Source source;
    return source;
}

} // namespace

QString materialId()
{
    const Source& source = stockMaterialSource();
    return source ? source() : QString();
}

void setSource(Source source)
{
    stockMaterialSource() = std::move(source);
}

} // namespace StockMaterial
