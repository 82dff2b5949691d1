// Pulled official data is outside input: any JSON object through the
// official merge on a scratch library leaves the layout whole.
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
    control->processData(document.object());
    control.reset();
    scratch.checkLayout();
    return 0;
}
