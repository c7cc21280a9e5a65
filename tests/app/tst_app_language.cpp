// The language of the user interface: the registry value "language", the first run on a
// Chinese or French system and the translation files of the program's language folder.

#include "StartUp.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {
// Marks a row whose registry holds no "language" value at all. This keeps it apart from the empty
// string, which is a stored value (row "empty value").
const char* const kAbsent = "<absent>";
QString ProgramLanguageFolder()
{
    // The language folder beside the built program, whose path is fixed at build time. It is the
    // folder InstallTranslation is pointed at.
    return QStringLiteral(PARVEX_PROGRAM_DIR "/language");
}
} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void firstRunOnOtherSystemAsksAgain();
    void missingLanguageFolderLeavesEnglish();
    void formFontsKeepArialMetricsAndShowChinese();
};

void TestLanguage::choice_data()
{
    // The columns are: the stored registry value (or kAbsent), the system language, the locale
    // ChooseLanguage must return, and what the registry holds afterwards.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("storedAfter");
    // The translated "Calibration" tab title, or the English one when nothing is installed.
    QTest::addColumn<QString>("calibration");

    // On a first run only a French or Chinese system gets a locale written; English and German
    // return empty and write nothing. A stored value is returned only when it matches a name
    // exactly (zh_TW, zh_CN, fr_FR, en_US), and it stays in the registry either way. en_US is
    // chosen but installs no translation.
    const int fr = QLocale::French, en = QLocale::English, zh = QLocale::Chinese, de = QLocale::German;
    QTest::newRow("first run, French system") << kAbsent << fr << "fr_FR" << "fr_FR" << "Étalonnage";
    QTest::newRow("first run, Chinese system") << kAbsent << zh << "zh_CN" << "zh_CN" << "校准";
    QTest::newRow("first run, English system") << kAbsent << en << "" << kAbsent << "Calibration";
    QTest::newRow("first run, German system") << kAbsent << de << "" << kAbsent << "Calibration";
    QTest::newRow("stored zh_TW") << "zh_TW" << fr << "zh_TW" << "zh_TW" << "校正";
    QTest::newRow("stored zh_CN on a French system") << "zh_CN" << fr << "zh_CN" << "zh_CN" << "校准";
    QTest::newRow("stored fr_FR") << "fr_FR" << zh << "fr_FR" << "fr_FR" << "Étalonnage";
    QTest::newRow("stored en_US, no file for it") << "en_US" << fr << "en_US" << "en_US" << "Calibration";
    QTest::newRow("unknown de_DE") << "de_DE" << fr << "" << "de_DE" << "Calibration";
    QTest::newRow("wrong case zh_cn") << "zh_cn" << zh << "" << "zh_cn" << "Calibration";
    QTest::newRow("wrong case FR_fr") << "FR_fr" << fr << "" << "FR_fr" << "Calibration";
    QTest::newRow("empty value") << "" << fr << "" << "" << "Calibration";
}

void TestLanguage::choice()
{
    QFETCH(QString, stored);
    QFETCH(int, system);
    QFETCH(QString, locale);
    QFETCH(QString, storedAfter);
    QFETCH(QString, calibration);

    {
        // The scope ends this QSettings, which writes its changes when destroyed, before
        // ChooseLanguage reads through a fresh one.
        QSettings registry(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("WBParvex"));
        // Clearing drops any value an earlier row left behind.
        registry.clear();
        if (stored != QLatin1String(kAbsent))
            registry.setValue(QStringLiteral("language"), stored);
    }

    QTranslator translator;
    {
        QSettings registry(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("WBParvex"));
        QCOMPARE(ChooseLanguage(registry, QLocale::Language(system)), locale);
        const bool installed = InstallTranslation(*qApp, translator, locale, ProgramLanguageFolder());
        // A translation must be installed exactly when the row expects translated text.
        QCOMPARE(installed, calibration != QLatin1String("Calibration"));
    }

    // What the next start finds in the registry.
    QSettings reread(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("WBParvex"));
    if (storedAfter == QLatin1String(kAbsent))
        QVERIFY(!reread.contains(QStringLiteral("language")));
    else
        QCOMPARE(reread.value(QStringLiteral("language")).toString(), storedAfter);

    QCOMPARE(QCoreApplication::translate("WBParvex", "Calibration"), calibration);
    // Removing the translator lets the next row start from English.
    QCoreApplication::removeTranslator(&translator);
}

void TestLanguage::firstRunOnOtherSystemAsksAgain()
{
    QSettings registry(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("WBParvex"));
    registry.clear();
    // An English system on a first run writes nothing, so the choice is still open at the next
    // start.
    QCOMPARE(ChooseLanguage(registry, QLocale::English), QString());
    QVERIFY(!registry.contains(QStringLiteral("language")));
    // The next start looks at the system again.
    QCOMPARE(ChooseLanguage(registry, QLocale::French), QStringLiteral("fr_FR"));
    QCOMPARE(registry.value(QStringLiteral("language")).toString(), QStringLiteral("fr_FR"));
}

void TestLanguage::missingLanguageFolderLeavesEnglish()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    QTranslator translator;
    // With no folder, installing fails and the translator stays empty, so English text remains.
    QVERIFY(!InstallTranslation(*qApp, translator, QStringLiteral("zh_CN"), empty.path() + "/language"));
    QVERIFY(translator.isEmpty());
    QCOMPARE(QCoreApplication::translate("WBParvex", "Calibration"), QStringLiteral("Calibration"));
}

// The families the forms name, and the application's font, come out as the font with Arial's
// metrics; a Chinese text has its glyphs.
void TestLanguage::formFontsKeepArialMetricsAndShowChinese()
{
    const QFontDatabase database;
    // The test is skipped when either font is missing, because the families it checks would then
    // resolve to something else.
    if (!database.hasFamily(QStringLiteral("Liberation Sans")) || !database.hasFamily(QStringLiteral("WenQuanYi Micro Hei")))
        QSKIP("fonts-liberation2 and fonts-wqy-microhei are not installed (scripts/install-deps.sh installs them)");
    SetUpFonts();
    // After SetUpFonts, each family the forms name resolves to Liberation Sans.
    for (const char* family : {"Arial Unicode MS", "Miriam Fixed", "Arial"})
        QCOMPARE(QFontInfo(QFont(QLatin1String(family), 10)).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Liberation Sans"));
    // Glyphs the Latin font lacks come from the Chinese one.
    QVERIFY(QFont::substitutes(QStringLiteral("Liberation Sans")).contains(QStringLiteral("WenQuanYi Micro Hei"), Qt::CaseInsensitive));
    // A Chinese code point must have a glyph in the Chinese font.
    QVERIFY(QFontMetrics(QFont(QStringLiteral("WenQuanYi Micro Hei"), 10)).inFontUcs4(QChar(0x6253).unicode()));
}

QTEST_MAIN(TestLanguage)
#include "tst_app_language.moc"
