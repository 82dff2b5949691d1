#pragma once
// Text helpers of the squeezer runner, shared by its two modes.

#include <QByteArray>
#include <QLocale>
#include <QString>

namespace quicklz_text {

// The child's bytes as UTF-8 text, cut at the first zero byte.
inline QString upToFirstZero(QByteArray bytes)
{
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}

// A number written by the tool; never the user's locale.
inline double parseCNumber(const QString& text, bool& ok)
{
    return QLocale::c().toDouble(text, &ok);
}

} // namespace quicklz_text
