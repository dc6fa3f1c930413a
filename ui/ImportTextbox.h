#pragma once

#include <QPlainTextEdit>

// The import editor: a plain multi-line text box in the fixed-width font.
// Every tab that is pasted, dropped, loaded or typed into it becomes two
// spaces, and line breaks of pasted text become plain line breaks. A local
// file dropped onto it is not inserted as text: fileDropped() hands its path
// to the window, which loads it.
class ImportTextbox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit ImportTextbox(QWidget *parent = nullptr);

    // Replaces the whole text (tabs and line breaks normalised).
    void setImportText(const QString &text);

    // Selects line `line` (1-based) and puts the cursor on it.
    void selectLine(int line);

    // Tabs to two spaces; CR LF and CR to LF.
    static QString normalise(QString text);
    // First local file named by dropped data, or empty.
    static QString droppedFile(const QMimeData *data);

Q_SIGNALS:
    void fileDropped(const QString &path);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
};
