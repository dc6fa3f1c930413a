// Column fitting with the grid's text measure: the widths must be exactly
// those of the plain rule, every text measured with QFontMetrics (widest + 10,
// column 0 at most its limit), whatever the font and the texts.

#include "engine/SplitEngine.h"
#include "ui/GridTextMeasure.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

namespace {

// Describes one test font. FontCase{} keeps the application's font at 11 pixels.
struct FontCase
{
    QString family;        // empty: the application's font
    int pixelSize = 11;
    qreal letterSpacing = 0;
    bool kerning = true;
    bool bold = false;
};

// Starts from the application font, so fields left at their defaults keep its settings. The family
// and the letter spacing change only when set.
QFont fontOf(const FontCase &fontCase)
{
    QFont font = QApplication::font();
    if (!fontCase.family.isEmpty())
        font.setFamilies({fontCase.family});
    font.setPixelSize(fontCase.pixelSize);
    if (fontCase.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, fontCase.letterSpacing);
    font.setKerning(fontCase.kerning);
    font.setBold(fontCase.bold);
    return font;
}

// Amounts as the grid shows them: digits of every width, thousands
// separators, decimals, signs.
QStringList randomAmounts(int count, quint32 seed)
{
    // A fixed seed gives the same texts on every run, so a failing row can be repeated.
    QRandomGenerator rng(seed);
    QStringList out;
    for (int i = 0; i < count; ++i) {
        // Gives 1 to 9 whole digits, and leading zeros may occur.
        const int digits = 1 + int(rng.bounded(9));
        QString whole;
        for (int d = 0; d < digits; ++d)
            whole += QChar(u'0' + (rng.bounded(3) == 0 ? 1 : int(rng.bounded(10))));  // many 1s: kerned pairs
        // Half the amounts get commas every three digits from the right. For "1234567" a comma
        // goes in at 4, then at 1, giving "1,234,567".
        if (rng.bounded(2))
            for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
                whole.insert(at, u',');
        // One amount in eight is negative, and three in four get two decimals, padded so 5 becomes
        // ".05".
        QString text = (rng.bounded(8) == 0 ? QStringLiteral("-") : QString()) + whole;
        if (rng.bounded(4))
            text += u'.' + QString::number(rng.bounded(100)).rightJustified(2, u'0');
        out << text;
    }
    return out;
}

// The 17 names mix scripts, combining marks, a soft hyphen, an emoji, ligature pairs and runs of
// wide and narrow letters.
QStringList names()
{
    return {QStringLiteral("Ann"), QStringLiteral("Jürgen Müller"), QStringLiteral("Ærøskøbing Ltd"),
            QStringLiteral("Ōtsuka Ŝtefan"), QStringLiteral("Αθηνά Παππά"), QStringLiteral("Дмитрий Орлов"),
            QStringLiteral("José Núñez"), QStringLiteral("Jose\u0301 Nun\u0303ez"),  // combining marks
            QStringLiteral("محمد علي"), QStringLiteral("王小明"), QStringLiteral("Emoji \U0001F600 Fan"),
            QStringLiteral("office\u00ADsupplies"), QStringLiteral("AVAVAV To Ty"), QStringLiteral("WWWWWW"),
            QStringLiteral("iiiiiiiiiiii"), QStringLiteral("ffi ffl fi fl"), QStringLiteral("Grand Total")};
}

QStringList agentLists()
{
    const QStringList n = names();
    QStringList out;
    // Joins each name with two others picked by index. With 17 names, i = 0 gives n[0] & n[3] &
    // n[1], that is "Ann & Ōtsuka Ŝtefan & Jürgen Müller".
    for (int i = 0; i < n.size(); ++i)
        out << n[i] + QStringLiteral(" & ") + n[(i * 5 + 3) % n.size()] + QStringLiteral(" & ") + n[(i * 7 + 1) % n.size()];
    return out;
}

// The plain rule, every text measured.
int plainFit(const QFont &font, const QStringList &texts, int limit)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString &t : texts)
        widest = std::max(widest, t.isEmpty() ? 0 : metrics.horizontalAdvance(t));
    // A limit of 0 means no cap. The cap applies even below the 10-pixel margin: a limit of 6
    // gives 6.
    return limit > 0 ? std::min(widest + 10, limit) : widest + 10;
}

} // namespace

