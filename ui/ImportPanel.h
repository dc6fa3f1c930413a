#pragma once

#include "ui/CaptionPanel.h"

class ImportTextbox;
class QLabel;
class QPushButton;

// The import panel "pnlImportData": the editor "Textbox" with the label
// "Label33", "Import data from file" and "Import data from the textbox".
class ImportPanel : public CaptionPanel
{
    Q_OBJECT
public:
    explicit ImportPanel(QWidget *parent);

    QString text() const;
    // Replaces the editor's text (tabs and line breaks normalised).
    void setText(const QString &text);
    void clearText();
    void focusEditor();
    // Selects the 1-based line of the editor (none for 0) and gives the
    // editor the focus.
    void selectLine(int line);

Q_SIGNALS:
    void importFromFileClicked();
    void importFromTextboxClicked();
    // A local file was dropped on the editor.
    void fileDropped(const QString &path);

private:
    QLabel *m_label;
    QPushButton *m_fromFile;
    ImportTextbox *m_textbox;
    QPushButton *m_fromTextbox;
};
