#include "ParvexResources.h"
#include "StartUp.h"
#include "WBParvex.h"

#include <QApplication>
#include <QSettings>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ParvexInitResources();
    SetUpFonts();
    QTranslator translator;
    // The program's per-user key (the user's config folder on this platform).
    QSettings registry(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("WBParvex"));

    const QString locale = ChooseLanguage(registry, QLocale::system().language());
    // Installed before the window is built, so every text it translates is already translated.
    InstallTranslation(app, translator, locale, QCoreApplication::applicationDirPath() + QStringLiteral("/language"));

    int nExitCode = 0;
    {
        WBParvex window;
        LoadStyleSheet(QStringLiteral(":/qss/Resources/WBdark.qss"));
        window.setWindowState(Qt::WindowMaximized);
        window.show();
        nExitCode = app.exec();
    }
    return nExitCode;
}
