/*
 * Decides and paints the fill, text colour and frame of one grid cell. DecideCellFill picks a
 * CellFill from the cell's place, the current cell and the split rules. CellFillColor turns that
 * choice into a colour from the application palette or from a settings colour text, which
 * SettingColor reads through StringToColor and ColorValueToQColor. CellTextColor picks the text
 * colour to match. PaintCell runs this chain over the fill and pen that the grid view left in the
 * painter, then draws the cell.
 */
#include "ui/GridPainting.h"

#include "common/Error.h"
#include "engine/SplitEngine.h"
#include "settings/ColorText.h"
#include "settings/Settings.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

// Takes the first position rule that matches: corner, column 0, header or agents row, totals row,
// then an empty split cell. Any other cell keeps Prepared.
CellFill DecideCellFill(const SplitEngine &engine, const SplitRules &rules, int col, int row)
{
    const SplitGrid &grid = engine.grid();

    CellFill fill = CellFill::Prepared;
    // The agents-row and totals-row tests only run for columns 1 and up, because column 0 has
    // already been matched above.
    if (col == 0 && row == 0)
        fill = CellFill::ButtonFace;
    else if (col == 0)
        fill = CellFill::AgentsColumn;
    else if (row == 0 || row == grid.agentsRow())
        fill = CellFill::AgentsRow;
    else if (row == grid.totalsRow())
        fill = CellFill::TotalsRow;
    else if (grid.cell(col, row).isEmpty() && engine.IsSplitCell(col, row, rules))
        fill = CellFill::HighlightedSplit;

    // The header cells of the current cell's column and row.
    if (col == grid.Col() && row == 0)
        fill = CellFill::Highlight;
    else if (row == grid.Row() && col == 0)
        fill = CellFill::Highlight;
    return fill;
}

// Example: a 64-pixel column and a 31-pixel text give x = 33 / 2 = 16. A 20-pixel column and a
// 25-pixel text give -5 / 2 = -2 (not -3), so the text starts slightly left of the cell.
QPoint CentredTextOffset(int colWidth, int rowHeight, int textWidth, int textHeight)
{
    // Integer division in C++ truncates toward zero, as the grid always did.
    return QPoint((colWidth - textWidth) / 2, (rowHeight - textHeight) / 2);
}

// Maps the low byte of a system colour value to a palette role. Indices with no case here, such as
// 25, fall back to Base.
static QPalette::ColorRole schemeRole(int index)
{
    switch (index) {
    case 0:  return QPalette::Button;          // clScrollBar
    case 1:  return QPalette::Window;          // clBackground (desktop)
    case 2:  return QPalette::Highlight;       // clActiveCaption
    case 3:  return QPalette::Mid;             // clInactiveCaption
    case 4:  return QPalette::Window;          // clMenu
    case 5:  return QPalette::Base;            // clWindow
    case 6:  return QPalette::Shadow;          // clWindowFrame
    case 7:  return QPalette::WindowText;      // clMenuText
    case 8:  return QPalette::Text;            // clWindowText
    case 9:  return QPalette::HighlightedText; // clCaptionText
    case 10: return QPalette::Button;          // clActiveBorder
    case 11: return QPalette::Button;          // clInactiveBorder
    case 12: return QPalette::Dark;            // clAppWorkSpace
    case 13: return QPalette::Highlight;       // clHighlight
    case 14: return QPalette::HighlightedText; // clHighlightText
    case 15: return QPalette::Button;          // clBtnFace
    case 16: return QPalette::Dark;            // clBtnShadow
    case 17: return QPalette::PlaceholderText; // clGrayText
    case 18: return QPalette::ButtonText;      // clBtnText
    case 19: return QPalette::WindowText;      // clInactiveCaptionText
    case 20: return QPalette::Light;           // clBtnHighlight
    case 21: return QPalette::Shadow;          // cl3DDkShadow
    case 22: return QPalette::Midlight;        // cl3DLight
    case 23: return QPalette::ToolTipText;     // clInfoText
    case 24: return QPalette::ToolTipBase;     // clInfoBk
    case 26: return QPalette::Link;            // clHotLight
    case 27: return QPalette::Highlight;       // clGradientActiveCaption
    case 28: return QPalette::Mid;             // clGradientInactiveCaption
    case 29: return QPalette::Highlight;       // clMenuHighlight
    case 30: return QPalette::Window;          // clMenuBar
    default: return QPalette::Base;
    }
}

