#include "engine/Amount.h"
#include "common/Error.h"

#include <QTest>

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
        QTest::newRow("thousands") << "1,250.00" << "." << false << 0.0;
        QTest::newRow("inner blank") << "12 500" << "." << false << 0.0;
        QTest::newRow("empty") << "" << "." << false << 0.0;
        QTest::newRow("point only") << "." << "." << false << 0.0;
        QTest::newRow("colon") << ": 100" << "." << false << 0.0;
        QTest::newRow("bare exponent") << "1e" << "." << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << "." << false << 0.0;
        QTest::newRow("tab") << "\t5" << "." << false << 0.0;
        QTest::newRow("point under comma locale") << "12.5" << "," << false << 0.0;
        QTest::newRow("beyond double") << "1e400" << "." << false << 0.0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, decimal);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const auto v = TryParseAmount(text, decimal);
        QCOMPARE(v.has_value(), valid);
        if (valid)
            QCOMPARE(double(*v), value);
    }

    void parseErrorMessage()
    {
        try {
            ParseAmount(u"abc", u".");
            QFAIL("no error");
        } catch (const QvError &e) {
            QCOMPARE(e.message(), QStringLiteral("'abc' is not a valid floating point value"));
        }
    }

    // The fast path must give the correctly rounded extended value.
    void parseMatchesStrtold_data()
    {
        QTest::addColumn<QString>("text");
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
        QTest::newRow("0.125") << 0.125 << 2 << 0.12;
        QTest::newRow("0.375") << 0.375 << 2 << 0.37;
        QTest::newRow("-0.125") << -0.125 << 2 << -0.12;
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
        QTest::newRow("1E-5") << 0.00001 << "." << "1E-5";
        QTest::newRow("1.5E20") << 1.5e20 << "." << "1.5E20";
        QTest::newRow("zero") << 0.0 << "." << "0";
        QTest::newRow("negative") << -12.5 << "." << "-12.5";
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
