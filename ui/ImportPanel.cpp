// The import panel of TfrmMain: the editor, loading a file into it, and the
// import with the questions that follow it.

#include "ui/Unit1.h"

#include "common/Error.h"
#include "engine/ImportText.h"
#include "ui/CaptionPanel.h"
#include "ui/Dialogs.h"
#include "ui/GridView.h"
#include "ui/ImportTextbox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// Imports of this many characters or more show the busy cursor.
constexpr qsizetype BusyCursorChars = 64 * 1024;

class BusyCursor
{
public:
    explicit BusyCursor(bool on) : m_on(on)
    {
        if (m_on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    bool m_on;
};

} // namespace

void TfrmMain::buildImportPanel()
{
    pnlImportData = new CaptionPanel(QStringLiteral("Import Data"), true, this);
    pnlImportData->setObjectName(QStringLiteral("pnlImportData"));
    pnlImportData->setGeometry(261, 35, 391, 437);
    pnlImportData->hide();
    connect(pnlImportData, &CaptionPanel::closeClicked, this, &TfrmMain::pnlImportDataButtonClick);

    Label33 = new QLabel(QStringLiteral("Paste the data in the textbox below or"), pnlImportData);
    Label33->setObjectName(QStringLiteral("Label33"));
    // Wide enough for its text in the window's font (178 as drawn).
    Label33->setGeometry(16, 36, qMax(178, Label33->fontMetrics().horizontalAdvance(Label33->text()) + 2), 13);

    btnImportDataFromFile = new QPushButton(QStringLiteral("Import data from file"), pnlImportData);
    btnImportDataFromFile->setObjectName(QStringLiteral("btnImportDataFromFile"));
    btnImportDataFromFile->setFlat(true);
    btnImportDataFromFile->setAutoDefault(false);
    btnImportDataFromFile->setGeometry(205, 32, 120, 21);

    Textbox = new ImportTextbox(pnlImportData);
    Textbox->setObjectName(QStringLiteral("Textbox"));
    Textbox->setGeometry(8, 64, 365, 329);
    connect(Textbox, &ImportTextbox::fileDropped, this, [this](const QString &path) { loadDroppedFile(path); });

    btnImportDataFromTextbox = new QPushButton(QStringLiteral("Import data from the textbox"), pnlImportData);
    btnImportDataFromTextbox->setObjectName(QStringLiteral("btnImportDataFromTextbox"));
    btnImportDataFromTextbox->setFlat(true);
    btnImportDataFromTextbox->setAutoDefault(false);
    btnImportDataFromTextbox->setGeometry(120, 396, 145, 25);

    connect(btnImportDataFromFile, &QPushButton::clicked, this, &TfrmMain::btnImportDataFromFileClick);
    connect(btnImportDataFromTextbox, &QPushButton::clicked, this, &TfrmMain::btnImportDataFromTextboxClick);
}

void TfrmMain::btnImportDataClick()
{
    markIfIdle(pnlImportData);
    pnlImportData->show();
    pnlImportData->raise();
    DisableCommandBar();
    Textbox->clear();
    Textbox->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::pnlImportDataButtonClick()
{
    closeOverlayPanel(pnlImportData, true);
}

void TfrmMain::btnImportDataFromFileClick()
{
    Textbox->clear();
    const QString file = Dialogs::openFileName(this, QStringLiteral("Open file with data"),
                                               QStringLiteral("Any file (*)"));
    if (!file.isEmpty()) {
        try {
            Textbox->setImportText(LoadImportFile(file));
        } catch (const QvError &e) {
            // Nothing is imported; the panel stays open with the editor empty.
            showError(e.message());
            return;
        }
    }
    btnImportDataFromTextboxClick();
}

void TfrmMain::btnImportDataFromTextboxClick()
{
    const QString text = Textbox->toPlainText();
    try {
        BusyCursor busy(text.size() >= BusyCursorChars);
        Engine->BuildGrid(text, Settings->splitRules());
    } catch (const QvError &e) {
        // The engine refused a line and changed nothing: the panel stays
        // open with the text as typed, the failing line selected.
        if (e.line() > 0)
            Textbox->selectLine(e.line());
        Textbox->setFocus(Qt::OtherFocusReason);
        showError(e.message());
        Textbox->setFocus(Qt::OtherFocusReason);
        return;
    }
    refreshGrid();

    // The command bar stays disabled and the marker keeps its value. The
    // editor's lines are in the grid now; the panel empties the editor at
    // its next opening anyway, so its document is released at once.
    pnlImportData->hide();
    Textbox->clear();

    if (!Dialogs::ask(this, QStringLiteral("Auto calculate the splits?"))) {
        EnableCommandBar();
        return;
    }
    if (Dialogs::ask(this, QStringLiteral("Use default split percentages?"))) {
        {
            BusyCursor busy(text.size() >= BusyCursorChars);
            splitAllAndSum();
        }
        EnableCommandBar();
    } else {
        AskPercentagesForGlobalSplit();
    }
}
