/*
 * Checks how a language is chosen, stored and applied, and which catalogues are then in force. A
 * choice runs from the system locale or the saved setting into the Translator, which installs
 * catalogues for the whole application, and the tests read the result back through
 * QCoreApplication::translate. Because those catalogues and the LanguageManager instance are
 * global, the fixture returns to English after each test. Saving a language and applying it are
 * separate steps, and several tests depend on that difference.
 */
#include "app/shell/LanguageCatalogues.h"
#include "app/shell/Translator.h"
#include "base/AppSettings.h"
#include "machine/protocol/LanguageManager.h"
#include "tests/base/AppSandbox.h"
#include "tests/base/LogCollector.h"
#include "widgets/MyMessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace {

class UiTranslator : public testing::Test
{
protected:
    void TearDown() override
    {
        // Later tests read English.
        translator.SetLanguage(LANGUAGE_US_EN);
    }

    // Reads the setting through a newly opened config. -1 tells a missing entry from a stored
    // language.
    int storedLanguage() const
    {
        const auto settings = AppSettings::openConfig();
        return settings->contains("Language") ? settings->value("Language").toInt() : -1;
    }

    // Declared before the translator, so the sandbox is set up first and torn down last.
    AppSandbox sandbox;
    Translator translator;
};

QString okText()
{
    // translate() hands back the source word when no installed catalogue knows it, so "Ok" means
    // English or no catalogue at all.
    return QCoreApplication::translate("MyMessageBox", "Ok");
}

} // namespace

