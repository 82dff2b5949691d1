#pragma once
// What the cloud asks of the person at the program: a yes-or-no question, a
// warning and the system's browser. The cloud shows no box and opens no
// browser itself; the program's window wiring gives it these (over its
// message boxes and the browser seam), tests give their own.
//
// Left empty, a question is answered no (a download from an unlisted host
// is then refused, never fetched unasked), a warning reaches only the log
// and no browser opens. User-interface thread only.

#include <QString>
#include <QUrl>

#include <functional>

struct CloudPrompts
{
    // True only for an explicit yes; closing the question is no.
    using Question = std::function<bool(const QString& title, const QString& text)>;
    using Warning = std::function<void(const QString& title, const QString& text)>;
    // Whether the address was handed to a browser.
    using Browser = std::function<bool(const QUrl& address)>;

    Question ask;
    Warning warn;
    Browser openBrowser;
};
