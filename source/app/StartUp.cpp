#include "StartUp.h"

#include <QApplication>
#include <QFile>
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
    if (stored == QLatin1String(kNotSet)) {
        // First run: follow the system when it speaks Chinese or French.
        QString locale;
        if (systemLanguage == QLocale::Chinese)
            locale = QStringLiteral("zh_CN");
        else if (systemLanguage == QLocale::French)
            locale = QStringLiteral("fr_FR");
        if (!locale.isEmpty())
            registry.setValue(QLatin1String(kLanguageValue), locale);
        return locale;
    }
    static const QStringList accepted = {QStringLiteral("zh_CN"), QStringLiteral("en_US"),
                                         QStringLiteral("zh_TW"), QStringLiteral("fr_FR")};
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
