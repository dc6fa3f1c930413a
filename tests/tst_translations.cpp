// The window's language: English without a translation (as every other test
// runs), German with the translation built into the program, Qt's own dialog
// texts in the same language, and captions that fit their fixed places in
// both languages.

#include "MainWindowFixture.h"
#include "ui/Translations.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QSet>

class TestTranslations : public QObject, public MainWindowFixture
{
    Q_OBJECT

    // Opens the window in the language of `language` ("en" or "de").
    void openIn(const QString &language)
    {
        // German must report that a translation was installed, or the test stops here. Any other
        // language removes the translations, so the window shows its untranslated English texts.
        // open() comes last so that the window is built with the chosen language already in place.
        if (language == QLatin1String("de"))
            QVERIFY(InstallTranslations(QLocale(QLocale::German, QLocale::Germany)));
        else
            RemoveTranslations();
        open();
    }

    // Checks in a fixed order: a CaptionPanel's caption, then a button's text, then a group box's
    // title. Anything else gives its window title, which is how frmMain's caption is read.
    static QString textOf(QWidget *widget)
    {
        if (auto *panel = qobject_cast<CaptionPanel *>(widget))
            return panel->caption();
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            return button->text();
        if (auto *group = qobject_cast<QGroupBox *>(widget))
            return group->title();
        return widget->windowTitle();
    }

    // The width a one-line text needs in a widget's font, mnemonic marks aside.
    static int advance(const QWidget *widget, QString text)
    {
        // Mnemonic ampersands are not drawn, so they are dropped before measuring; "&Yes" is
        // measured as "Yes".
        text.remove(QLatin1Char('&'));
        return widget->fontMetrics().horizontalAdvance(text);
    }

    // Every text the window's widgets show, in construction order: captions,
    // titles, tooltips and menu entries.
    QStringList shownTexts() const
    {
        for (CaptionPanel *panel : w->findChildren<CaptionPanel *>())
            panel->show();  // lays out the caption bars
        // The window title comes first under the name frmMain. Each further entry is prefixed with
        // the widget's object name and a space, so equal texts of different widgets stay apart,
        // and everyTextTranslated can split the name off at the first space.
        QStringList texts{QStringLiteral("frmMain ") + w->windowTitle()};
        for (QWidget *widget : w->findChildren<QWidget *>()) {
            const QString name = widget->objectName() + QLatin1Char(' ');
            // A widget gives at most one of label text, button text or group title, checked in
            // that order. Its tooltip and action texts are added on top, so one widget can give
            // several entries.
            if (auto *label = qobject_cast<QLabel *>(widget))
                texts << name + label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                texts << name + button->text();
            else if (auto *group = qobject_cast<QGroupBox *>(widget))
                texts << name + group->title();
            // Only non-empty tooltips are added, so a widget without one adds no entry in either
            // language and the two lists keep the same length.
            if (!widget->toolTip().isEmpty())
                texts << name + widget->toolTip();
            for (QAction *action : widget->actions())
                texts << name + action->text();
        }
        return texts;
    }

private Q_SLOTS:
    // Runs after every test function and data row. Closing the window and removing the
    // translations gives the next row the English default, whatever that row installed.
    void cleanup()
    {
        close();
        RemoveTranslations();
    }

    // The tests run with LC_ALL=C.UTF-8: the start-up rule installs nothing
    // for that locale and the window is English.
    void testLocaleIsEnglish()
    {
        // Checks both the return value and what is seen: false from InstallTranslations, and the
        // English caption on the import button.
        QVERIFY(!InstallTranslations(QLocale::system()));
        open();
        QCOMPARE(button("btnImportData")->text(), QStringLiteral("Import Data"));
    }

