/*
 * Maps a language number to the three catalogues it loads and a system locale to a language
 * number. A fixed table holds the names; languageCatalogues turns one row into usable paths,
 * asking findToolkitCatalogue to search two folders for the toolkit's file.
 */
#include "app/shell/LanguageCatalogues.h"

#include "base/AppPaths.h"

#include <QFileInfo>
#include <QLibraryInfo>

namespace {

// One table row. The three names have different roots: a complete resource path, a path relative
// to the program's folder, and a bare file name to be searched for.
struct CatalogueNames
{
    const char* program;
    const char* machineTable;
    const char* toolkit;
};

// Indexed by LANGUAGE_TYPE. The interface is written in English; the
// English catalogue only carries the few texts whose keys are not.
const CatalogueNames kCatalogues[] = {
    {":/translations/Brenwick_us_EN.qm", "data/lang/lang_us_EN.json", "qt_en.qm"},
    {":/translations/Brenwick_zh_CN.qm", "data/lang/lang_zh_CN.json", "qt_zh_CN.qm"},
    {":/translations/Brenwick_zh_TW.qm", "data/lang/lang_zh_TW.json", "qt_zh_TW.qm"},
    {":/translations/Brenwick_JA.qm", "data/lang/lang_JA.json", "qt_ja.qm"},
};

} // namespace

bool languageCatalogues(int language, LanguageCatalogues* out)
{
    // The range check guards the array index below. On false, `out` is left untouched.
    if (language < 0 || language > LANGUAGE_JA)
        return false;
    const CatalogueNames& names = kCatalogues[language];
    out->program = QString::fromLatin1(names.program);
    // The strings are joined without a separator, so this relies on getAppDir() ending in a slash.
    // The file's existence is not checked here, unlike the toolkit catalogue's.
    out->machineTable = QString::fromUtf8(getAppDir()) + QString::fromLatin1(names.machineTable);
    out->toolkit = findToolkitCatalogue(QString::fromLatin1(names.toolkit));
    return true;
}

QString findToolkitCatalogue(const QString& name)
{
    const QString folders[] = {
        QString::fromUtf8(getAppDir()) + QStringLiteral("translations"),
        QLibraryInfo::location(QLibraryInfo::TranslationsPath),
    };
    // The first match wins, so a copy beside the program takes precedence over the toolkit's own.
    for (const QString& folder : folders) {
        const QString path = folder + '/' + name;
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

LANGUAGE_TYPE languageForLocale(const QLocale& locale)
{
    // The country matters only for Chinese: Taiwan gives LANGUAGE_ZH_TW, Singapore LANGUAGE_ZH_CN.
    switch (locale.language()) {
    case QLocale::Chinese:
        return locale.country() == QLocale::HongKong || locale.country() == QLocale::Taiwan
                   ? LANGUAGE_ZH_TW
                   : LANGUAGE_ZH_CN;
    case QLocale::Japanese:
        return LANGUAGE_JA;
    default:
        return LANGUAGE_US_EN;
    }
}
