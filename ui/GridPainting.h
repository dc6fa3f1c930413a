#pragma once

#include <QColor>
#include <QPalette>
#include <QPoint>
#include <QString>
#include <optional>

class SplitGrid;
class SplitEngine;
class TSettings;
struct SplitRules;

// How a grid cell is filled, decided by the first rule that applies.
enum class CellFill {
    ButtonFace,        // the corner cell
    AgentsColumn,      // column 0, rows 1 and later
    AgentsRow,         // header row and agents row, columns 1 and later
    TotalsRow,         // Grand Total row, columns 1 and later
    HighlightedSplit,  // a split cell whose text is empty
    Prepared,          // unchanged: what the grid prepared
    Highlight          // header cells of the current column and row
};

CellFill DecideCellFill(const SplitEngine &engine, const SplitRules &rules, int col, int row);

// Offset of a text's top-left corner inside its cell: (size - text) / 2,
// truncated toward zero.
QPoint CentredTextOffset(int colWidth, int rowHeight, int textWidth, int textHeight);

// Colour value (settings colour text rules) to a screen colour; scheme colours
// come from the application palette. Invalid texts give std::nullopt upstream.
QColor ColorValueToQColor(qint32 value);

// A colour text of the settings read by the colour-text rule; std::nullopt
// when the text names no colour.
std::optional<QColor> SettingColor(const QString &text);

// The fill colour of a decision with the settings' colours: button face and
// highlight from the application palette, the four configurable fills from
// their colour texts. std::nullopt for Prepared (keep the grid's fill) and
// for a colour text that names no colour.
std::optional<QColor> CellFillColor(CellFill fill, const TSettings &settings);

// The text colour of a cell: black on a fill the settings define (ruled:
// the cell's colour text was read), the palette's text colour on the fills
// that follow the desktop: the button face, the highlight, and the fill the
// grid prepared (whose text colour the grid set: preparedText).
QColor CellTextColor(CellFill fill, bool ruled, const QColor &preparedText, const QPalette &palette);

class QPainter;
class QRect;

// Paints cell (col, row) into rect after the grid view prepared it: the fill
// of the rules above, the text in black centred and clipped, a one-pixel
// frame in the fill colour along the inside edge. The text is black on the
// settings' fills and in the palette's text colour elsewhere.
void PaintCell(QPainter &painter, const SplitEngine &engine, const TSettings &settings, int col, int row,
               const QRect &rect);
