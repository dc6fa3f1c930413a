#pragma once

// Shared helpers of the main window tests: a window on a temporary settings
// file, driven by object name, with the boxes answered in advance.

#include "TestFiles.h"

#include "ui/CaptionPanel.h"
#include "ui/Dialogs.h"
#include "ui/GridView.h"
#include "ui/ImportTextbox.h"
#include "ui/Unit1.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class MainWindowFixture
{
public:
    static const char *const *barButtons()
    {
        static const char *const names[] = {"btnImportData", "btnSaveGrid", "btnClearGrid", "btnStartManualSplit",
                                            "btnGlobalSplit", "btnSplitSettings", "btnAbout", "btnExit"};
        return names;
    }

    // A fresh window on a settings file holding `ini` (no file when empty).
    void open(const QByteArray &ini = QByteArray())
    {
        close();
        Dialogs::reset();
        dir = std::make_unique<QTemporaryDir>();
        if (!ini.isEmpty())
            QVERIFY(writeFile(iniPath(), ini));
        w = std::make_unique<TfrmMain>(iniPath());
        w->show();
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w.get());
    }

    void close()
    {
        w.reset();
        Dialogs::reset();
    }

    QString iniPath() const { return dir->filePath(QStringLiteral("quorvane.ini")); }

    template<class T = QWidget>
    T *child(const char *name) const
    {
        T *c = w->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no child %s", name);
        return c;
    }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }
    CaptionPanel *panel(const char *name) const { return child<CaptionPanel>(name); }
    QLineEdit *edit(const QString &name) const { return child<QLineEdit>(name.toLatin1().constData()); }
    GridView *grid() const { return child<GridView>("Grid"); }
    ImportTextbox *textbox() const { return child<ImportTextbox>("Textbox"); }

    void click(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }

    // Enabled flags of the eight command buttons, "1" or "0" each.
    QString bar() const
    {
        QString s;
        for (int i = 0; i < 8; ++i)
            s += button(barButtons()[i])->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    static QString idle() { return QStringLiteral("11100111"); }
    static QString ready() { return QStringLiteral("11111111"); }
    static QString busy() { return QStringLiteral("00000000"); }

    QString manualCaption() const { return button("btnStartManualSplit")->text(); }

    // The import road: open the panel, put the text in, import, answer.
    void import(const QString &text, const QList<bool> &answers)
    {
        click("btnImportData");
        textbox()->setPlainText(text);
        Dialogs::setNextAnswers(answers);
        click("btnImportDataFromTextbox");
    }

    // The workflow state behind the window.
    const SplitController &controller() const { return w->controller(); }
    const TSettings &settings() const { return controller().settings(); }
    bool pending(int n) const { return controller().pending(n); }

    // The percentage popup for n agents, its box for place p and its OK.
    CaptionPanel *popup(int n) const
    {
        static const char *const names[] = {"", "", "pnlTwoAgentsSplitSettings", "pnlThreeAgentsSplitSettings",
                                            "pnlFourAgentsSplitSettings", "pnlFiveAgentsSplitSettings"};
        return panel(names[n]);
    }
    QLineEdit *popupBox(int n, int p) const { return edit(QStringLiteral("txt%1Agents_Per%2").arg(n).arg(p)); }
    QPushButton *popupOK(int n) const
    {
        static const char *const names[] = {"", "", "btnTwoAgentsSplitSettingsOK", "btnThreeAgentsSplitSettingsOK",
                                            "btnFourAgentsSplitSettingsOK", "btnFiveAgentsSplitSettingsOK"};
        return button(names[n]);
    }

    const SplitGrid &model() const { return controller().grid(); }
    QString cell(int col, int row) const { return model().cell(col, row); }
    int totalsRow() const { return model().RowCount() - 1; }

    // Texts of the boxes of one kind shown since the last reset.
    QStringList shown(const QString &kind) const
    {
        QStringList texts;
        for (const Dialogs::Shown &s : Dialogs::log()) {
            if (s.kind == kind)
                texts << s.text;
        }
        return texts;
    }

    void typeInto(QLineEdit *box, const QString &text) const
    {
        box->clear();
        QTest::keyClicks(box, text);
    }
    void fillPopup(int n, const QStringList &values) const
    {
        for (int p = 1; p <= n; ++p)
            typeInto(popupBox(n, p), values.value(p - 1));
    }

    // Selects (col, row) by a mouse click on the cell.
    void clickCell(int col, int row) const
    {
        const QRect r = grid()->cellRect(col, row);
        QVERIFY2(!r.isNull(), "cell not visible");
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

    // The next widget that Tab moves to after w.
    static QWidget *nextTabStop(QWidget *from)
    {
        QWidget *next = from->nextInFocusChain();
        while (next != from && !((next->focusPolicy() & Qt::TabFocus) && next->isEnabled()))
            next = next->nextInFocusChain();
        return next;
    }

    QByteArray iniFile() const { return readFile(iniPath()); }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TfrmMain> w;
};
