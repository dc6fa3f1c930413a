/*
 * Gives the grid two widths for a cell text: the exact one, and a fast upper bound added up from
 * per-character advances and pair kerning. Both come from cached measurements of one font. setFont
 * fills the printable-ASCII advance table eagerly and resets the other caches, which are filled
 * lazily. These are the ASCII kerning table marked with NaN, the hashes for other characters and
 * pairs, and the one-time check of whether amount text adds up exactly. widthBound walks the text
 * through these caches and adds a safety margin unless the text is made only of amount characters
 * in a font that passed that check.
 */
#include "ui/GridTextMeasure.h"

#include <cmath>
#include <limits>

namespace {

constexpr double Unknown = std::numeric_limits<double>::quiet_NaN();
// The same character set that isAmountChar accepts; amountCharsAddUp tests its triples.
constexpr char16_t AmountChars[] = u"0123456789.,-+' ";

// Widths are whole 64ths of a pixel: sums of them are exact in a double.
bool sameWidth(double a, double b)
{
    return std::fabs(a - b) < 1.0 / 256;
}

} // namespace

// QFontMetrics has no default constructor, so both members are built from the font first, and
// setFont then builds all the derived state.
GridTextMeasure::GridTextMeasure(const QFont &font) : m_metrics(font), m_metricsF(font)
{
    setFont(font);
}

void GridTextMeasure::setFont(const QFont &font)
{
    m_metrics = QFontMetrics(font);
    m_metricsF = QFontMetricsF(font);
    // Ligatures and context rules move a text by less than a tenth of the
    // line height each; the margin is well above that.
    m_marginBase = m_metricsF.height() * 0.25;
    // For a 16-pixel line height the margin is 4 + 0.32 per character, so a 10-character text gets
    // 7.2 extra pixels.
    m_marginPerChar = m_metricsF.height() * 0.02;
    m_asciiAdvance.resize(size_t(AsciiCount));
    for (int i = 0; i < AsciiCount; ++i)
        m_asciiAdvance[size_t(i)] = measureF(QString(QChar(char16_t(FirstAscii + i))));
    m_asciiKerning.assign(size_t(AsciiCount) * size_t(AsciiCount), Unknown);
    m_otherAdvance.clear();
    m_otherKerning.clear();
    // The amount check depends on the font, so it is redone on the next widthBound after a font
    // change.
    m_amountsAddUp = -1;
}

int GridTextMeasure::textWidth(const QString &text) const
{
    return text.isEmpty() ? 0 : m_metrics.horizontalAdvance(text);
}

bool GridTextMeasure::advance(char16_t u, double *value) const
{
    // Printable ASCII (0x20 to 0x7E) is always added up from the eager table. Characters outside
    // it are classified once and cached.
    if (u >= FirstAscii && u < FirstAscii + AsciiCount) {
        *value = m_asciiAdvance[size_t(u - FirstAscii)];
        return true;
    }
    auto it = m_otherAdvance.constFind(u);
    if (it == m_otherAdvance.constEnd()) {
        const QChar ch(u);
        // Stays NaN for marks, controls, separators, surrogates, private-use and unassigned
        // characters, and for scripts other than Common, Latin, Greek and Cyrillic. These make
        // widthBound give up and return its maximum.
        double a = Unknown;
        switch (ch.category()) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            break;
        default:
            switch (ch.script()) {
            case QChar::Script_Common:
            case QChar::Script_Latin:
            case QChar::Script_Greek:
            case QChar::Script_Cyrillic:
                a = measureF(QString(ch));
                break;
            default:
                break;
            }
        }
        it = m_otherAdvance.insert(u, a);
    }
    *value = *it;
    return !std::isnan(*it);
}

double GridTextMeasure::pairKerning(char16_t a, char16_t b) const
{
    const auto measure = [this, a, b] {
        double wa = 0, wb = 0;
        advance(a, &wa);
        advance(b, &wb);
        // Kerning is the pair's measured width minus the two single advances. Callers only ask
        // about pairs whose characters advance() has accepted.
        return measureF(QString(QChar(a)) + QChar(b)) - wa - wb;
    };
    const auto ascii = [](char16_t u) { return u >= FirstAscii && u < FirstAscii + AsciiCount; };
    if (ascii(a) && ascii(b)) {
        double &k = m_asciiKerning[size_t(a - FirstAscii) * size_t(AsciiCount) + size_t(b - FirstAscii)];
        if (std::isnan(k))
            k = measure();
        return k;
    }
    // a fills the high 16 bits and b the low, so each ordered pair has its own key.
    const quint32 key = quint32(a) << 16 | b;
    auto it = m_otherKerning.constFind(key);
    if (it == m_otherKerning.constEnd())
        it = m_otherKerning.insert(key, measure());
    return *it;
}

bool GridTextMeasure::amountCharsAddUp() const
{
    // Checked once per font: each ordered triple of amount characters is measured whole and
    // compared with its advances plus both pair kernings. The first mismatch stores 0, and all
    // later calls return false at once.
    if (m_amountsAddUp < 0) {
        m_amountsAddUp = 1;
        const QStringView chars(AmountChars);
        for (const QChar a : chars) {
            for (const QChar b : chars) {
                for (const QChar c : chars) {
                    double wa = 0, wb = 0, wc = 0;
                    advance(a.unicode(), &wa);
                    advance(b.unicode(), &wb);
                    advance(c.unicode(), &wc);
                    const double sum = wa + wb + wc + pairKerning(a.unicode(), b.unicode())
                                       + pairKerning(b.unicode(), c.unicode());
                    const QChar text[] = {a, b, c};
                    if (!sameWidth(measureF(QString(text, 3)), sum)) {
                        m_amountsAddUp = 0;
                        return false;
                    }
                }
            }
        }
    }
    return m_amountsAddUp == 1;
}

int GridTextMeasure::widthBound(const QString &text) const
{
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = p + text.size();
    if (p == end)
        return 0;
    double sum = 0;
    bool amount = true;
    // Printable ASCII from the tables, the rest through advance().
    unsigned previous = unsigned(*p) - FirstAscii;
    if (previous < unsigned(AsciiCount)) {
        sum = m_asciiAdvance[previous];
        amount = isAmountChar(*p);
        for (++p; p < end; ++p) {
            const unsigned u = unsigned(*p) - FirstAscii;
            if (u >= unsigned(AsciiCount))
                break;
            double k = m_asciiKerning[previous * unsigned(AsciiCount) + u];
            // A kerning entry left as NaN is measured now and stored by pairKerning, so each ASCII
            // pair is measured at most once per font.
            if (std::isnan(k))
                k = pairKerning(char16_t(previous + FirstAscii), char16_t(u + FirstAscii));
            sum += m_asciiAdvance[u] + k;
            amount = amount && isAmountChar(*p);
            previous = u;
        }
    } else {
        double a = 0;
        if (!advance(*p, &a))
            return std::numeric_limits<int>::max();
        sum = a;
        amount = false;
        ++p;
    }
    for (; p < end; ++p) {
        double a = 0;
        if (!advance(*p, &a))
            return std::numeric_limits<int>::max();
        // p[-1] has already passed advance(), either as ASCII or in this loop, so the pair is
        // measured between accepted characters.
        sum += a + pairKerning(p[-1], *p);
        amount = false;
    }
    // Any character outside printable ASCII clears amount, so only all-ASCII amount text in a font
    // that passed the check skips the margin.
    if (!amount || !amountCharsAddUp())
        sum += m_marginBase + m_marginPerChar * double(text.size());
    // textWidth() rounds the same sum half up.
    return int(std::floor(sum + 0.5));
}
