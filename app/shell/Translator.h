#pragma once
// Chooses the interface language, remembers it in config.ini ("Language"),
// derives it from the system locale on first use, and loads for it the
// program's catalogue, the toolkit's catalogue and the machine side's table
// (LanguageManager). Start-up makes one before the main window; a change of
// the setting applies at the next start.

#include "app/shell/LanguageType.h"

#include <QObject>
#include <QTranslator>

class Translator : public QObject
{
    Q_OBJECT
public:
    explicit Translator(QObject* parent = nullptr);

    // Loads and installs the catalogues of `language`. A value outside 0 to
    // 3 becomes current but loads nothing: both translators stay empty and
    // the machine table keeps what it had.
    void SetLanguage(const LANGUAGE_TYPE& language);
    void setUILangFromConfig();
    // The stored language; on first use the system's, stored first.
    LANGUAGE_TYPE GetConfigLanguage() const;
    void saveLanguageToConfig(const LANGUAGE_TYPE& language);
    LANGUAGE_TYPE detectSystemLanguage() const;

    LANGUAGE_TYPE currentLanguage() const { return current; }

private:
    QTranslator programCatalogue;
    QTranslator toolkitCatalogue;
    LANGUAGE_TYPE current = LANGUAGE_US_EN;
};
