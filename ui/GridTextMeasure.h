#pragma once

#include "engine/SplitGrid.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>

#include <vector>

// Widths of cell texts in one font, for the grid's column fitting.
//
// textWidth() is the width the grid paints (QFontMetrics::horizontalAdvance).
// widthBound() adds up the advances of the characters and the kerning of
// each neighbouring pair, both measured in the font once and kept, so that
// fitting a column of a million cells measures only the few texts that may
// be its widest. Text made only of digits and amount marks (". , - + ' "
// and space) adds up exactly in fonts where every three of those characters
// do (checked once per font), so the bound is its width; any other text gets
// a margin for the ligatures and context rules of the font. Characters that
// need more shaping than pairs (combining marks, scripts other than Latin,
// Greek and Cyrillic, controls, surrogates) make the text measured exactly.
class GridTextMeasure : public TextMeasure
{
public:
    explicit GridTextMeasure(const QFont &font);
    void setFont(const QFont &font);

    int textWidth(const QString &text) const override;
    int widthBound(const QString &text) const override;

private:
    static constexpr char16_t FirstAscii = 0x20;
    static constexpr int AsciiCount = 0x7F - 0x20;

    // Advance of one character; false when the character is not added up.
    bool advance(char16_t u, double *value) const;
    double pairKerning(char16_t a, char16_t b) const;
    double measureF(const QString &text) const { return m_metricsF.horizontalAdvance(text); }
    bool amountCharsAddUp() const;
    static bool isAmountChar(char16_t u)
    {
        return (u >= u'0' && u <= u'9') || u == u'.' || u == u',' || u == u'-' || u == u'+' || u == u'\'' || u == u' ';
    }

    QFontMetrics m_metrics;
    QFontMetricsF m_metricsF;
    // Margin of a text that is not only amount characters, per character and
    // in all: a share of the line height.
    double m_marginBase = 0;
    double m_marginPerChar = 0;
    std::vector<double> m_asciiAdvance;
    // Measured on first use: NaN until then.
    mutable std::vector<double> m_asciiKerning;        // [a * AsciiCount + b]
    mutable QHash<char16_t, double> m_otherAdvance;    // NaN: not added up
    mutable QHash<quint32, double> m_otherKerning;
    mutable int m_amountsAddUp = -1;                   // -1 not yet checked
};