QColor ColorValueToQColor(qint32 value)
{
    if (value == ColorValue::None)
        return QColor(Qt::transparent);
    const QPalette palette = QGuiApplication::palette();
    if (value == ColorValue::Default)
        return palette.color(QPalette::Active, QPalette::Base);
    // Only the low byte is used as the scheme index. Whatever else ColorValue::isSystem tests is
    // ignored here.
    if (ColorValue::isSystem(value))
        return palette.color(QPalette::Active, schemeRole(int(quint32(value) & 0xFFu)));
    // A plain value stores red in the low byte, green in the next and blue in the third. For
    // example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF. The top byte is dropped.
    const quint32 v = quint32(value);
    return QColor(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}

std::optional<QColor> SettingColor(const QString &text)
{
    try {
        // Any QvError that the parse throws becomes nullopt, so a bad colour text leaves the
        // prepared fill in place instead of aborting the paint.
        return ColorValueToQColor(StringToColor(text));
    } catch (const QvError &) {
        return std::nullopt;
    }
}

// The palette is read on every call, so a desktop palette change shows up at the next paint
// without any cache to clear.
std::optional<QColor> CellFillColor(CellFill fill, const TSettings &settings)
{
    const QPalette palette = QGuiApplication::palette();
    switch (fill) {
    case CellFill::ButtonFace:
        return palette.color(QPalette::Active, QPalette::Button);
    case CellFill::Highlight:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case CellFill::AgentsColumn:
        return SettingColor(settings.clrAgentsColumn);
    case CellFill::AgentsRow:
        return SettingColor(settings.clrAgentsRow);
    case CellFill::TotalsRow:
        return SettingColor(settings.clrTotalsRow);
    case CellFill::HighlightedSplit:
        return SettingColor(settings.clrHighlightedSplitRows);
    case CellFill::Prepared:
        break;
    }
    return std::nullopt;
}

QColor CellTextColor(CellFill fill, bool ruled, const QColor &preparedText, const QPalette &palette)
{
    switch (fill) {
    case CellFill::ButtonFace:
        return palette.color(QPalette::Active, QPalette::ButtonText);
    case CellFill::Highlight:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case CellFill::AgentsColumn:
    case CellFill::AgentsRow:
    case CellFill::TotalsRow:
    case CellFill::HighlightedSplit:
        // Black only when the colour text was read. If it named no colour, the cell keeps the
        // grid's fill and therefore also keeps the grid's text colour.
        if (ruled)
            return QColor(Qt::black);
        break;
    case CellFill::Prepared:
        break;
    }
    return preparedText;
}

// Relies on paintCell in the grid view having set the brush to the prepared fill and the pen to
// the prepared text colour before this is called.
void PaintCell(QPainter &painter, const SplitEngine &engine, const TSettings &settings, int col, int row,
               const QRect &rect)
{
    const QString &text = engine.grid().cell(col, row);

    const QFontMetrics metrics = painter.fontMetrics();
    // An empty text is given width 0 and is not drawn, so the fill and the frame are all that is
    // painted for it.
    const int textWidth = text.isEmpty() ? 0 : metrics.horizontalAdvance(text);
    const QPoint offset = CentredTextOffset(rect.width(), rect.height(), textWidth, metrics.height());

    // The prepared fill stays when no rule applies or a colour text names no
    // colour.
    QColor fill = painter.brush().color();
    // A nullopt from CellFillColor leaves the brush colour read above as the fill.
    const CellFill decided = DecideCellFill(engine, settings.splitRules(), col, row);
    const std::optional<QColor> ruled = CellFillColor(decided, settings);
    if (ruled)
        fill = *ruled;
    // ruled is true only when a colour was actually found. That covers the palette fills as well,
    // which CellTextColor does not test.
    const QColor textColor = CellTextColor(decided, ruled.has_value(), painter.pen().color(), QGuiApplication::palette());

    painter.fillRect(rect, fill);
    if (!text.isEmpty()) {
        painter.setPen(textColor);
        // Clipped to the cell, because TextDontClip and a negative offset from CentredTextOffset
        // would otherwise let a wide text spill into its neighbours.
        painter.setClipRect(rect);
        const QRect textRect(rect.left() + offset.x(), rect.top() + offset.y(), textWidth, metrics.height());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
    }
    // The frame is drawn in the fill colour itself and erases the outermost pixel ring of any text
    // that reaches the edge.
    painter.setPen(fill);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}
