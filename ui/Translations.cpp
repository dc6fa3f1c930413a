/*
 * Keeps at most one program translator and one Qt translator installed, owned by a function-local
 * static so the application's pointers to them stay valid until RemoveTranslations removes and
 * deletes them. InstallTranslations always removes the earlier pair first, then walks the locale's
 * UI languages in order and stops at the first that is English or has a program translation.
 */
#include "ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace {

struct Installed
{
    std::unique_ptr<QTranslator> program;
    std::unique_ptr<QTranslator> qt;
};

Installed &installed()
{
    static Installed translators;
    return translators;
}

// "de-DE" -> "de_DE".
QString localeName(const QString &uiLanguage)
{
    QString name = uiLanguage;
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    return name;
}

bool isEnglish(const QString &name)
{
    return name == QLatin1String("C") || name == QLatin1String("en") || name.startsWith(QLatin1String("en_"));
}

} // namespace

bool InstallTranslations(const QLocale &locale)
{
    RemoveTranslations();
    for (const QString &uiLanguage : locale.uiLanguages()) {
        const QString name = localeName(uiLanguage);
        // An English entry ends the search, so later languages are never tried: ["en-US", "de-DE"]
        // installs nothing.
        if (isEnglish(name))
            return false;
        auto program = std::make_unique<QTranslator>();
        // "de_DE" finds quorvane_de_DE.qm, else quorvane_de.qm.
        if (!program->load(QStringLiteral("quorvane_") + name, QStringLiteral(":/i18n")))
            continue;
        auto qt = std::make_unique<QTranslator>();
        const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // Qt's own translation is optional: a missing qtbase file still installs the program
        // translation.
        if (qt->load(QStringLiteral("qtbase_") + name, qtFolder)) {
            QCoreApplication::installTranslator(qt.get());
            installed().qt = std::move(qt);
        }
        QCoreApplication::installTranslator(program.get());
        installed().program = std::move(program);
        return true;
    }
    return false;
}

void RemoveTranslations()
{
    Installed &translators = installed();
    // Each translator is taken off the application before it is deleted, so the application never
    // keeps a pointer to a freed one.
    if (translators.program)
        QCoreApplication::removeTranslator(translators.program.get());
    if (translators.qt)
        QCoreApplication::removeTranslator(translators.qt.get());
    translators.program.reset();
    translators.qt.reset();
}
