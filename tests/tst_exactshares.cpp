/*
 * Tests exact decimal shares against the default floating-point split: parsing and printing
 * decimals, dividing a whole number of units by integer weights, whole-line and single-row splits
 * in SplitEngine, the on/off settings key, and column totals, including the errors raised when a
 * value or a sum leaves the range of a double. Before each test function, init gives it a fresh
 * TSettings with defaults and a new SplitEngine, so percentages set by one test never reach
 * another. For the whole run the number format is pinned to '.' as the decimal mark and ',' as the
 * group mark, so expected cell texts do not depend on the machine's locale. The
 * anonymous-namespace helpers read a row's shares by agent name and print Units for readable
 * failures.
 */
#include "common/Error.h"
#include "engine/ExactShares.h"
#include "engine/Reconcile.h"
#include "engine/SplitEngine.h"
#include "TestSettings.h"
#include "settings/Settings.h"

#include "TestFiles.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using ExactShares::Decimal;
using ExactShares::Units;

namespace {

// Copies the rules the settings give and switches on only exactShares, so a test can run the same
// line both ways from one settings object.
SplitRules exactRules(const TSettings &s)
{
    SplitRules rules = s.splitRules();
    rules.exactShares = true;
    return rules;
}

// The share texts of data row `row`, in the order of the line's agents.
QStringList sharesOfRow(const SplitGrid &g, int row)
{
    QStringList out;
    // Column 0 holds the line's agents joined by '&'; row 0 names one agent column each from
    // column 2 on. Matching is case-insensitive, and the result follows the line's order, not the
    // column order. An agent with no matching header adds nothing, so the list comes out shorter
    // and the comparison fails visibly.
    const QStringList agents = g.cell(0, row).split(u'&');
    for (const QString &a : agents) {
        const QString name = a.trimmed();
        for (int c = 2; c < g.ColCount(); ++c)
            if (g.cell(c, 0).compare(name, Qt::CaseInsensitive) == 0)
                out << g.cell(c, row);
    }
    return out;
}

// Units as text, for readable failures.
QString unitsText(Units u)
{
    // With scale 0 the raw units print as an integer, e.g. 125000 prints as "125000" and not as
    // 1250.
    return ExactShares::FormatDecimal(Decimal{u, 0}, u".");
}

} // namespace

class TestExactShares : public QObject
{
    Q_OBJECT
private:
    // Replaced in init before every test function; tests change percentages on it freely.
    TSettings settings;
    // Recreated in init so each test starts from an empty grid.
    std::unique_ptr<SplitEngine> engine;

private Q_SLOTS:
    // Fixes the marks that engine output uses; cleanupTestCase removes the override after the last
    // test.
    void initTestCase() { NumberFormat::setOverride(NumberFormat{QStringLiteral("."), QStringLiteral(",")}); }
    void cleanupTestCase() { NumberFormat::setOverride(std::nullopt); }
    void init()
    {
        settings = TSettings();
        setDefaults(settings);
        engine = std::make_unique<SplitEngine>();
    }

