#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;
class QSettings;
class QTranslator;

// The locale of the user interface from the registry value "language" (one of zh_CN, en_US,
// zh_TW, fr_FR, compared exactly). Without a stored value, a Chinese or French system gives
// zh_CN or fr_FR, which is then stored; any other system gives an empty locale and stores
// nothing. An unknown stored value gives an empty locale and stays as it is.
QString ChooseLanguage(QSettings& registry, QLocale::Language systemLanguage);

// Loads "parvex_" + locale from folder with the translator's standard search and installs the
// translator in app only when that succeeds.
bool InstallTranslation(QCoreApplication& app, QTranslator& translator, const QString& locale,
                        const QString& folder);

// Reads a style sheet (a resource path) as UTF-8 and makes it the application's style sheet; a
// file that cannot be read gives an empty style sheet.
void LoadStyleSheet(const QString& path);

// The forms were laid out for fonts this platform does not ship; a wider fallback clips their
// texts. Maps the families they name, and the application's font, to an installed font with
// Arial's metrics, with a CJK font behind it for the Chinese translations. Call it after the
// application object exists and before the first widget.
void SetUpFonts();
