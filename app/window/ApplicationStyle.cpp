/*
 * Sets the application's style sheet, then its style object, then its font. Each step copes with a
 * missing resource by itself, so a failure in one does not stop the next.
 */
#include "app/window/ApplicationStyle.h"

#include "app/window/MenuIconFixStyle.h"
#include "app/window/ScopedStepTimer.h"
#include "base/AppPaths.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFont>
#include <QFontDatabase>

void applyApplicationStyle(QApplication& app)
{
    {
        ScopedStepTimer timer(QStringLiteral("加载QSS文件"));
        QFile sheet(QStringLiteral(":/qss/whiteStyle.qss"));
        QString text;
        if (sheet.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(sheet.readAll());
        // If the sheet cannot be opened the text is empty, which clears any style sheet set
        // earlier.
        app.setStyleSheet(text);
    }
    // QApplication takes ownership of the style object.
    QApplication::setStyle(new MenuIconFixStyle);
    const int id = QFontDatabase::addApplicationFont(appFontPath());
    // An id of -1 means the font did not load; the application's current font then stays.
    if (id != -1) {
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) {
            qDebug() << "11111 Loaded font family:" << families.front();
            QFont font(families.front());
            font.setPixelSize(12);
            QApplication::setFont(font);
        }
    }
}
