#pragma once
// Texts of notices come from outside (update replies, machine messages), so
// they are shown as plain text, and the one link a notice carries is built
// with its address and text HTML-escaped. Links leave the program only
// through the browser seam, which opens web addresses (http, https) and
// nothing else.

#include <QString>
#include <QUrl>

#include <functional>

// "<a href=\"address\">text</a>" with both escaped; an empty text reads
// "Download" (translated in `context`).
QString noticeLinkHtml(const QString& address, const QString& text, const char* context);

namespace BrowserSeam {

// Opens `address` in the system's web browser when it is an http or https
// address; returns whether it was handed on.
bool openUrl(const QUrl& address);

// Tests replace the browser; an empty function restores it. Returns the
// previous one.
using Opener = std::function<bool(const QUrl&)>;
Opener setOpener(Opener opener);

} // namespace BrowserSeam
