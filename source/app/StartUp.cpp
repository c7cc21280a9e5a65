/*
 * Picks the interface locale from the settings store, installs the matching translation, applies a
 * UTF-8 style sheet and registers font substitutions. The functions share no state; each works
 * only through the Qt application or the objects passed in. SetUpFonts reads and replaces the
 * application font, so it needs the application object to exist already.
 */
#include "StartUp.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QSettings>
#include <QStringList>
#include <QTranslator>

namespace {
const char* const kLanguageValue = "language";
const char* const kNotSet = "NOT_SET";
} // namespace

QString ChooseLanguage(QSettings& registry, QLocale::Language systemLanguage)
{
    const QString stored = registry.value(QLatin1String(kLanguageValue), QLatin1String(kNotSet)).toString();
    // The sentinel default tells a missing value apart from a stored one; a stored empty string is
    // not the sentinel, so it fails the accepted-list check and gives an empty locale.
    if (stored == QLatin1String(kNotSet)) {
        // First run: follow the system when it speaks Chinese or French.
        QString locale;
        if (systemLanguage == QLocale::Chinese)
            locale = QStringLiteral("zh_CN");
        else if (systemLanguage == QLocale::French)
            locale = QStringLiteral("fr_FR");
        if (!locale.isEmpty())
            registry.setValue(QLatin1String(kLanguageValue), locale);
        // Any other system language returns empty and stores nothing, so the next start asks the
        // system again.
        return locale;
    }
    static const QStringList accepted = {QStringLiteral("zh_CN"), QStringLiteral("en_US"),
                                         QStringLiteral("zh_TW"), QStringLiteral("fr_FR")};
    // A stored value outside the list, such as "zh_cn" in the wrong case, gives an empty locale
    // and leaves the registry unchanged.
    return accepted.contains(stored, Qt::CaseSensitive) ? stored : QString();
}

bool InstallTranslation(QCoreApplication& app, QTranslator& translator, const QString& locale,
                        const QString& folder)
{
    if (!translator.load(QStringLiteral("parvex_") + locale, folder))
        return false;
    app.installTranslator(&translator);
    return true;
}

void LoadStyleSheet(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QString styleSheet = QString::fromUtf8(file.readAll());
    qApp->setStyleSheet(styleSheet);
    file.close();
}

void SetUpFonts()
{
    // Arial's metrics, then Chinese glyphs for the zh_CN and zh_TW texts.
    static const char* const kLatin = "Liberation Sans";
    static const char* const kChinese[] = {"WenQuanYi Micro Hei", "Noto Sans CJK SC"};
    // The families the forms and pages name, and the platform's default family.
    static const char* const kNamed[] = {"Arial Unicode MS", "Miriam Fixed", "Arial", "Helvetica",
                                         "Sans Serif"};

    const QFontDatabase database;
    QStringList substitutes;
    if (database.hasFamily(QLatin1String(kLatin)))
        substitutes << QLatin1String(kLatin);
    QStringList chinese;
    for (const char* family : kChinese) {
        if (database.hasFamily(QLatin1String(family)))
            chinese << QLatin1String(family);
    }
    // Latin family first, Chinese families after it, so each of them is tried in that order for a
    // missing glyph.
    substitutes << chinese;
    // With none of the families installed, no substitution is made and the application font stays
    // as it was.
    if (substitutes.isEmpty())
        return;
    for (const char* family : kNamed)
        QFont::insertSubstitutions(QLatin1String(family), substitutes);
    // Text set in the Latin family itself, including the application font below, then falls back
    // to the Chinese families.
    if (!chinese.isEmpty())
        QFont::insertSubstitutions(QLatin1String(kLatin), chinese);

    // Widgets that name no family take the application's font: the same metrics for them.
    if (database.hasFamily(QLatin1String(kLatin))) {
        QFont font = QApplication::font();
        font.setFamily(QLatin1String(kLatin));
        QApplication::setFont(font);
    }
}
