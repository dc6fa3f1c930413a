#include "ui/KeyFilterEdit.h"

#include <QKeyEvent>
#include <QValidator>

namespace {

// The character a key press types, as an edit box sees it: false for keys
// that type none (Delete, navigation, Tab, modifiers alone).
bool typedCharacter(const QKeyEvent *event, QChar *ch)
{
    const int key = event->key();
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
    case Qt::Key_Return:  // left to the panel the box is on (OK of a popup)
    case Qt::Key_Enter:
        return false;
    case Qt::Key_Backspace:
        *ch = QChar(8);
        return true;
    default:
        break;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Shortcuts such as Ctrl+V type a control character.
        *ch = QChar(key - Qt::Key_A + 1);
        return true;
    }
    const QString text = event->text();
    if (text.isEmpty() || text.at(0) == QChar(0x7F))
        return false;
    *ch = text.at(0);
    return true;
}

// Refuses any text that holds a control character, however it arrives
// (typing, pasting, dropping).
class NoControlsValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        for (const QChar c : std::as_const(input)) {
            if (KeyFilterEdit::isControl(c))
                return Invalid;
        }
        return Acceptable;
    }
};

} // namespace

KeyFilterEdit::KeyFilterEdit(Filter filter, QWidget *parent)
    : QLineEdit(parent), m_filter(filter)
{
    if (m_filter == Filter::Separator)
        setValidator(new NoControlsValidator(this));
}

bool KeyFilterEdit::percentagePasses(QChar key)
{
    return (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QChar(8);
}

bool KeyFilterEdit::separatorPasses(const QString &text, QChar)
{
    // Whatever the character.
    return text.size() != 1;
}

bool KeyFilterEdit::isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
}

void KeyFilterEdit::keyPressEvent(QKeyEvent *event)
{
    QChar ch;
    if (typedCharacter(event, &ch)) {
        const bool passes = m_filter == Filter::Percentage ? percentagePasses(ch) : separatorPasses(text(), ch);
        if (!passes) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}