// Lets FontCase be used as a QTest data column.
Q_DECLARE_METATYPE(FontCase)

class TestColumnFit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fitEqualsPlainRule_data();
    void fitEqualsPlainRule();
    void boundNeverBelowWidth_data();
    void boundNeverBelowWidth();
    void amountBoundIsTheWidth();
};

void TestColumnFit::fitEqualsPlainRule_data()
{
    QTest::addColumn<FontCase>("font");
    QTest::addColumn<QList<QStringList>>("columns");  // texts of each column, row by row
    QTest::addColumn<int>("limit");                   // of column 0; 0 none

    const QStringList kerned{"1111", "0000", "1,111.11", "0,000.00", "11.11", "7777", "1"};
    QStringList kernedReversed = kerned;
    // The reversed and length-sorted copies put the widest text at a different point in the
    // column, so the result must not depend on row order.
    std::reverse(kernedReversed.begin(), kernedReversed.end());
    const QStringList amounts = randomAmounts(3000, 1);
    QStringList amountsFirstNarrow = amounts;
    std::sort(amountsFirstNarrow.begin(), amountsFirstNarrow.end(),
              [](const QString &a, const QString &b) { return a.size() < b.size(); });
    const QStringList mixed{"1,250.00 EUR", "AV 1111", "1111 AV", "7.7.7", "'11'", "+1 111", "1 000 000,00"};
    const QStringList lists = agentLists();
    const QStringList n = names();

    const FontCase window{QStringLiteral("Liberation Sans"), 11};
    QTest::newRow("digits of different widths") << window << QList<QStringList>{kerned, kernedReversed, {}} << 0;
    QTest::newRow("random amounts") << window << QList<QStringList>{amounts, amountsFirstNarrow} << 0;
    QTest::newRow("amounts with letters") << window << QList<QStringList>{mixed, mixed + kerned} << 0;
    QTest::newRow("non-ASCII names") << window << QList<QStringList>{lists, n, n + amounts.mid(0, 50)} << 0;
    QTest::newRow("column 0 capped") << window << QList<QStringList>{lists, kerned} << 120;
    QTest::newRow("column 0 cap above its texts") << window << QList<QStringList>{n, kerned} << 2000;
    QTest::newRow("column 0 cap below the margin") << window << QList<QStringList>{n, kerned} << 6;
    // A column with no texts, or only empty ones, must come out at just the 10-pixel margin.
    QTest::newRow("empty columns") << window << QList<QStringList>{{}, {QString(), QString()}, kerned} << 0;
    QTest::newRow("wide font") << FontCase{QStringLiteral("DejaVu Sans"), 40, 0, true, true}
                               << QList<QStringList>{lists, amounts, n} << 0;
    QTest::newRow("letter spacing") << FontCase{QStringLiteral("Liberation Sans"), 13, 2.5}
                                    << QList<QStringList>{lists, amounts, n + kerned} << 0;
    QTest::newRow("no kerning") << FontCase{QStringLiteral("Liberation Sans"), 11, 0, false}
                                << QList<QStringList>{lists, amounts, kerned} << 0;
    QTest::newRow("serif with ligatures") << FontCase{QStringLiteral("DejaVu Serif"), 23}
                                          << QList<QStringList>{lists, amounts, n} << 300;
    QTest::newRow("geometric with ligatures") << FontCase{QStringLiteral("URW Gothic"), 23}
                                              << QList<QStringList>{lists, amounts, n} << 0;
    QTest::newRow("desktop font") << FontCase{} << QList<QStringList>{lists, amounts, n + kerned} << 250;
}

