/*
 * A no-wrap plain text editor in the fixed-width system font that normalises each text reaching
 * it. Loaded text is normalised in setImportText, pasted or dropped text in insertFromMimeData,
 * and a typed Tab in keyPressEvent. Drops that name a local file raise fileDropped() instead of
 * inserting text.
 */
#include "ui/ImportTextbox.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QUrl>

ImportTextbox::ImportTextbox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(13);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    setAcceptDrops(true);
}

QString ImportTextbox::normalise(QString text)
{
    // CR LF is replaced first so that it becomes a single LF. With the lone-CR rule first, "a" CR
    // LF "b" would end up with two line breaks instead of one.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\t'), QLatin1String("  "));
    return text;
}

QString ImportTextbox::droppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    // URLs that are not local files are skipped; the first local one is used and the rest are
    // ignored.
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return QString();
}

void ImportTextbox::setImportText(const QString &text)
{
    setPlainText(normalise(text));
}

void ImportTextbox::selectLine(int line)
{
    // Blocks count from 0. A line past the end gives an invalid block, and nothing changes.
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    // The anchor stays at the start of the block while the cursor moves to its end, so the whole
    // line is selected.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

bool ImportTextbox::canInsertFromMimeData(const QMimeData *source) const
{
    // Data naming a local file is accepted even when it carries no text, so such a drag is not
    // refused.
    if (!droppedFile(source).isEmpty())
        return true;
    return QPlainTextEdit::canInsertFromMimeData(source);
}

void ImportTextbox::insertFromMimeData(const QMimeData *source)
{
    const QString file = droppedFile(source);
    if (!file.isEmpty()) {
        Q_EMIT fileDropped(file);
        return;
    }
    if (source && source->hasText())
        insertPlainText(normalise(source->text()));
}

void ImportTextbox::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+Tab and Alt+Tab go on to the base editor unchanged.
    if (event->key() == Qt::Key_Tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        insertPlainText(QStringLiteral("  "));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