    // Each row pairs a locale with the result InstallTranslations must return and the caption the
    // import button then shows. All three German-speaking countries get German, while the English
    // locales, the C locale and French keep English.
    void localeChoosesLanguage_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("translated");
        QTest::addColumn<QString>("importCaption");
        const QString german = QStringLiteral("Importieren");
        const QString english = QStringLiteral("Import Data");
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << true << german;
        QTest::newRow("de_AT") << QLocale(QLocale::German, QLocale::Austria) << true << german;
        QTest::newRow("de_CH") << QLocale(QLocale::German, QLocale::Switzerland) << true << german;
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << false << english;
        QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << false << english;
        QTest::newRow("C") << QLocale::c() << false << english;
        QTest::newRow("fr_FR, no translation") << QLocale(QLocale::French, QLocale::France) << false << english;
    }
    void localeChoosesLanguage()
    {
        QFETCH(QLocale, locale);
        QFETCH(bool, translated);
        QFETCH(QString, importCaption);
        // The return value must match the row's flag. For example, de_AT returns true and the
        // button reads "Importieren"; fr_FR returns false and it reads "Import Data".
        QCOMPARE(InstallTranslations(locale), translated);
        open();
        QCOMPARE(button("btnImportData")->text(), importCaption);
    }

    // A second call replaces the first; removing goes back to English.
    void translationsReplaced()
    {
        // The English call returns false but must still drop the German installed just before: the
        // exit button reads "Exit", so a call that installs nothing does not leave an earlier
        // translation in place.
        QVERIFY(InstallTranslations(QLocale(QLocale::German, QLocale::Germany)));
        QVERIFY(!InstallTranslations(QLocale(QLocale::English, QLocale::UnitedStates)));
        open();
        QCOMPARE(button("btnExit")->text(), QStringLiteral("Exit"));
        close();
        // Second case: German that was installed is taken back by RemoveTranslations alone.
        QVERIFY(InstallTranslations(QLocale(QLocale::German, QLocale::Germany)));
        RemoveTranslations();
        open();
        QCOMPARE(button("btnExit")->text(), QStringLiteral("Exit"));
    }

    void captions_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("caption");
        // Each entry yields two test rows, "en <object>" and "de <object>". fromUtf8 is needed
        // because some German literals hold non-ASCII letters.
        const struct { const char *object, *english, *german; } rows[] = {
            {"frmMain", "Quorvane V1.01", "Quorvane V1.01"},
            {"btnImportData", "Import Data", "Importieren"},
            {"btnSaveGrid", "Save Grid", "Speichern"},
            {"btnStartManualSplit", "Start Manual Split", "Manuell aufteilen"},
            {"btnGlobalSplit", "Global Split", "Alle aufteilen"},
            {"btnSplitSettings", "Split Settings", "Einstellungen"},
            {"btnExit", "Exit", "Beenden"},
            {"pnlImportData", "Import Data", "Daten importieren"},
            {"btnImportDataFromTextbox", "Import data from the textbox", "Text importieren"},
            {"pnlSettings", "Settings", "Einstellungen"},
            {"grb3AgentsSplit", "3 Agents Split", "3 Agenten"},
            {"btnSettingsCancel", "Cancel", "Abbrechen"},
            {"pnlFourAgentsSplitSettings", "Four Agents Split Pecentages", "Prozente für vier Agenten"},
            {"pnlAbout", "About", "Info"},
        };
        for (const auto &row : rows) {
            QTest::addRow("en %s", row.object) << "en" << row.object << QString::fromUtf8(row.english);
            QTest::addRow("de %s", row.object) << "de" << row.object << QString::fromUtf8(row.german);
        }
    }
    void captions()
    {
        QFETCH(QString, language);
        QFETCH(QString, object);
        QFETCH(QString, caption);
        openIn(language);
        // frmMain is the window itself, not a child, so it is taken from w. Other names are looked
        // up with child(), which takes a C string, hence toLatin1.
        QWidget *widget = object == QLatin1String("frmMain") ? w.get() : child(object.toLatin1().constData());
        QCOMPARE(textOf(widget), caption);
    }

    // No text of the window stays English under the German locale, but for
    // those that read the same in both languages.
    void everyTextTranslated()
    {
        // Texts allowed to read the same in both languages: OK, the percent sign, a multiplication
        // sign, the window title and the Agent labels.
        const QSet<QString> same{QStringLiteral("OK"), QStringLiteral("%"), QStringLiteral("\u00D7"),
                                 QStringLiteral("Quorvane V1.01"), QStringLiteral("Agent 1:"), QStringLiteral("Agent 2:"),
                                 QStringLiteral("Agent 3:"), QStringLiteral("Agent 4:"), QStringLiteral("Agent 5:")};
        openIn(QStringLiteral("en"));
        const QStringList english = shownTexts();
        close();
        openIn(QStringLiteral("de"));
        const QStringList german = shownTexts();
        // Equal sizes make index i refer to the same widget entry in both lists. The size above 60
        // keeps the test from passing on an almost empty window.
        QCOMPARE(german.size(), english.size());
        QVERIFY(english.size() > 60);
        QStringList untranslated;
        for (qsizetype i = 0; i < english.size(); ++i) {
            // section(' ', 1) drops the object name; "btnExit Exit" gives "Exit". An entry counts
            // as untranslated only if the whole entry is unchanged, its text is not empty and it
            // is not in the same set.
            const QString text = english.at(i).section(QLatin1Char(' '), 1);
            if (english.at(i) == german.at(i) && !text.isEmpty() && !same.contains(text))
                untranslated << english.at(i);
        }
        // On failure the message lists every untranslated entry at once.
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QStringLiteral(", "))));
    }

    // The questions and messages of the workflow come in the window's language.
    void workflowTexts_data()
    {
        // Each row holds the two questions the import asks, in the order they are asked, and the
        // message shown when Agent 1's box is left empty.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QString>("popupMessage");
        QTest::newRow("en") << "en"
                            << QStringList{QStringLiteral("Auto calculate the splits?"),
                                           QStringLiteral("Use default split percentages?")}
                            << QStringLiteral("Please enter percent value for Agent 1!");
        QTest::newRow("de") << "de"
                            << QStringList{QStringLiteral("Aufteilungen automatisch berechnen?"),
                                           QStringLiteral("Die voreingestellten Prozentwerte verwenden?")}
                            << QStringLiteral("Bitte Prozentwert für Agent 1 eingeben!");
    }
    void workflowTexts()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, questions);
        QFETCH(QString, popupMessage);
        openIn(language);
        import(QStringLiteral("Ann & Bob total 10\n"), {true, false});
        // The import's answers, Yes then No, must bring up both questions in that order and leave
        // the two-agent popup open.
        QCOMPARE(shown(QStringLiteral("ask")), questions);
        QVERIFY(popup(2)->isVisible());
        // Agent 1's box stays empty and Agent 2 gets 50, so OK must show exactly one message, the
        // one naming Agent 1.
        fillPopup(2, {QString(), QStringLiteral("50")});
        QTest::mouseClick(popupOK(2), Qt::LeftButton);
        QCOMPARE(shown(QStringLiteral("message")), QStringList{popupMessage});
    }

    // Qt's own texts follow: the Yes/No buttons of the question box and the
    // file dialog.
    void qtTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("lookIn");
        // Qt's own button texts keep their mnemonic ampersands, so the expected values include
        // "&".
        QTest::newRow("en") << "en" << "&Yes" << "&No" << "Look in:";
        QTest::newRow("de") << "de" << "&Ja" << "&Nein" << "Suchen in:";
    }
    void qtTexts()
    {
        QFETCH(QString, language);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        QFETCH(QString, lookIn);
        openIn(language);
        // A plain QMessageBox and QFileDialog are built here rather than the program's dialogs.
        // This shows that Qt's own translation is installed together with the program's.
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), yes);
        QCOMPARE(box.button(QMessageBox::No)->text(), no);
        QFileDialog dialog;
        // Only Qt's widget-based file dialog has a child named lookInLabel, so the native dialog
        // is turned off.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"));
        QVERIFY(label);
        QCOMPARE(label->text(), lookIn);
    }

    // Every caption of the fixed-size layout fits its place, in each language.
    void captionsFit_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("de") << "de";
    }
    void captionsFit()
    {
        QFETCH(QString, language);
        openIn(language);
        // Shown once, so that every panel has laid out its caption bar.
        for (CaptionPanel *panel : w->findChildren<CaptionPanel *>())
            panel->show();
        QStringList cut;
        // Collects every widget whose text does not fit as `name "text"`, so that one run reports
        // all of them instead of stopping at the first.
        auto check = [&cut](const QWidget *widget, const QString &text, bool fits) {
            if (!fits)
                cut << QStringLiteral("%1 \"%2\"").arg(widget->objectName(), text);
        };
        for (QPushButton *button : w->findChildren<QPushButton *>())
            check(button, button->text(), advance(button, button->text()) + 4 <= button->width());
        for (QGroupBox *group : w->findChildren<QGroupBox *>())
            check(group, group->title(), advance(group, group->title()) + 16 <= group->width());
        for (QCheckBox *box : w->findChildren<QCheckBox *>()) {
            // Wraps within its width, right of the indicator.
            const QRect room(0, 0, box->width() - 22, 1000);
            const int height =
                box->fontMetrics().boundingRect(room, Qt::TextWordWrap, box->text()).height();
            check(box, box->text(), height <= box->height());
        }
        for (QLabel *label : w->findChildren<QLabel *>()) {
            // Empty labels and word-wrapping labels are skipped; a wrapping label can be wider
            // than itself on one line and still fit.
            if (label->text().isEmpty() || label->wordWrap())
                continue;
            check(label, label->text(), advance(label, label->text()) <= label->width());
        }
        // The import panel's label ends before the button beside it.
        check(child("Label33"), child<QLabel>("Label33")->text(),
              child("Label33")->geometry().right() < child("btnImportDataFromFile")->x());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