// Chinese is split by territory: Taiwan and Hong Kong get LANGUAGE_ZH_TW, while Macau, Singapore
// and the mainland get LANGUAGE_ZH_CN. Languages without a catalogue of their own, such as German,
// fall back to English.
TEST(UiTranslatorLocale, SystemLocaleSuggestsTheLanguage)
{
    const struct
    {
        const char* locale;
        LANGUAGE_TYPE expected;
    } cases[] = {
        {"zh_TW", LANGUAGE_ZH_TW}, {"zh_HK", LANGUAGE_ZH_TW}, {"zh_MO", LANGUAGE_ZH_CN},
        {"zh_CN", LANGUAGE_ZH_CN}, {"zh_SG", LANGUAGE_ZH_CN}, {"ja_JP", LANGUAGE_JA},
        {"ja", LANGUAGE_JA},       {"de_DE", LANGUAGE_US_EN}, {"en_US", LANGUAGE_US_EN},
        {"C", LANGUAGE_US_EN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(languageForLocale(QLocale(QString::fromLatin1(c.locale))), c.expected)
            << c.locale;
}

TEST_F(UiTranslator, FirstStartStoresTheSystemLanguage)
{
    // Shows that the sandbox starts without a stored language, so the value found below was
    // written by GetConfigLanguage itself.
    ASSERT_EQ(storedLanguage(), -1);
    const LANGUAGE_TYPE first = translator.GetConfigLanguage();
    EXPECT_EQ(first, translator.detectSystemLanguage());
    EXPECT_EQ(storedLanguage(), int(first));
}

TEST_F(UiTranslator, SavedLanguageIsReadBackButAppliesAtTheNextStart)
{
    translator.saveLanguageToConfig(LANGUAGE_ZH_TW);
    translator.setUILangFromConfig();
    EXPECT_EQ(translator.currentLanguage(), LANGUAGE_ZH_TW);

    // Changes the stored value only. The translator and the button texts keep the language applied
    // before, until setUILangFromConfig runs again.
    translator.saveLanguageToConfig(LANGUAGE_JA);
    EXPECT_EQ(translator.GetConfigLanguage(), LANGUAGE_JA);
    EXPECT_EQ(translator.currentLanguage(), LANGUAGE_ZH_TW);
    EXPECT_EQ(okText(), QStringLiteral("確認"));
}

TEST_F(UiTranslator, ChineseTranslatesTheMessageBoxButtons)
{
    translator.SetLanguage(LANGUAGE_ZH_CN);
    MyMessageBox box(MyMessageBox::Warning, "t", "x", QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确认"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));

    translator.SetLanguage(LANGUAGE_US_EN); // English keeps the source words
    EXPECT_EQ(okText(), QStringLiteral("Ok"));
}

// The few keys written in Chinese read English in English and stay as
// written in simplified Chinese.
TEST_F(UiTranslator, EnglishCatalogueGivesTheMappingPageItsWords)
{
    const auto mapping = [](const char* key) {
        // Qt reads the key as UTF-8, which lets Chinese source text serve as a key. Without an
        // English catalogue the Chinese would show up in the English interface.
        return QCoreApplication::translate("PCBLayerMappingPanel", key);
    };
    translator.SetLanguage(LANGUAGE_US_EN);
    EXPECT_EQ(mapping("隐藏全部文件"), QStringLiteral("Hide all files"));
    EXPECT_EQ(mapping("显示全部文件"), QStringLiteral("Show all files"));
    EXPECT_EQ(mapping("隐藏此文件"), QStringLiteral("Hide this file"));
    EXPECT_EQ(mapping("显示此文件"), QStringLiteral("Show this file"));
    translator.SetLanguage(LANGUAGE_ZH_CN);
    EXPECT_EQ(mapping("隐藏此文件"), QStringLiteral("隐藏此文件"));
}

TEST_F(UiTranslator, StoredValueOutsideTheTableLoadsNothing)
{
    QTemporaryFile table;
    ASSERT_TRUE(table.open());
    table.write(R"({"Hello": "你好"})");
    // loadLanguage opens the file by name, so text still in the write buffer would be missing.
    table.flush();
    LanguageManager::instance().loadLanguage(table.fileName());

    translator.SetLanguage(LANGUAGE_ZH_CN);
    // Loaded again after SetLanguage, so this table is the one in place whatever the language
    // change did to it.
    LanguageManager::instance().loadLanguage(table.fileName());
    AppSettings::openConfig()->setValue("Language", 7);
    translator.setUILangFromConfig();
    EXPECT_EQ(int(translator.currentLanguage()), 7);
    // The Chinese catalogue set above is gone and nothing replaced it, while the table of the
    // LanguageManager survives, as the next check shows.
    EXPECT_EQ(okText(), QStringLiteral("Ok"));
    EXPECT_EQ(LanguageManager::instance().translate("Hello"), QStringLiteral("你好"));
}

TEST_F(UiTranslator, ToolkitCataloguesComeFromBesideTheProgram)
{
    for (const char* name : {"qt_en.qm", "qt_zh_CN.qm", "qt_zh_TW.qm", "qt_ja.qm"}) {
        const QString path = findToolkitCatalogue(QString::fromLatin1(name));
        EXPECT_EQ(QFileInfo(path).absolutePath(),
                  QCoreApplication::applicationDirPath() + "/translations")
            << name;
    }
    // An unknown name gives an empty path, which callers can test before loading.
    EXPECT_TRUE(findToolkitCatalogue("qt_xx.qm").isEmpty());
}

TEST_F(UiTranslator, MissingMachineTableIsLogged)
{
    QString joined;
    {
        LogCollector log;
        translator.SetLanguage(LANGUAGE_JA);
        // The text is copied out while the collector still exists, as the checks run after it is
        // gone.
        joined = log.text();
    }
    EXPECT_TRUE(joined.contains("Language file not found or not needed:")) << joined.toStdString();
    EXPECT_TRUE(joined.contains("data/lang/lang_JA.json")) << joined.toStdString();
}

TEST_F(UiTranslator, SettingTheLanguageAgainLeavesNoDanglingCatalogue)
{
    {
        // A translator of its own inside the block, so that its destruction can be watched while
        // the fixture's one stays without a catalogue.
        Translator second;
        second.SetLanguage(LANGUAGE_ZH_CN);
        second.SetLanguage(LANGUAGE_ZH_CN);
        EXPECT_EQ(okText(), QStringLiteral("确认"));
    }
    // A catalogue installed twice and removed once would be read after its
    // translator died.
    EXPECT_EQ(okText(), QStringLiteral("Ok"));
}
