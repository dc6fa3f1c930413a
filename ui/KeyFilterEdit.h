#pragma once

#include <QLineEdit>

// An edit box with a filter on the characters typed into it:
// - Percentage: only the digits "0" to "9" and backspace get through; every
//   other typed character (letters, signs, blanks, the control characters of
//   shortcuts such as Ctrl+V) is dropped.
// - Separator: while the box holds exactly one character, every typed
//   character is dropped, backspace included; otherwise all pass. Control
//   characters never get in, neither typed nor pasted nor dropped: a paste
//   that holds one is refused whole.
// Keys that type no character (Delete, the arrows, Tab) are not filtered;
// Enter goes on to the panel that holds the box.
class KeyFilterEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum class Filter { Percentage, Separator };

    KeyFilterEdit(Filter filter, QWidget *parent = nullptr);

    Filter filter() const { return m_filter; }

    // The rules, for a typed character `key` on a box holding `text`: true
    // when the character gets through.
    static bool percentagePasses(QChar key);
    static bool separatorPasses(const QString &text, QChar key);
    // A character that may never be part of a separator: C0 and C1 controls,
    // DEL, the line and paragraph separators.
    static bool isControl(QChar c);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Filter m_filter;
};
