/*
 * Applies an interface language by loading two Qt translators and the machine table, and keeps the
 * choice in the configuration. At start setUILangFromConfig takes the stored number, or detects
 * and stores one, and passes it to SetLanguage. Saving a language only writes the setting and
 * leaves the loaded catalogues alone.
 */
#include "app/shell/Translator.h"

#include "app/shell/LanguageCatalogues.h"
#include "base/AppSettings.h"
#include "machine/protocol/LanguageManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

namespace {

const QString kLanguageKey = QStringLiteral("Language");

} // namespace

Translator::Translator(QObject* parent) : QObject(parent)
{
}

void Translator::SetLanguage(const LANGUAGE_TYPE& language)
{
    // Recorded before anything loads, so currentLanguage() reports the requested value even if a
    // catalogue fails.
    current = language;
    LanguageCatalogues catalogues;
    if (languageCatalogues(language, &catalogues)) {
        // A load that fails empties the translator: its texts stay English.
        (void)programCatalogue.load(catalogues.program);
        LanguageManager::instance().loadLanguage(catalogues.machineTable);
        // With an empty path the first load is skipped, so the empty load is what clears a
        // catalogue left from an earlier language.
        if (catalogues.toolkit.isEmpty() || !toolkitCatalogue.load(catalogues.toolkit))
            (void)toolkitCatalogue.load(QString());
    } else {
        (void)programCatalogue.load(QString());
        (void)toolkitCatalogue.load(QString());
    }
    // The toolkit keeps one entry per install and its translator's destructor
    // removes one: installing again without removing would leave a dangling
    // entry once this object dies.
    QCoreApplication::removeTranslator(&programCatalogue);
    QCoreApplication::removeTranslator(&toolkitCatalogue);
    QCoreApplication::installTranslator(&programCatalogue);
    // Qt searches the translator installed last first, so the toolkit catalogue is asked before
    // the program's.
    QCoreApplication::installTranslator(&toolkitCatalogue);
}

void Translator::setUILangFromConfig()
{
    SetLanguage(GetConfigLanguage());
}

LANGUAGE_TYPE Translator::GetConfigLanguage() const
{
    const QString folder = AppSettings::appDataDir();
    // Without a writable place for the setting the detected language is used but not stored, so
    // the next start detects again.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return detectSystemLanguage();
    const auto settings = AppSettings::openConfig();
    // Presence is tested rather than the value, because 0 is a valid choice (English).
    if (settings->contains(kLanguageKey))
        return static_cast<LANGUAGE_TYPE>(settings->value(kLanguageKey).toInt());
    const LANGUAGE_TYPE detected = detectSystemLanguage();
    settings->setValue(kLanguageKey, int(detected));
    settings->sync();
    return detected;
}

void Translator::saveLanguageToConfig(const LANGUAGE_TYPE& language)
{
    AppSettings::openConfig()->setValue(kLanguageKey, int(language));
}

LANGUAGE_TYPE Translator::detectSystemLanguage() const
{
    return languageForLocale(QLocale::system());
}