void TestColumnFit::fitEqualsPlainRule()
{
    QFETCH(FontCase, font);
    QFETCH(QList<QStringList>, columns);
    QFETCH(int, limit);
    const QFont f = fontOf(font);
    GridTextMeasure measure(f);
    SplitEngine engine;
    engine.setTextMeasure(&measure);
    engine.setFirstColumnLimit(limit);
    SplitGrid &grid = engine.grid();
    // Starts at 1 so the grid keeps at least one row even when every column is empty.
    int rows = 1;
    for (const QStringList &texts : columns)
        rows = std::max(rows, int(texts.size()));
    grid.setColCount(int(columns.size()));
    grid.setRowCount(rows);
    // Clears old cells so that rows a shorter column does not fill stay empty.
    grid.clearCells();
    for (int c = 0; c < columns.size(); ++c)
        for (int r = 0; r < columns[c].size(); ++r)
            grid.setCell(c, r, columns[c][r]);
    engine.AutoSizeColumns();
    for (int c = 0; c < columns.size(); ++c)
        QCOMPARE(grid.colWidth(c), plainFit(f, columns[c], c == 0 ? limit : 0));
}

void TestColumnFit::boundNeverBelowWidth_data()
{
    QTest::addColumn<FontCase>("font");
    QTest::newRow("window font") << FontCase{QStringLiteral("Liberation Sans"), 11};
    QTest::newRow("wide bold") << FontCase{QStringLiteral("DejaVu Sans"), 40, 0, true, true};
    QTest::newRow("serif") << FontCase{QStringLiteral("DejaVu Serif"), 23};
    QTest::newRow("geometric") << FontCase{QStringLiteral("URW Gothic"), 23};
    QTest::newRow("spaced") << FontCase{QStringLiteral("Liberation Sans"), 13, 2.5};
    QTest::newRow("desktop") << FontCase{};
}

// The pruning of the fit is sound only while no text is wider than its bound.
void TestColumnFit::boundNeverBelowWidth()
{
    QFETCH(FontCase, font);
    const QFont f = fontOf(font);
    const GridTextMeasure measure(f);
    const QFontMetrics metrics(f);
    QStringList texts = names() + agentLists() + randomAmounts(500, 2);
    QRandomGenerator rng(3);
    // Adds 2000 random texts of 1 to 30 UTF-16 units, each from 0x20 to 0x24F.
    for (int i = 0; i < 2000; ++i) {
        QString t;
        const int length = 1 + int(rng.bounded(30));
        for (int k = 0; k < length; ++k)
            t += QChar(char16_t(0x20 + rng.bounded(0x250 - 0x20)));
        texts << t;
    }
    for (const QString &t : texts) {
        const int width = metrics.horizontalAdvance(t);
        QVERIFY2(measure.widthBound(t) >= width, qPrintable(QStringLiteral("'%1': bound %2, width %3")
                                                                .arg(t).arg(measure.widthBound(t)).arg(width)));
        // Beyond the bound, textWidth must match QFontMetrics exactly for every text.
        QCOMPARE(measure.textWidth(t), width);
    }
    // An empty text has both a bound and a width of 0.
    QCOMPARE(measure.widthBound(QString()), 0);
    QCOMPARE(measure.textWidth(QString()), 0);
}

// In the window's face, text of digits and amount marks adds up exactly, so
// that a column of amounts is measured only where a text may be wider.
void TestColumnFit::amountBoundIsTheWidth()
{
    const QFont f = fontOf(FontCase{QStringLiteral("Liberation Sans"), 11});
    // If another font stands in for Liberation Sans, exact equality cannot be expected, so the
    // test is skipped.
    if (QFontInfo(f).family() != QLatin1String("Liberation Sans"))
        QSKIP("Liberation Sans is not installed");
    const GridTextMeasure measure(f);
    const QFontMetrics metrics(f);
    for (const QString &t : randomAmounts(2000, 4) + QStringList{"1111", "0000", "1 000 000,00", "'11'"})
        QCOMPARE(measure.widthBound(t), metrics.horizontalAdvance(t));
}

// A full QApplication is created here, since fontOf reads QApplication::font().
QTEST_MAIN(TestColumnFit)
#include "tst_columnfit.moc"
