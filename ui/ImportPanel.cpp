/*
 * Lays out the import panel at fixed pixel positions and relays its two buttons' clicks and the
 * editor's file drops as the panel's own signals. The text, selection and focus calls pass
 * straight to the editor, so the window works with the import text only through this panel.
 */
#include "ui/ImportPanel.h"

#include "ui/FlatButton.h"
#include "ui/ImportTextbox.h"

#include <QLabel>
#include <QPushButton>

ImportPanel::ImportPanel(QWidget *parent)
    : CaptionPanel(tr("Import Data"), true, parent)
{
    setObjectName(QStringLiteral("pnlImportData"));
    setGeometry(261, 35, 391, 437);

    m_label = new QLabel(tr("Paste the data in the textbox below or"), this);
    m_label->setObjectName(QStringLiteral("Label33"));
    // Wide enough for its text in the window's font, 178 at least.
    m_label->setGeometry(16, 36, qMax(178, m_label->fontMetrics().horizontalAdvance(m_label->text()) + 2), 13);

    m_fromFile = flatButton(this, "btnImportDataFromFile", tr("Import data from file"), {205, 32, 120, 21});

    m_textbox = new ImportTextbox(this);
    m_textbox->setObjectName(QStringLiteral("Textbox"));
    m_textbox->setGeometry(8, 64, 365, 329);

    m_fromTextbox = flatButton(this, "btnImportDataFromTextbox", tr("Import data from the textbox"),
                                {120, 396, 145, 25});

    // Keyboard order runs from the file button to the editor, then to the lower import button.
    setTabOrder(m_fromFile, m_textbox);
    setTabOrder(m_textbox, m_fromTextbox);

    connect(m_fromFile, &QPushButton::clicked, this, &ImportPanel::importFromFileClicked);
    connect(m_fromTextbox, &QPushButton::clicked, this, &ImportPanel::importFromTextboxClicked);
    // These are signal-to-signal connections: the panel re-emits each one unchanged, and a dropped
    // file's path is passed through as it is.
    connect(m_textbox, &ImportTextbox::fileDropped, this, &ImportPanel::fileDropped);
}

QString ImportPanel::text() const
{
    return m_textbox->toPlainText();
}

void ImportPanel::setText(const QString &text)
{
    m_textbox->setImportText(text);
}

void ImportPanel::clearText()
{
    m_textbox->clear();
}

void ImportPanel::focusEditor()
{
    m_textbox->setFocus(Qt::OtherFocusReason);
}

void ImportPanel::selectLine(int line)
{
    if (line > 0)
        m_textbox->selectLine(line);
    focusEditor();
}