    void parseDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("units");
        QTest::addColumn<int>("scale");
        // A parsed value is units × 10^-scale, and trailing zeros are kept: "1250.00" is 125000 at
        // scale 2.
        QTest::newRow("cents") << "1250.00" << "." << true << "125000" << 2;
        QTest::newRow("no integer digits") << ".5" << "." << true << "5" << 1;
        QTest::newRow("no fraction digits") << "5." << "." << true << "5" << 0;
        QTest::newRow("negative") << "-3" << "." << true << "-3" << 0;
        QTest::newRow("plus, spaces") << "  +3.25 " << "." << true << "325" << 2;
        // The exponent shifts the scale: "1.5e-3" has digits 15 at scale 1, the exponent adds 3,
        // giving 15 at scale 4, i.e. 0.0015.
        QTest::newRow("exponent") << "1e3" << "." << true << "1000" << 0;
        QTest::newRow("negative exponent") << "1.5e-3" << "." << true << "15" << 4;
        // "1.25E1": digits 125 at scale 2, minus 1 for the exponent, gives 125 at scale 1, i.e.
        // 12.5; a positive exponent first uses up fraction digits.
        QTest::newRow("exponent eats decimals") << "1.25E1" << "." << true << "125" << 1;
        QTest::newRow("leading zeros") << "000.010" << "." << true << "10" << 3;
        QTest::newRow("comma mark") << "12,5" << "," << true << "125" << 1;
        // Thirty-four digits is the largest accepted length; the thirty-five-digit row below is
        // rejected.
        QTest::newRow("34 digits") << "9999999999999999999999999999999999" << "." << true
                                   << "9999999999999999999999999999999999" << 0;
        // Only the decimal mark is allowed inside a number; a group mark makes the whole text
        // unreadable.
        QTest::newRow("thousands separator") << "1,250.00" << "." << false << "" << 0;
        QTest::newRow("inner space") << "12 500" << "." << false << "" << 0;
        QTest::newRow("empty") << "" << "." << false << "" << 0;
        QTest::newRow("bare exponent") << "1e" << "." << false << "" << 0;
        QTest::newRow("too many digits") << "99999999999999999999999999999999999" << "." << false << "" << 0;
        QTest::newRow("too large exponent") << "1e300" << "." << false << "" << 0;
        QTest::newRow("too small exponent") << "1e-40" << "." << false << "" << 0;
        // The decimal mark is taken from the argument, so '.' is rejected when ',' is the mark.
        QTest::newRow("point with comma mark") << "12.5" << "," << false << "" << 0;
    }
    void parseDecimal()
    {
        QFETCH(QString, text);
        QFETCH(QString, decimal);
        QFETCH(bool, ok);
        const auto value = ExactShares::ParseDecimal(text, decimal);
        // A rejected text must give no value, and then the row has nothing more to check.
        QCOMPARE(value.has_value(), ok);
        if (!ok)
            return;
        QFETCH(QString, units);
        QFETCH(int, scale);
        QCOMPARE(unitsText(value->units), units);
        QCOMPARE(value->scale, scale);
    }

    void formatDecimal_data()
    {
        QTest::addColumn<QString>("text");   // read back with ParseDecimal
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("expected");
        QTest::newRow("trailing zeros dropped") << "1250.00" << "." << "1250";
        QTest::newRow("cents") << "123.45" << "." << "123.45";
        QTest::newRow("below one") << "0.005" << "." << "0.005";
        QTest::newRow("negative below one") << "-0.05" << "." << "-0.05";
        QTest::newRow("zero") << "0.00" << "." << "0";
        // The sign is dropped when the value is zero, so "-0.00" prints as "0".
        QTest::newRow("negative zero") << "-0.00" << "." << "0";
        QTest::newRow("some zeros dropped") << "1.230" << "." << "1.23";
        QTest::newRow("comma mark") << "12,50" << "," << "12,5";
        // Large and small values are written out in full digits, never with an exponent, unlike
        // the default double formatting.
        QTest::newRow("no scientific for large") << "1e20" << "." << "100000000000000000000";
        QTest::newRow("no scientific for small") << "1e-5" << "." << "0.00001";
        QTest::newRow("more than 15 digits") << "1234567890123456.78" << "." << "1234567890123456.78";
    }
    void formatDecimal()
    {
        QFETCH(QString, text);
        QFETCH(QString, decimal);
        QFETCH(QString, expected);
        const auto value = ExactShares::ParseDecimal(text, decimal);
        QVERIFY(value);
        QCOMPARE(ExactShares::FormatDecimal(*value, decimal), expected);
    }

    void apportion_data()
    {
        QTest::addColumn<qlonglong>("total");
        QTest::addColumn<QList<int>>("weights");
        QTest::addColumn<QList<qlonglong>>("expected");
        // Each place is worth 10000 × 33 / 99 = 3333.33; the floors give 3333 × 3 = 9999, and the
        // one unit left goes to the first place because all remainders tie.
        QTest::newRow("33/33/33 of 100.00") << 10000LL << QList<int>{33, 33, 33} << QList<qlonglong>{3334, 3333, 3333};
        QTest::newRow("tie goes to the earlier place") << 1LL << QList<int>{50, 50} << QList<qlonglong>{1, 0};
        // A negative total is split like its absolute value and then negated, so the leftover unit
        // still goes to the earliest place.
        QTest::newRow("negative mirrors positive") << -1LL << QList<int>{50, 50} << QList<qlonglong>{-1, 0};
        // 101 × 60/100 = 60.6 and 101 × 40/100 = 40.4; the floors 60 and 40 leave one unit, which
        // goes to the larger remainder, 0.6.
        QTest::newRow("largest remainder wins") << 101LL << QList<int>{60, 40} << QList<qlonglong>{61, 40};
        QTest::newRow("later place with the larger remainder") << 101LL << QList<int>{40, 60} << QList<qlonglong>{40, 61};
        // Each place is worth 7 × 20/100 = 1.4; the floors give 5, and the two units left go to
        // the first two places.
        QTest::newRow("five places, two left over") << 7LL << QList<int>{20, 20, 20, 20, 20}
                                                    << QList<qlonglong>{2, 2, 1, 1, 1};
        QTest::newRow("zero weight gets nothing") << 999LL << QList<int>{100, 0} << QList<qlonglong>{999, 0};
        // With all weights zero every share is zero instead of a division by zero; here the shares
        // do not add up to the total.
        QTest::newRow("weights summing to 0") << 100LL << QList<int>{0, 0} << QList<qlonglong>{0, 0};
        // Weights need not sum to 100: each of 50/150 of 100 is 33.33, and the floors 33 × 3 leave
        // one unit for the first place.
        QTest::newRow("weights summing to 150") << 100LL << QList<int>{50, 50, 50} << QList<qlonglong>{34, 33, 33};
        QTest::newRow("zero amount") << 0LL << QList<int>{25, 25, 25, 25} << QList<qlonglong>{0, 0, 0, 0};
    }
    void apportion()
    {
        QFETCH(qlonglong, total);
        QFETCH(QList<int>, weights);
        QFETCH(QList<qlonglong>, expected);
        // The data columns hold Qt lists and qlonglong; the shares are converted both ways so
        // QCOMPARE can compare whole lists, and every expected value here fits in qlonglong.
        const std::vector<Units> shares = ExactShares::Apportion(total, std::vector<int>(weights.begin(), weights.end()));
        QList<qlonglong> got;
        for (Units u : shares)
            got << qlonglong(u);
        QCOMPARE(got, expected);
    }

    void apportionNearTheLimit()
    {
        // 10^34 units times a weight of 255 still fits.
        const Units total = ExactShares::maxUnits();
        // The total times the weight sum must not overflow inside Apportion; the checks only
        // require that the total is conserved and that the 255 share is more than 254 times the 1
        // share.
        const std::vector<Units> shares = ExactShares::Apportion(total, {255, 1});
        QCOMPARE(shares[0] + shares[1], total);
        QVERIFY(shares[0] > shares[1] * 254);
    }

    // The worked numbers of the default split stay as they are; with exact
    // shares the same lines add up.
    void splits_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("percentages");   // n=p1,p2,... or empty for defaults
        QTest::addColumn<QStringList>("defaultShares");
        QTest::addColumn<QStringList>("exactShares");
        // defaultShares come from the floating-point split with its own rounding; exactShares
        // split the amount in cents, or in the amount's own decimals, and always add up to it.
        QTest::newRow("1000 halves") << "A & B total 1000" << "" << QStringList{"500", "500"} << QStringList{"500", "500"};
        // 100 is 10000 cents; 10000 × 33/99 gives 3333.33 each, the leftover cent goes first, so
        // 33.34 + 33.33 + 33.33 = 100, where the default shows 33.3 three times.
        QTest::newRow("33/33/33 of 100") << "A & B & C total 100" << "" << QStringList{"33.3", "33.3", "33.3"}
                                         << QStringList{"33.34", "33.33", "33.33"};
        QTest::newRow("33/33/33 of 1000") << "A & B & C total 1000" << "" << QStringList{"333", "333", "333"}
                                          << QStringList{"333.34", "333.33", "333.33"};
        QTest::newRow("33/33/33 of 250") << "A & B & C total 250" << "" << QStringList{"83.2", "83.2", "83.2"}
                                         << QStringList{"83.34", "83.33", "83.33"};
        QTest::newRow("34/33/33 of 100") << "A & B & C total 100" << "3=34,33,33" << QStringList{"34", "33", "33"}
                                         << QStringList{"34", "33", "33"};
        // 25 cents halved gives 12.5 each; the earlier agent gets the leftover cent, 0.13 + 0.12.
        QTest::newRow("halves of 0.25") << "A & B total 0.25" << "" << QStringList{"0.12", "0.12"} << QStringList{"0.13", "0.12"};
        QTest::newRow("halves of 0.75") << "A & B total 0.75" << "" << QStringList{"0.37", "0.37"} << QStringList{"0.38", "0.37"};
        // 5 cents split as 3 + 2, where the default gives 0.03 to both and so 0.06 in total.
        QTest::newRow("halves of 0.05") << "A & B total 0.05" << "" << QStringList{"0.03", "0.03"} << QStringList{"0.03", "0.02"};
        // Negative amounts mirror positive ones: -0.13 to the first agent, -0.12 to the second.
        QTest::newRow("halves of -0.25") << "A & B total -0.25" << "" << QStringList{"-0.12", "-0.12"}
                                         << QStringList{"-0.13", "-0.12"};
        QTest::newRow("quarters of 12345.67") << "A & B & C & D total 12345.67" << ""
                                              << QStringList{"3086.42", "3086.42", "3086.42", "3086.42"}
                                              << QStringList{"3086.42", "3086.42", "3086.42", "3086.41"};
        // The amount has three decimals, so the split works in thousandths: 125 split as 63 + 62.
        QTest::newRow("three decimals kept") << "A & B total 0.125" << "" << QStringList{"0.06", "0.06"}
                                             << QStringList{"0.063", "0.062"};
        QTest::newRow("fifths of 1") << "A & B & C & D & E total 1" << "" << QStringList{"0.2", "0.2", "0.2", "0.2", "0.2"}
                                     << QStringList{"0.2", "0.2", "0.2", "0.2", "0.2"};
        // One cent by 60/40 gives 0.6 and 0.4; both floors are 0, and the cent goes to the larger
        // remainder.
        QTest::newRow("60/40 of 0.01") << "A & B total 0.01" << "2=60,40" << QStringList{"0.01", "0"}
                                       << QStringList{"0.01", "0"};
        QTest::newRow("one agent keeps the amount") << "A total 12.345" << "" << QStringList{"12.345"} << QStringList{"12.345"};
        // Lines of six agents get no shares in either mode; every cell stays empty.
        QTest::newRow("six agents get nothing") << "A & B & C & D & E & F total 60" << ""
                                                << QStringList{"", "", "", "", "", ""} << QStringList{"", "", "", "", "", ""};
        // 123456789012345679 cents halved is 61728394506172839.5; the first agent gets ...840,
        // printed "617283945061728.4" after dropping a trailing zero, and the second ...839.
        QTest::newRow("more than 15 digits") << "A & B total 1234567890123456.79" << ""
                                             << QStringList{"617283945061728", "617283945061728"}
                                             << QStringList{"617283945061728.4", "617283945061728.39"};
    }
    void splits()
    {
        QFETCH(QString, line);
        QFETCH(QString, percentages);
        QFETCH(QStringList, defaultShares);
        QFETCH(QStringList, exactShares);
        if (!percentages.isEmpty()) {
            // "3=34,33,33" gives n 3 and weights 34, 33, 33; setPercentage(n, p, v) sets weight p
            // of the n-agent set.
            const int n = percentages.section(u'=', 0, 0).toInt();
            const QStringList values = percentages.section(u'=', 1).split(u',');
            for (int p = 1; p <= n; ++p)
                settings.setPercentage(n, p, values[p - 1].toInt());
        }
        // The grid is rebuilt before each calculation, so the exact run does not see the shares
        // written by the default run.
        engine->BuildGrid(line, settings.splitRules());
        engine->CalculateAllSplits(settings.splitRules());
        QCOMPARE(sharesOfRow(engine->grid(), 1), defaultShares);

        engine->BuildGrid(line, settings.splitRules());
        // The grid is built with the default rules in both runs, so only the calculation rules
        // differ.
        engine->CalculateAllSplits(exactRules(settings));
        QCOMPARE(sharesOfRow(engine->grid(), 1), exactShares);

        // The row split gives the same exact shares.
        engine->BuildGrid(line, settings.splitRules());
        // Makes column 2, row 1 current, the first share cell of the only data row;
        // CalculateSplitRow splits the current row.
        engine->grid().setCurrent(2, 1);
        engine->CalculateSplitRow(exactRules(settings));
        QCOMPARE(sharesOfRow(engine->grid(), 1), exactShares);
    }

    // The settings key: off unless the file says so; written only when on
    // or already present, so a default file keeps its twenty keys.
    void settingsKey_data()
    {
        QTest::addColumn<QByteArray>("file");      // null: no file
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("set");             // value stored before saving
        QTest::addColumn<QByteArray>("line");      // the key's line after saving; empty: absent
        // A null file means no settings file is written, so loading falls back to defaults.
        QTest::newRow("no file") << QByteArray() << false << false << QByteArray();
        QTest::newRow("absent") << QByteArray("[Settings]\nTwoAgents_Per1=60\n") << false << false << QByteArray();
        QTest::newRow("1") << QByteArray("[Settings]\nExactShares=1\n") << true << true << QByteArray("ExactShares=1");
        QTest::newRow("0") << QByteArray("[Settings]\nExactShares=0\n") << false << false << QByteArray("ExactShares=0");
        // Any nonzero number reads as on, and saving writes it back as 1.
        QTest::newRow("2 counts as on") << QByteArray("[Settings]\nExactShares=2\n") << true << true << QByteArray("ExactShares=1");
        // Text that is not a number reads as off; because the key was present, saving writes 0.
        QTest::newRow("word is off") << QByteArray("[Settings]\nExactShares=yes\n") << false << false << QByteArray("ExactShares=0");
        // With no file and the flag switched on, saving adds the key.
        QTest::newRow("switched on") << QByteArray() << false << true << QByteArray("ExactShares=1");
        QTest::newRow("switched off") << QByteArray("[Settings]\nExactShares=1\n") << true << false << QByteArray("ExactShares=0");
    }
    void settingsKey()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, loaded);
        QFETCH(bool, set);
        QFETCH(QByteArray, line);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quorvane.ini"));
        // QByteArray() is null, which marks the "no file" rows; any other data is written as the
        // file before loading.
        if (!file.isNull()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        TSettings s(path);
        s.LoadSettings();
        QCOMPARE(s.ExactShares, loaded);
        s.ExactShares = set;
        s.SaveSettings();
        const QList<QByteArray> lines = readFile(path).split('\n');
        QList<QByteArray> keyLines;
        for (const QByteArray &l : lines)
            if (l.startsWith("ExactShares"))
                keyLines << l;
        // The saved file must have exactly the expected key line, or no key line at all.
        QCOMPARE(keyLines, line.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{line});
        if (line.isEmpty())
            QCOMPARE(lines.count(QByteArray()), 1);  // only the final line break
        // A second object reads the saved file, so the value must survive a full save and load.
        TSettings again(path);
        again.LoadSettings();
        QCOMPARE(again.ExactShares, set);
    }

    void hugeAmountFallsBackToCents()
    {
        // Beyond whole units: the weights still apply, rounded to cents.
        engine->BuildGrid(u"A & B total 1e40", settings.splitRules());
        engine->CalculateAllSplits(exactRules(settings));
        QCOMPARE(sharesOfRow(engine->grid(), 1), (QStringList{"5E39", "5E39"}));
    }

    // Every line of a random table adds up exactly, and no share is more
    // than one unit away from amount * weight / sum.
    void randomTableAddsUp()
    {
        // A fixed seed makes every run build the same table, so a failing line can be reproduced.
        QRandomGenerator rng(20261217);
        const QStringList names{"Ann", "Bob", "Cy", "Dee", "Eve", "Fay", "Gus"};
        // Random percentage sets the panel accepts, the default 33/33/33 among them.
        for (int n = 2; n <= 5; ++n) {
            // Three-agent weights sum to 99, like the default 33/33/33, and the others sum to 100.
            // Each weight is drawn from what is left, and the last takes the rest, so no weight is
            // negative.
            int left = n == 3 ? 99 : 100;
            for (int p = 1; p < n; ++p) {
                const int v = int(rng.bounded(left + 1));
                settings.setPercentage(n, p, v);
                left -= v;
            }
            settings.setPercentage(n, n, left);
        }
        QString text;
        const int lines = 3000;
        for (int i = 0; i < lines; ++i) {
            // Between 1 and 6 agents, so six-agent lines check that no share is written.
            const int n = 1 + int(rng.bounded(6));
            QStringList pick = names;
            for (int k = 0; k < pick.size(); ++k)
                pick.swapItemsAt(k, k + int(rng.bounded(int(pick.size()) - k)));
            const int decimals = int(rng.bounded(5));
            // A random integer in [-5e10, 5e10) whose last digits become decimals below.
            QString amount = QString::number(qint64(rng.bounded(Q_INT64_C(100000000000))) - 50000000000);
            if (decimals > 0) {
                // Adds zeros after any sign until there is a digit before the point: "-7" with two
                // decimals becomes "-007" and then "-0.07".
                while (amount.size() - (amount.startsWith(u'-') ? 1 : 0) <= decimals)
                    amount.insert(amount.startsWith(u'-') ? 1 : 0, u'0');
                amount.insert(amount.size() - decimals, u'.');
            }
            text += pick.mid(0, n).join(QStringLiteral(" & ")) + QStringLiteral(" total ") + amount + u'\n';
        }
        engine->BuildGrid(text, settings.splitRules());
        engine->CalculateAllSplits(exactRules(settings));
        const SplitGrid &g = engine->grid();
        for (int r = 1; r <= lines; ++r) {
            const QStringList shares = sharesOfRow(g, r);
            // The amount is read back from column 1 of the grid, as the engine sees it.
            const auto amount = ExactShares::ParseDecimal(g.cell(1, r), u".");
            QVERIFY(amount);
            const int n = int(shares.size());
            if (n > 5) {
                for (const QString &s : shares)
                    QVERIFY2(s.isEmpty(), qPrintable(g.cell(0, r)));
                continue;
            }
            // Shares have at least cents, or the amount's own decimals when it has more, the same
            // rule the three-decimal split row shows.
            const int scale = std::max(2, amount->scale);
            Units sum = 0;
            int weightSum = 0;
            // A one-agent line takes the whole amount and needs no weights.
            for (int p = 1; p <= n && n > 1; ++p)
                weightSum += settings.percentage(n, p);
            for (int p = 0; p < n; ++p) {
                auto share = ExactShares::ParseDecimal(shares[p], u".");
                QVERIFY2(share, qPrintable(shares[p]));
                QVERIFY(ExactShares::Rescale(*share, scale));
                sum += share->units;
                if (n > 1 && weightSum > 0) {
                    // |share * sum(w) - amount * w| < sum(w), in units of 10^-scale.
                    Decimal a = *amount;
                    QVERIFY(ExactShares::Rescale(a, scale));
                    // Both sides are scaled by the weight sum W, so a gap strictly between -W and
                    // W means the share is less than one unit from amount × w / W.
                    const Units gap = share->units * weightSum - a.units * settings.percentage(n, p + 1);
                    QVERIFY2(gap < weightSum && gap > -weightSum, qPrintable(g.cell(0, r) + u' ' + shares[p]));
                }
            }
            Decimal a = *amount;
            QVERIFY(ExactShares::Rescale(a, scale));
            // The shares must sum exactly to the amount, unit for unit.
            QVERIFY2(sum == a.units, qPrintable(QStringLiteral("row %1: %2 shares %3").arg(r).arg(g.cell(1, r), shares.join(u' '))));
        }
        // The report agrees: only the lines of six or more agents are left.
        const Reconcile::Report report = Reconcile::Build(g, engine->InputLines(), exactRules(settings), u".");
        QVERIFY(!report.lines.empty());
        QCOMPARE(report.count(Reconcile::Reason::MoreThanFive), int(report.lines.size()));
    }

    void totalsSummedExactly()
    {
        // 1,000,000 lines of 0.1: exactly 100000, where the default sum drifts.
        SplitGrid &g = engine->grid();
        const int lines = 1000000;
        // Row 0 is the header, rows 1 to lines hold data, and the last row, lines + 2, holds the
        // Grand Total.
        g.setRowCount(lines + 3);
        g.setColCount(3);
        const QString tenth = QStringLiteral("0.1");
        for (int r = 1; r <= lines; ++r) {
            g.setCell(1, r, tenth);
            g.setCell(2, r, tenth);
        }
        // Blanking one 0.1 cell shows that an empty cell counts as zero: column 2 totals 99999.9.
        g.setCell(2, 5, QString());
        engine->CalculateTotals(exactRules(settings));
        QCOMPARE(g.cell(1, lines + 2), QStringLiteral("100000"));
        QCOMPARE(g.cell(2, lines + 2), QStringLiteral("99999.9"));
        // Without rules the default double sum runs and drifts, as the expected text shows.
        engine->CalculateTotals();
        QCOMPARE(g.cell(1, lines + 2), QStringLiteral("100000.000001333"));
    }

    void totals_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mixed scales") << QStringList{"0.1", "0.25", "1.005", "3"} << "4.355";
        QTest::newRow("negative") << QStringList{"-0.1", "0.05"} << "-0.05";
        QTest::newRow("exponent") << QStringList{"1e3", "1.5e-3"} << "1000.0015";
        QTest::newRow("empty column") << QStringList{"", ""} << "0";
        // 1e40 cannot be held in exact units, so the column falls back to the double sum.
        QTest::newRow("beyond whole units: default sum") << QStringList{"1e40", "1"} << "1E40";
        // Each cell fits in exact units, but their sum needs 35 digits, so the double sum is used
        // and prints 2E34.
        QTest::newRow("sum leaves the exact range") << QStringList{"9999999999999999999999999999999999",
                                                                   "9999999999999999999999999999999999"}
                                                    << "2E34";
    }
    void totals()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, expected);
        SplitGrid &g = engine->grid();
        g.setRowCount(int(cells.size()) + 3);
        g.setColCount(2);
        for (int r = 0; r < cells.size(); ++r)
            g.setCell(1, r + 1, cells[r]);
        // Called directly with the decimal mark; the Grand Total goes to the last row.
        ExactShares::CalculateTotals(g, u".");
        QCOMPARE(g.cell(1, g.RowCount() - 1), expected);
    }

    // A cell that cannot be read, or a column sum beyond the range of a
    // double, stops the totals at its column: the columns before it get their
    // totals, it and the later ones keep their old ones; nothing shows INF.
    void totalsStop_data()
    {
        QTest::addColumn<QStringList>("rows");      // data rows, cells of columns 1..3 joined by '|'
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("totals");        // Grand Total row after, columns 1..3 ("old": unchanged)
        // With '.' as the mark, "1,5" cannot be read; column 1 keeps its new total, and columns 2
        // and 3 keep "old".
        QTest::newRow("bad cell") << QStringList{"1.5|1,5|7"} << "'1,5' is not a valid floating point value"
                                  << "1.5|old|old";
        QTest::newRow("cell beyond range") << QStringList{"1.5|7|1e999"} << "'1e999' is out of range" << "1.5|7|old";
        // Column B sums to 2e308, beyond a double, so it and column C stay "old" while column 1
        // gets 3.
        QTest::newRow("sum beyond range") << QStringList{"1|1e308|5", "2|1e308|5"}
                                          << "The Grand Total of column 'B' is out of range" << "3|old|old";
        // Column 1 sums to -3.4e308 and stops everything, so every total stays "old".
        QTest::newRow("negative sum beyond range") << QStringList{"-1.7e308|1|5", "-1.7e308|1|5"}
                                                   << "The Grand Total of column 'Total' is out of range" << "old|old|old";
        // The largest doubles of opposite sign cancel to 0 without leaving the range.
        QTest::newRow("largest doubles, sum in range") << QStringList{"1.79769313486232E308|1|0", "-1.79769313486232E308|1|0"}
                                                       << "" << "0|2|0";
        // Columns are summed left to right, and the first failure wins: B overflows before C's bad
        // cell is reached.
        QTest::newRow("sum beyond range before a bad cell") << QStringList{"1|1e308|x", "1|1e308|5"}
                                                            << "The Grand Total of column 'B' is out of range" << "2|old|old";
        QTest::newRow("bad cell before a sum beyond range") << QStringList{"x|1e308|5", "1|1e308|5"}
                                                            << "'x' is not a valid floating point value" << "old|old|old";
    }
    void totalsStop()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        QFETCH(QString, totals);
        SplitGrid &g = engine->grid();
        g.setRowCount(int(rows.size()) + 3);
        g.setColCount(4);
        const QStringList names{"Total", "B", "C"};
        // The last row is the Grand Total row; marking it "old" shows which columns were written.
        const int totalRow = g.RowCount() - 1;
        for (int c = 1; c <= 3; ++c) {
            g.setCell(c, 0, names[c - 1]);
            g.setCell(c, totalRow, QStringLiteral("old"));
        }
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows[r].split(u'|');
            for (int c = 1; c <= 3; ++c)
                g.setCell(c, r + 1, cells[c - 1]);
        }
        // Rows with a message expect the error; others expect none. The totals row is checked in
        // both cases.
        try {
            ExactShares::CalculateTotals(g, u".");
            QVERIFY2(message.isEmpty(), "no error raised");
        } catch (const QvError &e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE((QStringList{g.cell(1, totalRow), g.cell(2, totalRow), g.cell(3, totalRow)}).join(u'|'), totals);
    }

    // Amounts near the ends of the double range split by the weights, in
    // the global and the row split; a column sum beyond the range refuses
    // the totals naming the column. Nothing shows INF.
    void hugeAmounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("percentages");  // 2=p1,p2
        QTest::addColumn<QStringList>("shares");   // of the last row
        QTest::addColumn<QString>("message");      // of the totals; empty: summed
        QTest::addColumn<QString>("grandTotal");   // Grand Total row, from column 1
        QTest::newRow("largest double, halves") << "A & B total 1.79769313486232E308" << "2=50,50"
                                                << QStringList{"8.98846567431158E307", "8.98846567431158E307"} << ""
                                                << "1.79769313486232E308|8.98846567431158E307|8.98846567431158E307";
        QTest::newRow("largest negative, all to one") << "A & B total -1.79769313486232E308" << "2=100,0"
                                                      << QStringList{"-1.79769313486232E308", "0"} << ""
                                                      << "-1.79769313486232E308|-1.79769313486232E308|0";
        // Stored 255 % (a settings file value): a weight, so no share exceeds the amount.
        QTest::newRow("stored 255 and 0") << "A & B total 1e308" << "2=255,0" << QStringList{"1E308", "0"} << ""
                                          << "1E308|1E308|0";
        // 1e308 × 255/455 = 5.6043956043956E307 and × 200/455 = 4.3956043956044E307.
        QTest::newRow("stored 255 and 200") << "A & B total 1e308" << "2=255,200"
                                            << QStringList{"5.6043956043956E307", "4.3956043956044E307"} << ""
                                            << "1E308|5.6043956043956E307|4.3956043956044E307";
        // The second and third lines give A 1.5e308 each, so column A sums to 3e308 and is
        // refused, while column 1 sums to -1.7 + 1.5 + 1.5 = 1.3e308.
        QTest::newRow("one agent's shares beyond range") << "D total -1.7e308\nA & B total 1.5e308\nA & C total 1.5e308"
                                                         << "2=100,0" << QStringList{"1.5E308", "0"}
                                                         << "The Grand Total of column 'A' is out of range"
                                                         << "1.3E308|old|old|old|old";
        // With weights 0/100, A takes -1e308 on both B & A lines, -2e308 in total; column 1 sums
        // to -1e308.
        QTest::newRow("negative shares beyond range") << "B & A total -1e308\nC total 1e308\nB & A total -1e308"
                                                      << "2=0,100" << QStringList{"0", "-1E308"}
                                                      << "The Grand Total of column 'A' is out of range"
                                                      << "-1E308|old|old|old";
    }
    void hugeAmounts()
    {
        QFETCH(QString, text);
        QFETCH(QString, percentages);
        QFETCH(QStringList, shares);
        QFETCH(QString, message);
        QFETCH(QString, grandTotal);
        const QStringList values = percentages.section(u'=', 1).split(u',');
        settings.setPercentage(2, 1, values[0].toInt());
        settings.setPercentage(2, 2, values[1].toInt());
        const SplitRules rules = exactRules(settings);
        SplitGrid &g = engine->grid();
        // The number of lines equals the newlines plus one, which is also the last data row.
        const int last = int(text.count(u'\n')) + 1;
        // Runs the same checks after the whole split and after the row-by-row split.
        const auto check = [&] {
            QCOMPARE(sharesOfRow(g, last), shares);
            const int totalRow = g.RowCount() - 1;
            for (int c = 1; c < g.ColCount(); ++c)
                g.setCell(c, totalRow, QStringLiteral("old"));
            try {
                engine->CalculateTotals(rules);
                QVERIFY2(message.isEmpty(), "no error raised");
            } catch (const QvError &e) {
                QCOMPARE(e.message(), message);
            }
            QStringList row;
            for (int c = 1; c < g.ColCount(); ++c)
                row << g.cell(c, totalRow);
            QCOMPARE(row.join(u'|'), grandTotal);
            // No cell anywhere in the grid may show an infinity or NaN text.
            for (int r = 0; r < g.RowCount(); ++r)
                for (int c = 0; c < g.ColCount(); ++c)
                    QVERIFY2(!g.cell(c, r).contains(u"INF") && !g.cell(c, r).contains(u"NAN"), qPrintable(g.cell(c, r)));
        };

        engine->BuildGrid(text, rules);
        engine->CalculateAllSplits(rules);
        check();

        // The row split of each row gives the same.
        engine->BuildGrid(text, rules);
        for (int r = 1; r <= last; ++r) {
            g.setCurrent(2, r);
            engine->CalculateSplitRow(rules);
        }
        check();
    }

    // A row split whose amount cell cannot be read raises the conversion
    // error and changes no cell.
    void badAmountInRowSplit_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a number") << "ten" << "'ten' is not a valid floating point value";
        QTest::newRow("beyond range") << "1e999" << "'1e999' is out of range";
        // A value too small for a double is also reported as out of range.
        QTest::newRow("too small") << "-1e-999" << "'-1e-999' is out of range";
    }
    void badAmountInRowSplit()
    {
        QFETCH(QString, amount);
        QFETCH(QString, message);
        engine->BuildGrid(u"A & B total 10", settings.splitRules());
        // The amount is replaced after BuildGrid, so only the row split meets the bad text.
        engine->grid().setCell(1, 1, amount);
        engine->grid().setCurrent(2, 1);
        try {
            engine->CalculateSplitRow(exactRules(settings));
            QFAIL("no error raised");
        } catch (const QvError &e) {
            QCOMPARE(e.message(), message);
        }
        // Both share cells stay empty, showing the error came before any share was written.
        QVERIFY(engine->grid().cell(2, 1).isEmpty());
        QVERIFY(engine->grid().cell(3, 1).isEmpty());
    }
};

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is defined in this file.
QTEST_GUILESS_MAIN(TestExactShares)
#include "tst_exactshares.moc"
