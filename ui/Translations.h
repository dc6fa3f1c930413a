#pragma once

class QLocale;

// The window's language. English is the language the texts are written in;
// for another locale the program's own translation (built into the program)
// and Qt's translation of its dialogs (Yes/No buttons, file dialogs) are
// installed on the application. The command-line tool never calls this.

// Installs the translations for the first of the locale's languages that is
// English or has a program translation, replacing any installed before.
// Returns true when a program translation was installed; English and
// languages without one install nothing and leave the window in English.
bool InstallTranslations(const QLocale &locale);

// Removes the translations installed by InstallTranslations: English again.
void RemoveTranslations();
