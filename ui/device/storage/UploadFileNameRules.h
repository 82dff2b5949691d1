#pragma once
// Whether a name may be used for a file uploaded to the machine: the
// messages of every rule it breaks, joined with "; ", or an empty text.

#include <QString>

namespace UploadFileNameRules {

// `maxUtf8Bytes` is the longest allowed UTF-8 form; `refuseHan` refuses
// Han characters. The last flag is accepted and not used.
QString validationError(const QString& name, int maxUtf8Bytes, bool refuseHan, bool unused);

} // namespace UploadFileNameRules
