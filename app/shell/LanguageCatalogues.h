#pragma once
// What each interface language loads: the program's own catalogue among the
// resources, the machine side's JSON table below the program's folder and
// the toolkit's catalogue for its standard dialogs.

#include "app/shell/LanguageType.h"

#include <QLocale>
#include <QString>

struct LanguageCatalogues
{
    QString program;      // resource path, ":/translations/..."
    QString machineTable; // full path of the machine side's table
    QString toolkit;      // full path of the toolkit catalogue, empty when none is found
};

// The catalogues of a language; false for a value outside 0 to 3.
bool languageCatalogues(int language, LanguageCatalogues* out);

// The toolkit catalogue `name` ("qt_ja.qm"): first in "translations/" beside
// the program, then in the toolkit's own translations folder; empty when
// neither has it.
QString findToolkitCatalogue(const QString& name);

// The language a system locale suggests: Chinese of Hong Kong or Taiwan is
// traditional Chinese, other Chinese simplified, Japanese Japanese, and
// everything else English.
LANGUAGE_TYPE languageForLocale(const QLocale& locale);
