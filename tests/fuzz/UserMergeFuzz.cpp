// Pulled user data is outside input: any JSON object through the user pull
// and the finish on a scratch library leaves the layout whole.
#include "tests/fuzz/LibraryScratch.h"

#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::LibraryScratch scratch;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    if (!document.isObject())
        return 0;
    std::unique_ptr<DatabaseControl> control = scratch.fresh();
    control->processCustomerTablesData(document.object());
    scratch.checkLayout();
    control->processCustomerTablesDataFinshed(QStringLiteral("2090-01-01T00:00:00Z"));
    control.reset();
    scratch.checkLayout();
    return 0;
}
