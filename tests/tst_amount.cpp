/*
 * Table-driven QTest cases for reading, checking, rounding and formatting amounts. They fix when a
 * text is an amount, whether it lies in double range, how its long double value rounds, the exact
 * error messages, and how thousands separators are removed. They also cover which separators each
 * decimal mark brings, how halves round and the text FormatAmount writes. TryParseAmount answers
 * with an optional, ReadAmount with a status and value, and ParseAmount throws QvError.
 * NumberFormat keeps a process-wide override that systemMarkAndHints sets and clears again.
 */
#include "engine/Amount.h"
#include "common/Error.h"

#include <QTest>

#include <cfloat>
#include <cmath>

class TestAmount : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        // Accepted forms: an optional sign, digits with at most one decimal mark on either side of
        // them, an optional exponent, and spaces at the ends.
        QTest::newRow("plain") << "1250.00" << "." << true << 1250.0;
        QTest::newRow("leading point") << ".5" << "." << true << 0.5;
        QTest::newRow("trailing point") << "5." << "." << true << 5.0;
        QTest::newRow("minus") << "-3" << "." << true << -3.0;
        QTest::newRow("plus") << "+3" << "." << true << 3.0;
        QTest::newRow("exponent") << "1e3" << "." << true << 1000.0;
        QTest::newRow("exponent sign") << "2.5E-2" << "." << true << 0.025;
        QTest::newRow("blanks around") << "  42  " << "." << true << 42.0;
        QTest::newRow("comma decimal") << "12,5" << "," << true << 12.5;
        QTest::newRow("many digits") << "12345678901234567890123.5" << "." << true << 12345678901234567890123.5;
        // Grouping is refused here; RemoveThousandSeparators must run first for such text to read.
        QTest::newRow("thousands") << "1,250.00" << "." << false << 0.0;
        QTest::newRow("inner blank") << "12 500" << "." << false << 0.0;
        QTest::newRow("empty") << "" << "." << false << 0.0;
        QTest::newRow("point only") << "." << "." << false << 0.0;
        QTest::newRow("colon") << ": 100" << "." << false << 0.0;
        QTest::newRow("bare exponent") << "1e" << "." << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << "." << false << 0.0;
        // Only spaces are trimmed at the ends; a leading tab makes the text invalid.
        QTest::newRow("tab") << "\t5" << "." << false << 0.0;
        // The decimal mark is the only mark accepted, so a point under a comma mark is refused.
        QTest::newRow("point under comma locale") << "12.5" << "," << false << 0.0;
        QTest::newRow("beyond double") << "1e400" << "." << false << 0.0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, decimal);
        QFETCH(bool, valid);
        QFETCH(double, value);
        // An invalid text gives an empty optional, so the value is only compared on valid rows.
        const auto v = TryParseAmount(text, decimal);
        QCOMPARE(v.has_value(), valid);
        if (valid)
            QCOMPARE(double(*v), value);
    }

    // Whether a text is an amount, and whether it lies within the range of
    // a double; very long texts and huge exponents are read exactly.
    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("value");
        // Statuses are compared as ints because QFETCH columns hold plain values.
        const int ok = int(AmountStatus::Ok);
        const int invalid = int(AmountStatus::Invalid);
        const int range = int(AmountStatus::OutOfRange);
        // 100,005 zeros; after a leading "1" this gives a 100,006-digit mantissa worth 10^100005.
        const QString zeros5 = QString(100005, u'0');
        QTest::newRow("plain") << "12.5" << ok << 12.5;
        QTest::newRow("not a number") << "abc" << invalid << 0.0;
        QTest::newRow("1e400") << "1e400" << range << 0.0;
        QTest::newRow("-1e999") << "-1e999" << range << 0.0;
        // 1e-400 lies below the smallest subnormal double, so it counts as out of range rather
        // than reading as zero.
        QTest::newRow("1e-400, not zero yet no double") << "1e-400" << range << 0.0;
        QTest::newRow("largest double") << "1.7976931348623157e308" << ok << DBL_MAX;
        // The largest double written with 15 significant digits lies above DBL_MAX, yet it is
        // accepted and reads as DBL_MAX. One unit more in the fifteenth digit is out of range.
        QTest::newRow("largest double, 15 digits") << "1.79769313486232E308" << ok << DBL_MAX;
        QTest::newRow("above the 15-digit largest") << "1.79769313486233E308" << range << 0.0;
        QTest::newRow("smallest double") << "4.9406564584124654e-324" << ok << std::numeric_limits<double>::denorm_min();
        // A zero mantissa stays zero whatever the exponent, so an exponent too long for any
        // integer type is still Ok.
        QTest::newRow("zero, huge exponent") << "0e99999999999999999999" << ok << 0.0;
        QTest::newRow("huge exponent") << "1e99999999999999999999" << range << 0.0;
        QTest::newRow("huge negative exponent") << "1e-99999999999999999999" << range << 0.0;
        // Leading zeros in the exponent do not count toward its size, so this reads as 1e5.
        QTest::newRow("exponent with leading zeros") << "1e0000000000000000000005" << ok << 1e5;
        // Read as 100000 when the exponent was cut at six digits.
        QTest::newRow("100,006 digits, e-1000003") << "1" + zeros5 + "e-1000003" << range << 0.0;
        // 10^100005 times 10^-100003 is 10^2, that is 100, so the mantissa length and the exponent
        // must be combined exactly.
        QTest::newRow("100,006 digits, e-100003") << "1" + zeros5 + "e-100003" << ok << 100.0;
        // 10^-100001, written as 100,000 zeros after the point and then a 1, times 10^100001 is
        // exactly 1.
        QTest::newRow("100,001 fraction digits, e100001")
            << "0." + QString(100000, u'0') + "1e100001" << ok << 1.0;
        // 12345 followed by 99,995 zeros and then .5, times 10^-99995, is 12345 plus a vanishing
        // half, which reads as 12345.
        QTest::newRow("100,000 digits with a point, e-99995")
            << "12345" + QString(99995, u'0') + ".5e-99995" << ok << 12345.0;
    }
    void reading()
    {
        QFETCH(QString, text);
        QFETCH(int, status);
        QFETCH(double, value);
        // Every row is read with "." as the decimal mark.
        const AmountReading r = ReadAmount(text, u".");
        QCOMPARE(int(r.status), status);
        if (status == int(AmountStatus::Ok))
            QCOMPARE(double(r.value), value);
    }

    // Digits far beyond the first thousands still decide the rounding: the
    // exact half between 1 and the next extended value rounds to even (1),
    // any non-zero digit after it, however far, rounds up.
    void readingRoundsOnTheLastDigit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("roundsUp");
        // The text is 1 plus half of 0x1p-63, the step from 1.0L to the next long double.
        const QString half = QStringLiteral("1.0000000000000000000542101086242752217003726400434970855712890625");
        QTest::newRow("exact half") << half << false;
        // Trailing zeros, however many, leave the value an exact half, so it still rounds to even.
        QTest::newRow("half, zeros") << half + QString(20000, u'0') << false;
        QTest::newRow("half, then a 1 at digit 20,066") << half + QString(20000, u'0') + "1" << true;
        // The point is moved one place left and e1 moves it back, so the far digit must still
        // count once the exponent is applied.
        QTest::newRow("half, then a 1, exponent") << "." + half.mid(0, 1) + half.mid(2) + QString(9000, u'0') + "1e1" << true;
        // The digits stop at ...06249 followed by nines, which stays below the exact half whose
        // last digits are ...0625, so the value rounds down to 1.
        QTest::newRow("just below half") << QStringLiteral("1.00000000000000000005421010862427522170037264004349708557128906249")
                                             + QString(9000, u'9') << false;
    }
    void readingRoundsOnTheLastDigit()
    {
        QFETCH(QString, text);
        QFETCH(bool, roundsUp);
        const AmountReading r = ReadAmount(text, u".");
        QCOMPARE(int(r.status), int(AmountStatus::Ok));
        // Exact comparison of long doubles. On failure the message prints the distance from 1.
        const long double expected = roundsUp ? 1.0L + 0x1p-63L : 1.0L;
        QVERIFY2(r.value == expected, qPrintable(QString::number(double(r.value - 1.0L))));
    }

    // Messages quote at most 60 characters of the offending text.
    void errorMessages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a number") << "abc" << "'abc' is not a valid floating point value";
        QTest::newRow("out of range") << "1e400" << "'1e400' is out of range";
        // 59 sevens and an x make exactly 60 characters, which are quoted without an ellipsis.
        QTest::newRow("60 characters stay whole")
            << QString(59, u'7') + "x" << "'" + QString(59, u'7') + "x' is not a valid floating point value";
        // Longer text keeps its first 60 characters followed by U+2026; 10 million characters
        // exercise quoting from a very long input.
        QTest::newRow("10 MB amount") << QString(10'000'000, u'1') + "x"
                                      << "'" + QString(60, u'1') + QChar(0x2026) + "' is not a valid floating point value";
        QTest::newRow("10 MB amount out of range") << QString(10'000'000, u'9')
                                                   << "'" + QString(60, u'9') + QChar(0x2026) + "' is out of range";
        const QString pair = QString::fromUcs4(U"\U0001F600");
        // 59 letters followed by a surrogate pair would reach 61 UTF-16 units at the cut. The cut
        // moves before the pair, so 59 letters and the ellipsis remain.
        QTest::newRow("surrogate pair not cut") << QString(59, u'a') + pair + "bc"
                                                << "'" + QString(59, u'a') + QChar(0x2026) + "' is not a valid floating point value";
    }
    void errorMessages()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            // ParseAmount must throw; returning normally fails the row.
            ParseAmount(text, u".");
            QFAIL("no error");
        } catch (const QvError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    // Group separators are removed only where they group; anything else is
    // left for the reader to refuse.
    void thousands_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QString>("result");
        // A separator is removed only when the first group has 1 to 3 digits and every later group
        // before the decimal part has exactly 3.
        QTest::newRow("comma") << "1,234,567.5" << "," << "1234567.5";
        QTest::newRow("point") << "1.234,5" << "." << "1234,5";
        // Once read as 125: a point that does not group stays.
        QTest::newRow("point does not eat the decimal") << "12.5" << "." << "12.5";
        QTest::newRow("none") << "12.5" << "" << "12.5";
        QTest::newRow("1,250.00") << "1,250.00" << "," << "1250.00";
        QTest::newRow("1,5 (once 15)") << "1,5" << "," << "1,5";
        QTest::newRow("2,50 (once 250)") << "2,50" << "," << "2,50";
        QTest::newRow("1,250.00 under a point separator (once 1.25)") << "1,250.00" << "." << "1,250.00";
        // A separator at the start, at the end, doubled, or with groups of other lengths leaves
        // the whole text unchanged.
        QTest::newRow("first") << ",250" << "," << ",250";
        QTest::newRow("last") << "1,250," << "," << "1,250,";
        QTest::newRow("doubled") << "1,,250" << "," << "1,,250";
        QTest::newRow("four digits after") << "1,2345" << "," << "1,2345";
        QTest::newRow("four digits before") << "1234,567" << "," << "1234,567";
        QTest::newRow("uneven inner group") << "1,23,456" << "," << "1,23,456";
        // Only the integer part is grouped: the comma after the point stays for the reader to
        // refuse.
        QTest::newRow("after the decimal") << "1,234.567,8" << "," << "1234.567,8";
        // Leading blanks and a sign are kept, and an exponent after the grouped digits does not
        // stop the removal.
        QTest::newRow("sign and blanks") << "  -1,250" << "," << "  -1250";
        QTest::newRow("exponent") << "1,250e3" << "," << "1250e3";
        QTest::newRow("space") << "12 500" << " " << "12500";
        // Space-like separators stand for one another: a plain space also removes a no-break
        // space, and U+202F also removes U+2007.
        QTest::newRow("no-break space for a space") << "12\u00A0500" << " " << "12500";
        QTest::newRow("figure space for a narrow one") << "1\u2007234\u202F567,5" << "\u202F" << "1234567,5";
        QTest::newRow("space not grouping") << "12 50" << "\u00A0" << "12 50";
        // A comma separator does not remove a no-break space.
        QTest::newRow("no-break space under a comma") << "12\u00A0500" << "," << "12\u00A0500";
    }
    void thousands()
    {
        QFETCH(QString, amount);
        QFETCH(QString, sep);
        QFETCH(QString, result);
        QCOMPARE(RemoveThousandSeparators(amount, sep), result);
    }

    void decimalMark_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("thousands");
        QTest::addColumn<QString>("hint");
        // Each known mark brings the other of point and comma as the thousands separator, and a
        // hint naming both.
        QTest::newRow("point") << "." << "." << ","
                               << "amounts are read with '.' as decimal and ',' as thousands separator";
        QTest::newRow("comma") << "," << "," << "."
                               << "amounts are read with ',' as decimal and '.' as thousands separator";
    }
    void decimalMark()
    {
        QFETCH(QString, mark);
        QFETCH(QString, decimal);
        QFETCH(QString, thousands);
        QFETCH(QString, hint);
        QVERIFY(NumberFormat::isKnownMark(mark));
        const NumberFormat f = NumberFormat::forMark(mark);
        QCOMPARE(f.decimal, decimal);
        QCOMPARE(f.thousands, thousands);
        QCOMPARE(f.hint(), hint);
    }

    void systemMarkAndHints()
    {
        // The override stands in for the system's number format. An empty mark then takes its
        // decimal, and its hint calls U+202F "a space".
        NumberFormat::setOverride(NumberFormat{QStringLiteral(","), QStringLiteral("\u202F")});
        QCOMPARE(NumberFormat::forMark(u"").decimal, QStringLiteral(","));
        QCOMPARE(NumberFormat::forMark(u"").hint(),
                 QStringLiteral("amounts are read with ',' as decimal and a space as thousands separator"));
        // An empty thousands separator reads in the hint as "no thousands separator".
        NumberFormat::setOverride(NumberFormat{QStringLiteral("."), QString()});
        QCOMPARE(NumberFormat::forMark(u"").hint(),
                 QStringLiteral("amounts are read with '.' as decimal separator and no thousands separator"));
        // Clearing the override lets later slots see the system format again. Only "." and "," are
        // known marks, and blanks around a mark are not trimmed.
        NumberFormat::setOverride(std::nullopt);
        QVERIFY(!NumberFormat::isKnownMark(u";"));
        QVERIFY(!NumberFormat::isKnownMark(u" ."));
    }

    // The fast path must give the correctly rounded extended value.
    void parseMatchesStrtold_data()
    {
        QTest::addColumn<QString>("text");
        // The texts include values with no exact binary form, 19 digits, and small and large
        // powers of ten, all compared bit for bit with strtold.
        for (const char *t : {"0.1", "0.3", "1234567.89", "9999999999999999999", "0.000123456789", "3086.4175", "1e-27", "7e27"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void parseMatchesStrtold()
    {
        QFETCH(QString, text);
        const long double expected = std::strtold(text.toLatin1().constData(), nullptr);
        QCOMPARE(*TryParseAmount(text, u"."), expected);
    }

    void round_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        // These rows pin exact binary halves (0.125, 0.375, -0.125, 83.25) going toward zero.
        QTest::newRow("0.125") << 0.125 << 2 << 0.12;
        QTest::newRow("0.375") << 0.375 << 2 << 0.37;
        QTest::newRow("-0.125") << -0.125 << 2 << -0.12;
        // The product is not an exact half as a double, and it rounds up to 0.03.
        QTest::newRow("0.05*50/100") << 0.05 * 50 / 100 << 2 << 0.03;
        QTest::newRow("one decimal") << 83.25 << 1 << 83.2;
        QTest::newRow("whole") << 500.0 << 2 << 500.0;
    }
    void round()
    {
        QFETCH(double, x);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        QCOMPARE(RoundToDecimals(x, decimals), expected);
    }

    void format_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("text");
        QTest::newRow("500") << 500.0 << "." << "500";
        QTest::newRow("0.5") << 0.5 << "." << "0.5";
        QTest::newRow("0.5 comma") << 0.5 << "," << "0,5";
        // Fixed notation runs from 0.0001 up to 999999999999999; values outside that range use E
        // notation without a plus sign or leading exponent zeros.
        QTest::newRow("1E-5") << 0.00001 << "." << "1E-5";
        QTest::newRow("1.5E20") << 1.5e20 << "." << "1.5E20";
        QTest::newRow("zero") << 0.0 << "." << "0";
        QTest::newRow("negative") << -12.5 << "." << "-12.5";
        // 0.1+0.2 is not exactly 0.3 as a double, yet the text is "0.3", so output is cut to fewer
        // digits than a round trip would need.
        QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "." << "0.3";
        QTest::newRow("smallest fixed") << 0.0001 << "." << "0.0001";
        QTest::newRow("largest fixed") << 999999999999999.0 << "." << "999999999999999";
        QTest::newRow("1E15") << 1e15 << "." << "1E15";
        QTest::newRow("cents") << 3086.42 << "." << "3086.42";
        QTest::newRow("small negative exp") << -2.5e-7 << "." << "-2.5E-7";
    }
    void format()
    {
        QFETCH(double, v);
        QFETCH(QString, decimal);
        QFETCH(QString, text);
        QCOMPARE(FormatAmount(v, decimal), text);
    }

    // Whatever the program writes, it reads back.
    void formatReadsBack()
    {
        // Each value is written and read back under both decimal marks. Only acceptance is
        // checked, not the value.
        for (double v : {0.12, 1234567.89, -0.37, 1e-9, 3.3e17, 83.2}) {
            for (const char *dec : {".", ","}) {
                const QString d = QString::fromLatin1(dec);
                QVERIFY2(TryParseAmount(FormatAmount(v, d), d).has_value(), qPrintable(FormatAmount(v, d)));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestAmount)
#include "tst_amount.moc"
