/*
 * Picks a notice's icon, builds its link as HTML and opens links. openUrl() checks the scheme
 * first and only then hands the address to the replacement opener, if one is set, or to
 * QDesktopServices. The replacement is kept in one function-local static shared by openUrl() and
 * setOpener().
 */
#include "widgets/NoticeText.h"
#include "widgets/MessageType.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>

QString messageTypeImage(int type)
{
    switch (type) {
    case MsgSuccess:
        return QStringLiteral(":/images/Basic/msgSuccess.svg");
    case MsgQuestion:
        return QStringLiteral(":/images/Basic/msgQuestion.svg");
    case MsgCritical:
        return QStringLiteral(":/images/Basic/msgCritical.svg");
    case MsgWarning:
        return QStringLiteral(":/images/Basic/msgWarning.svg");
    case MsgInfo:
        return QStringLiteral(":/images/Basic/msgInfo.svg");
    // An unknown type gives a null string, which callers must take as no image.
    default:
        return QString();
    }
}

QString noticeLinkHtml(const QString& address, const QString& text, const char* context)
{
    const QString shown = text.isEmpty() ? QCoreApplication::translate(context, "Download") : text;
    // Both values go into one arg() call, which substitutes in a single pass. With chained calls,
    // an address holding the escape %2F would have its %2 taken for the second place marker.
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(address.toHtmlEscaped(), shown.toHtmlEscaped());
}

namespace BrowserSeam {

namespace {

Opener& opener()
{
    static Opener current;
    return current;
}

} // namespace

bool openUrl(const QUrl& address)
{
    // A relative address has an empty scheme and is refused here, just like file: or mailto:.
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qDebug() << "Link not opened, not a web address:" << address.toString();
        return false;
    }
    if (opener())
        return opener()(address);
    return QDesktopServices::openUrl(address);
}

Opener setOpener(Opener replacement)
{
    Opener previous = std::move(opener());
    opener() = std::move(replacement);
    return previous;
}

} // namespace BrowserSeam
