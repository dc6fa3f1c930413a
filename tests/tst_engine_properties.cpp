// Randomized checks of the split engine against a small model kept here.
//
// Every seed builds import texts from a pool of agent names (case variants,
// accented and decomposed spellings, names with "total" inside a word, inner
// blanks), mixed line breaks, blank lines, thousands separators and, in some
// texts, bad lines. The model knows from the generator which spellings name
// one agent, which lines are bad and what every cell must hold; it computes
// amounts with the C library and shares and totals in long double on its
// own, never through the engine's helpers.

#include "engine/Amount.h"
#include "common/Error.h"
#include "engine/ImportText.h"
#include "engine/SplitEngine.h"
#include "settings/Settings.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <optional>

// Randomized and table-driven checks that the split engine's import, split, totals and number
// formatting agree with a model built here. A seeded Rng drives generators that build Scenario
// texts, and each Line records as it is made what the engine must read from it. importModel and
// placeColumns turn that record into a ModelGrid, and modelSplitRow and modelTotals replay the
// global split, the row splits and the column sums. After each engine step gridDifference compares
// the grids cell by cell, and a refused import is checked against a Snapshot taken before it. The
// NumberFormat override must be set before each BuildGrid, and the static assertion requires the
// 64-bit-mantissa long double that modelShare's arithmetic relies on.
static_assert(LDBL_MANT_DIG == 64, "the share rules assume the 80-bit extended format");

namespace {

// ---------------------------------------------------------------- number model

long double strtoldC(const QByteArray &text)
{
    // Parses in the C locale whatever the process locale is, so '.' is always the decimal point;
    // the locale object is made once and kept for the whole run.
    static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtold_l(text.constData(), nullptr, c);
}

// An amount text in the given decimal separator: optional sign, digits with at
// most one separator, optional exponent.
bool modelSyntax(const QString &text, const QString &decimal)
{
    // Compiled patterns are cached per decimal separator. With '.', "1.", ".5" and " -2e3 " match,
    // while "1.2.3", "e5", "1,5" and text with tabs around it do not.
    static QHash<QString, QRegularExpression> patterns;
    auto it = patterns.find(decimal);
    if (it == patterns.end()) {
        const QString d = QRegularExpression::escape(decimal);
        it = patterns.insert(decimal, QRegularExpression(
            QStringLiteral("^ *[+-]?([0-9]+(%1[0-9]*)?|%1[0-9]+)([eE][+-]?[0-9]+)? *\\z").arg(d)));
    }
    return it->match(text).hasMatch();
}

// The value of an amount text; nullopt for anything else or for a value
// beyond the range of a double.
std::optional<long double> modelParse(const QString &text, const QString &decimal)
{
    if (!modelSyntax(text, decimal))
        return std::nullopt;
    // Blanks are trimmed and the separator is mapped to '.' for strtold, so "2,50" read with ','
    // becomes "2.50".
    QString c = text.trimmed();
    c.replace(decimal, QStringLiteral("."));
    const long double v = strtoldC(c.toLatin1());
    // Up to the largest double as 15 digits write it, which reads as that double.
    if (!std::isfinite(v) || std::fabs(v) > 1.79769313486232e308L)
        return std::nullopt;
    // Not zero, but too small for a double.
    if (v != 0 && static_cast<double>(v) == 0.0)
        return std::nullopt;
    // Between DBL_MAX and the 15-digit bound a value reads as DBL_MAX itself, so
    // "1.79769313486232E308", which modelFormat writes for DBL_MAX, parses back to DBL_MAX.
    if (std::fabs(v) > static_cast<long double>(DBL_MAX))
        return std::copysign(static_cast<long double>(DBL_MAX), v);
    return v;
}

// 15 significant digits; fixed notation for exponents -4..14, else d.dddE-x.
QString modelFormat(double v, const QString &decimal)
{
    // Zero of either sign is written as a bare "0".
    if (v == 0)
        return QStringLiteral("0");
    char buf[64];
    // Rounding to 15 significant digits happens here, before the exponent is read, so a carry
    // moves the exponent: 999999999999999.9 prints as 1.00000000000000e+15 and ends up written
    // "1E15".
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    const char *e = std::strchr(buf, 'e');
    QString digits;
    for (const char *p = buf; p < e; ++p)
        if (*p != '.')
            digits.append(QLatin1Char(*p));
    const int exponent = std::atoi(e + 1);
    // Trailing zeros are dropped, keeping at least one digit: 1234.5 gives digits "12345" with
    // exponent 3.
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    QString out = v < 0 ? QStringLiteral("-") : QString();
    if (exponent >= -4 && exponent <= 14) {
        if (exponent >= 0) {
            // The integer part is padded with zeros when the digits run out: 1200 (digits "12",
            // exponent 3) gives "1200", and 1234.5 gives "1234", the decimal and "5".
            out += digits.left(exponent + 1).leftJustified(exponent + 1, u'0');
            if (digits.size() > exponent + 1)
                out += decimal + digits.mid(exponent + 1);
        } else {
            // For exponents -4..-1 the digits follow zeros after the decimal: 0.00012 (digits
            // "12", exponent -4) becomes "0.00012".
            out += QStringLiteral("0") + decimal + QString(-exponent - 1, u'0') + digits;
        }
    } else {
        // Scientific form has a capital E and an unpadded exponent: 1e15 becomes "1E15" and 1.5e-5
        // becomes "1.5E-5".
        out += digits.left(1);
        if (digits.size() > 1)
            out += decimal + digits.mid(1);
        out += QStringLiteral("E") + QString::number(exponent);
    }
    return out;
}

// A share as the rules give it: amount rounded to double, x = amount * pct / 100
// in extended precision, then rounded through the double step 0.01 (0.1 for the
// adjusted three-agent set) with ties to even.
double modelShare(long double value, int percentage, int n, bool adjusted)
{
    // The amount is first rounded to double, as the grid holds it. pct is the integer percentage,
    // or for the adjusted set the percentage plus 0.3 rounded to double, so 33 becomes 33.3.
    const double amount = static_cast<double>(value);
    double pct = percentage;
    int decimals = 2;
    // Only three-agent rows use the adjusted rule, and they then round to one decimal: an amount
    // of 100 at 33 gives x = 33.3 and a share of 33.3 instead of 33.
    if (n == 3 && adjusted) {
        pct = static_cast<double>(static_cast<long double>(percentage) + static_cast<long double>(0.3));
        decimals = 1;
    }
    const double x = static_cast<double>(static_cast<long double>(amount) * static_cast<long double>(pct) / 100.0L);
    const double f = decimals == 1 ? 0.1 : 0.01;
    // nearbyintl follows the current rounding mode, which initTestCase requires to be
    // round-to-nearest, so ties go to the even step count. The division is by the double nearest
    // 0.01 or 0.1, not by the exact decimal.
    const long double m = std::nearbyintl(static_cast<long double>(x) / static_cast<long double>(f));
    return static_cast<double>(m * static_cast<long double>(f));
}

// ------------------------------------------------------------------ text model

bool isCtl(QChar c) { return c.unicode() <= 32; }

// Any code unit up to U+0020 counts as blank here: space, tab, CR, LF and the other C0 controls.
// They are trimmed from both ends only; inner ones stay.
QString trimCtl(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isCtl(s[b]))
        ++b;
    while (e > b && isCtl(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// Trims, then shortens each inner run of plain spaces to one, so "  Mary   Ann " becomes "Mary
// Ann". Inner tabs are kept as typed.
QString collapse(const QString &s)
{
    const QString t = trimCtl(s);
    QString out;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i] != u' ' || i == 0 || t[i - 1] != u' ')
            out.append(t[i]);
    return out;
}

// Lowers only A-Z, so "1E5" becomes "1e5" while letters such as 'É' are left as they are.
QString lowerAZ(QString s)
{
    for (QChar &c : s)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return s;
}

// True only for non-empty text made of A-Z and a-z. "O'Neil", "Zed_1" and "Mary Ann" fail, so the
// order check skips them.
bool onlyAsciiLetters(const QString &s)
{
    for (QChar c : s)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    return !s.isEmpty();
}

// A decimal and a thousands separator, as handed to NumberFormat::setOverride and to the model's
// reader.
struct Format
{
    QString decimal;
    QString thousands;
};

// One agent of the pool: the spellings that name it. Plain ASCII names also get
// random letter-case variants.
struct PoolAgent
{
    QStringList spellings;
    // True lets randomCase flip letters. The non-ASCII agents are false and list their case and
    // decomposed variants explicitly instead, since randomCase only touches A-Z and a-z.
    bool randomCase;
};

// An agent's index in this list is its id throughout the model. Two spellings name one agent only
// when they are listed together, so "Maryann" and "Mary Ann" are different agents.
const QList<PoolAgent> &pool()
{
    static const QList<PoolAgent> agents{
        {{"Ann"}, true},
        {{"Bob"}, true},
        {{"Bobby"}, true},
        {{"Cy"}, true},
        {{"Jo"}, true},
        {{"Joanne"}, true},
        {{"Dora"}, true},
        {{"Mary Ann", "Mary  Ann", "Mary   Ann"}, true},
        {{"Maryann"}, true},
        {{"Van Dyke", "Van  Dyke"}, true},
        {{"Totalis"}, true},           // "total" followed by a letter
        {{"Subtotaler"}, true},        // "total" preceded by a letter
        {{"Agent7total"}, true},       // "total" preceded by a digit
        {{"O'Neil"}, true},
        {{"Anne-Marie"}, true},
        {{"Zed_1"}, true},
        {{"Émile", "émile", "ÉMILE", "E\u0301mile", "e\u0301MILE"}, false},
        {{"Zoë", "ZOË", "zoë"}, false},
        {{"Åsa", "åsa", "ÅSA"}, false},
        {{"Totalé", "TOTALÉ", "totalé"}, false},  // "total" followed by an accented letter
        {{"Łukasz", "łukasz", "ŁUKASZ"}, false},
        {{"Νίκος", "ΝΊΚΟΣ", "νίκος"}, false},
        {{"Ørjan", "ørjan", "ØRJAN"}, false},
    };
    return agents;
}

// Deterministic per seed, so a failing seed reproduces the same texts and percentages.
class Rng
{
public:
    explicit Rng(quint32 seed) : m_gen(seed) {}
    // Uniform in 0..n-1.
    int below(int n) { return int(m_gen.bounded(quint32(n))); }
    // True in about percent draws out of 100.
    bool chance(int percent) { return below(100) < percent; }
    template<class T> const T &pick(const QList<T> &list) { return list[below(int(list.size()))]; }
    quint64 bits() { return m_gen.generate64(); }

private:
    QRandomGenerator m_gen;
};

// One generated line and what the model expects of it. Lines with a structural fault keep only
// their text and the bad flag, and only amount errors carry a message.
struct Line
{
    QString text;         // as typed, without its line break
    bool blank = false;
    bool bad = false;
    QString message;      // exact error text when the model knows it
    // A good line:
    QList<int> ids;       // agent of each piece (pool index, or 1000+ for made-up names)
    QStringList names;    // each piece's text as the grid shows it
    QString list;         // column 0
    QString amount;       // column 1 and the Totals entry
    // The amount as the model parsed it, in extended precision; modelShare rounds it to double
    // first.
    long double value = 0;
};

// A whole import text with its per-line model. lines includes blank lines, so index i is text line
// i + 1.
struct Scenario
{
    Format format;
    QString separator;
    QList<Line> lines;
    QString text;
    int firstBad = 0;     // 1-based, 0 when the text is good
};

// Flips the case of each ASCII letter with a 30% chance, so "Bob" may become "bOb"; other
// characters pass through.
QString randomCase(Rng &rng, const QString &s)
{
    QString out = s;
    for (QChar &c : out) {
        if (!rng.chance(30))
            continue;
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
        else if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return out;
}

QString spellingOf(Rng &rng, int id)
{
    // Made-up agents are N followed by three digits, so id 1007 is "N007", which gives distinct
    // names for ids 1000 to 1255.
    if (id >= 1000)
        return QStringLiteral("N%1").arg(id - 1000, 3, 10, QLatin1Char('0'));
    const PoolAgent &a = pool()[id];
    const QString s = rng.pick(a.spellings);
    return a.randomCase ? randomCase(rng, s) : s;
}

// Runs of spaces and tabs. With allowEmpty, about 40% of calls return nothing, so pieces may
// touch.
QString ws(Rng &rng, bool allowEmpty)
{
    static const QList<QString> blanks{" ", " ", " ", "  ", "\t", " \t ", "   "};
    if (allowEmpty && rng.chance(40))
        return QString();
    return rng.pick(blanks);
}

// Inserts sep before each full group of three counted from the right: "1234567" with ',' becomes
// "1,234,567", and "123" stays "123".
QString groupDigits(const QString &digits, const QString &sep)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += sep;
        out += digits[i];
    }
    return out;
}

// An amount as a user types it, mostly good.
QString typedAmount(Rng &rng, const Format &f, bool wantBad)
{
    // Some of these texts are bad only in some formats, such as "1,5" or "12.5"; readAmount
    // decides per format whether the line is really bad.
    if (wantBad) {
        static const QList<QString> bad{
            "abc", "1..2", "--5", "1e", "e5", "5 5", "0x10", "$5", ".", "+", "1 e3", "1e400",
            "-1e999", "12a", "total 5", "1/2", "", "1.2.3", "1,2,3", "٣", "5%", "1e+", "\u00A05",
            "1,5", "2,50", "12.5", "1,250.00", "1.234,5", ",250", "1,250,", "1\u202F50", "1\u00A0250,5", "1'25",
            "1e-400", "1" + QString(400, u'0')};
        return rng.pick(bad);
    }
    // form picks the shape: below 8 an exponent, 8-11 a leading separator, 12-14 a bare zero,
    // 15-19 a trailing separator, and the rest digits with 0-3 decimals.
    const int form = rng.below(100);
    // A minus in about 8% of amounts, otherwise a plus in about 4%.
    QString sign = rng.chance(8) ? QStringLiteral("-") : rng.chance(4) ? QStringLiteral("+") : QString();
    if (form < 8) {   // exponent form
        // A mantissa of 1-9 with an optional fraction and an exponent of -8..16, e.g. "3,42E-5"
        // when ',' is the decimal.
        return sign + QString::number(1 + rng.below(9)) + (rng.chance(50) ? f.decimal + QString::number(rng.below(100)) : QString())
               + (rng.chance(50) ? "e" : "E") + QString::number(rng.below(25) - 8);
    }
    if (form < 12)
        return sign + f.decimal + QString::number(rng.below(1000));
    if (form < 15)
        return QStringLiteral("0");
    // A nonzero leading digit and 0-5 more, or 0-14 more in 20% of amounts, so at most 15 digits
    // before grouping.
    QString digits = QString::number(1 + rng.below(9));
    const int more = rng.below(rng.chance(20) ? 15 : 6);
    for (int k = 0; k < more; ++k)
        digits += QString::number(rng.below(10));
    // Grouped in 30% of amounts; modelRemoveGroups undoes exactly this grouping.
    if (rng.chance(30))
        digits = groupDigits(digits, f.thousands);
    QString out = sign + digits;
    if (form < 20)
        return out + f.decimal;     // "100." (a trailing point)
    const int decimals = rng.below(4);
    if (decimals > 0) {
        out += f.decimal;
        for (int k = 0; k < decimals; ++k)
            out += QString::number(rng.below(10));
    }
    return out;
}

// Thousands separators removed when the integer part is grouped by threes
// (d, dd or ddd, then groups of exactly three); otherwise the text unchanged.
QString modelRemoveGroups(const QString &amount, const Format &f)
{
    if (f.thousands.isEmpty())
        return amount;
    // Any of the four blank separators stands for the others, so with U+202F as thousands, "1 250"
    // written with a plain space also counts as grouped.
    const bool blank = f.thousands == u" " || f.thousands == u"\u00A0" || f.thousands == u"\u2007" || f.thousands == u"\u202F";
    const QString sep = blank ? QStringLiteral("[ \u00A0\u2007\u202F]") : QRegularExpression::escape(f.thousands);
    // Splits the text into leading blanks and sign, the run of digits and separators, and the rest
    // (decimal part, exponent or anything else).
    const QRegularExpression parts(QStringLiteral("^( *[+-]?)((?:[0-9]|%1)*)(.*)\\z").arg(sep),
                                   QRegularExpression::DotMatchesEverythingOption);
    // Only d, dd or ddd followed by whole groups of three counts as grouped: with ',' as
    // thousands, "1,250.00" becomes "1250.00", while "1,5" and "1,250," come back unchanged.
    const QRegularExpression grouped(QStringLiteral("^[0-9]{1,3}(?:%1[0-9]{3})+\\z").arg(sep));
    const QRegularExpressionMatch m = parts.match(amount);
    if (!m.hasMatch() || !grouped.match(m.captured(2)).hasMatch())
        return amount;
    QString digits = m.captured(2);
    digits.remove(QRegularExpression(sep));
    return m.captured(1) + digits + m.captured(3);
}

// The model's reading of the text after the keyword.
void readAmount(Line &line, const QString &afterKeyword, const Format &f, int number)
{
    // Models the engine's reading: trim and collapse blanks, lower the exponent letter, drop
    // well-formed groups, then parse.
    const QString typed = lowerAZ(collapse(afterKeyword));
    const QString amount = modelRemoveGroups(typed, f);
    line.amount = amount;
    const auto v = modelParse(amount, f.decimal);
    // Checked in this order: an empty amount is missing; a well-formed but unrepresentable one
    // such as "1e400" or "1e-400" is out of range; anything else is not valid. The messages quote
    // the typed text from before the groups were removed.
    if (amount.isEmpty()) {
        line.bad = true;
        line.message = QStringLiteral("Line %1: the amount after \"total\" is missing.").arg(number);
    } else if (!v && modelSyntax(amount, f.decimal)) {
        line.bad = true;
        line.message = QStringLiteral("Line %1: '%2' is out of range").arg(number).arg(typed);
    } else if (!v) {
        line.bad = true;
        line.message = QStringLiteral("Line %1: '%2' is not a valid floating point value").arg(number).arg(typed);
        // A separator hint is added when the text holds a separator-like character, or a plain
        // space while the thousands separator is none of '.', ',' and the apostrophe; U+202F is
        // named "a space" in the hint.
        static const QRegularExpression separatorLike(QStringLiteral("[.,'\u00A0\u2007\u202F]"));
        if (typed.contains(separatorLike) || (f.thousands != u"." && f.thousands != u"," && f.thousands != u"'"
                                              && typed.contains(u' ')))
            line.message += QStringLiteral(" (amounts are read with '%1' as decimal and %2 as thousands separator)")
                                .arg(f.decimal, f.thousands == u"\u202F" ? QStringLiteral("a space")
                                                                         : "'" + f.thousands + "'");
    } else {
        line.value = *v;
    }
}

Line makeLine(Rng &rng, const Scenario &s, int number, bool mayBeBad)
{
    Line line;
    // About 12% of lines are empty or blanks only. They are never bad, and importModel skips them.
    if (rng.chance(12)) {
        static const QList<QString> blanks{"", "", " ", "   ", "\t", " \t "};
        line.text = rng.pick(blanks);
        line.blank = true;
        return line;
    }
    // Agents of the line, distinct.
    const int k = rng.chance(1) ? 255 : 1 + rng.below(7);
    QList<int> ids;
    if (k == 255) {
        for (int i = 0; i < k; ++i)
            ids << 1000 + i;
    } else {
        while (ids.size() < k) {
            const int id = rng.below(int(pool().size()));
            if (!ids.contains(id))
                ids << id;
        }
    }
    enum Fault { None, NoKeyword, Doubled, LeadingSep, TrailingSep, Twice, BadAmount, NoAgent, TooMany };
    Fault fault = None;
    // A quarter of the lines in a text that may be bad get a fault, and BadAmount is four times as
    // likely as each other fault.
    if (mayBeBad && rng.chance(25)) {
        static const QList<Fault> faults{NoKeyword, Doubled, LeadingSep, TrailingSep, Twice, BadAmount,
                                         BadAmount, BadAmount, BadAmount, NoAgent, TooMany};
        fault = rng.pick(faults);
    }
    // Doubled needs a second agent to put the empty piece before, so a single-agent line gains the
    // next pool agent.
    if (fault == Doubled && ids.size() == 1)
        ids << (ids[0] + 1) % int(pool().size());
    // Twice repeats one of the line's agents at a random place, so one list names an agent twice.
    if (fault == Twice)
        ids.insert(rng.below(int(ids.size()) + 1), ids[rng.below(int(ids.size()))]);
    // TooMany writes 256 made-up agents, one more than the largest good line.
    if (fault == TooMany) {
        ids.clear();
        for (int i = 0; i < 256; ++i)
            ids << 1000 + i;
    }

    QStringList spellings;
    for (int id : ids)
        spellings << spellingOf(rng, id);
    QString list;
    for (qsizetype i = 0; i < spellings.size(); ++i) {
        if (i > 0) {
            // Blanks around each separator are optional, giving e.g. "Ann&Bob" or "Ann \t& Bob".
            list += ws(rng, true) + s.separator + ws(rng, true);
            // Doubled adds a second separator after the first, leaving an empty piece between the
            // first two agents.
            if (fault == Doubled && i == 1)
                list += s.separator + ws(rng, true);
        }
        list += spellings[i];
    }
    if (fault == LeadingSep)
        list = s.separator + ws(rng, true) + list;
    if (fault == TrailingSep)
        list = list + ws(rng, true) + s.separator;
    if (fault == NoAgent)
        list.clear();

    const QString typed = typedAmount(rng, s.format, fault == BadAmount);
    static const QList<QString> keywords{"total", "total", "TOTAL", "Total", "tOtAl"};
    QString keyword = rng.pick(keywords);
    if (fault == NoKeyword) {
        // Texts that must not count as the keyword: none at all, longer words, a word containing
        // it, and a split word.
        static const QList<QString> notKeywords{"", "totals", "subtotal", "Totale", "tot al"};
        keyword = rng.pick(notKeywords);
    }
    // Glue writes the amount straight after the keyword, as in "total5", only when the amount
    // starts with a non-letter, since a letter would extend the word.
    const bool glue = !typed.isEmpty() && !typed[0].isLetter() && fault != NoKeyword && rng.chance(15);
    const QString afterKeyword = (glue ? QString() : ws(rng, false)) + typed + ws(rng, true);
    // NoAgent lines may begin directly with the keyword; every other line has blanks between the
    // list and the keyword.
    line.text = ws(rng, true) + list + (fault == NoAgent && rng.chance(50) ? QString() : ws(rng, false)) + keyword + afterKeyword;

    // Structural faults end here with no message, so only the line prefix of their error is
    // checked. BadAmount lines go on to readAmount, which may find them good.
    if (fault != None && fault != BadAmount) {
        line.bad = true;
        return line;
    }
    line.ids = ids;
    for (const QString &sp : spellings)
        line.names << collapse(sp);
    // Column 0 holds the whole list with its blanks collapsed, not the names joined anew.
    line.list = collapse(list);
    readAmount(line, afterKeyword, s.format, number);
    return line;
}

const QList<Format> &formats()
{
    // Decimal and thousands pairs; the first pair is listed twice so it is drawn more often.
    static const QList<Format> f{
        {".", ","}, {".", ","}, {",", "."}, {",", "\u202F"}, {".", "'"},
    };
    return f;
}

Scenario makeScenario(Rng &rng, const Format &format, const QString &separator, bool mayBeBad)
{
    Scenario s;
    s.format = format;
    s.separator = separator;
    // 0 to 40 lines, so an empty text is possible.
    const int count = rng.below(41);
    static const QList<QString> breaks{"\n", "\n", "\r\n", "\r\n", "\r"};
    QString previousBreak;
    for (int i = 0; i < count; ++i) {
        Line line = makeLine(rng, s, i + 1, mayBeBad);
        // firstBad counts blank lines too, matching the line numbers in the engine's errors.
        if (line.bad && s.firstBad == 0)
            s.firstBad = i + 1;
        s.text += line.text;
        // The last line ends with a break only about half the time.
        if (i + 1 < count || rng.chance(50)) {
            QString br = rng.pick(breaks);
            // CR, an empty line and LF would read as one CR LF break.
            if (previousBreak == u"\r" && line.text.isEmpty() && br == u"\n")
                br = QStringLiteral("\r\n");
            s.text += br;
            previousBreak = br;
        }
        s.lines << line;
    }
    return s;
}

// ------------------------------------------------------------------ grid model

struct Percentages
{
    // p[n][place] is the percentage for the agent at 1-based place in an n-agent line, with n from
    // 2 to 5; other entries stay 0.
    int p[6][6] = {};
    // Zero for any n or place outside those ranges, e.g. for lines of six or more agents.
    int at(int n, int place) const { return n >= 2 && n <= 5 && place >= 1 && place <= n ? p[n][place] : 0; }
    // The adjusted three-agent rule holds whenever the three percentages sum to exactly 99, as the
    // even 33/33/33 does.
    bool adjusted() const { return p[3][1] + p[3][2] + p[3][3] == 99; }
};

Percentages makePercentages(Rng &rng)
{
    Percentages pc;
    // kind 0-3 keeps even splits of 100/n each (33/33/33 for three agents), 4-8 draws random sets
    // summing to 100, and 9 fills in any value from 0 to 255.
    const int kind = rng.below(10);
    for (int n = 2; n <= 5; ++n) {
        for (int place = 1; place <= n; ++place)
            pc.p[n][place] = 100 / n;
        // Each place draws from what is left and the last place gets the rest, e.g. 60, then 25,
        // then 15.
        if (kind >= 4) {   // a random set summing to 100
            int left = 100;
            for (int place = 1; place < n; ++place) {
                pc.p[n][place] = rng.below(left + 1);
                left -= pc.p[n][place];
            }
            pc.p[n][n] = left;
        }
        if (kind == 9)     // anything the settings file could hold
            for (int place = 1; place <= n; ++place)
                pc.p[n][place] = rng.below(256);
    }
    // Kinds 0-2 then force the three-agent set: 33/33/33 and 40/40/19 are adjusted, while 34/33/33
    // sums to 100 and is not.
    if (kind == 0)
        pc.p[3][1] = pc.p[3][2] = pc.p[3][3] = 33;
    if (kind == 1) {
        pc.p[3][1] = 34;
        pc.p[3][2] = pc.p[3][3] = 33;
    }
    if (kind == 2) {   // another set summing to 99
        pc.p[3][1] = 40;
        pc.p[3][2] = 40;
        pc.p[3][3] = 19;
    }
    return pc;
}

// Writes every n/place pair into the settings, which splitRules hands to the engine.
void applyPercentages(TSettings &settings, const Percentages &pc)
{
    for (int n = 2; n <= 5; ++n)
        for (int place = 1; place <= n; ++place)
            settings.setPercentage(n, place, pc.p[n][place]);
}

// A sparse grid in which missing cells read as empty, just as gridDifference compares them.
struct ModelGrid
{
    int cols = 0;
    int rows = 0;
    QHash<quint64, QString> cells;
    // Column in the high 32 bits, row in the low 32.
    static quint64 key(int c, int r) { return (quint64(quint32(c)) << 32) | quint32(r); }
    QString at(int c, int r) const { return cells.value(key(c, r)); }
    void set(int c, int r, const QString &t)
    {
        // Setting an empty text removes the cell, so an absent cell and an empty one stay the
        // same.
        if (t.isEmpty())
            cells.remove(key(c, r));
        else
            cells.insert(key(c, r), t);
    }
};

// What the engine must hold after importing a good scenario.
struct Expected
{
    ModelGrid grid;
    QStringList agents;       // header texts, column 2 on
    QList<int> agentIds;      // agent id of each header
    QStringList agentLists;
    QStringList totals;
    QList<const Line *> data; // the data lines in order
    QHash<int, int> columnOf; // agent id -> column
};

// Builds the grid as it stands before any split: row 0 holds the headers, rows 1..n the non-blank
// lines, row n+1 the agents row and row n+2 the grand totals.
Expected importModel(const Scenario &s)
{
    Expected e;
    QHash<int, QString> firstForm;
    QList<int> order;
    for (const Line &line : s.lines) {
        if (line.blank)
            continue;
        e.data << &line;
        // An agent's header is the collapsed spelling of its first appearance; later spellings
        // such as "ANN" or "Mary  Ann" fall into that column.
        for (qsizetype i = 0; i < line.ids.size(); ++i) {
            if (!firstForm.contains(line.ids[i])) {
                firstForm.insert(line.ids[i], line.names[i]);
                order << line.ids[i];
            }
        }
    }
    // The column order is the engine's (a locale collation); the model checks
    // it separately for plain ASCII names.
    e.agentIds = order;
    for (int id : order)
        e.agents << firstForm.value(id);
    const int n = int(e.data.size());
    e.grid.cols = int(order.size()) + 2;
    e.grid.rows = n + 3;
    e.grid.set(0, 0, QStringLiteral("Agent"));
    e.grid.set(1, 0, QStringLiteral("Total"));
    e.grid.set(0, n + 2, QStringLiteral("Grand Total"));
    e.grid.set(1, n + 1, QStringLiteral("Total"));
    // Column 0 gets each line's list and column 1 its amount as the model normalised it.
    for (int i = 0; i < n; ++i) {
        e.agentLists << e.data[i]->list;
        e.totals << e.data[i]->amount;
        e.grid.set(0, i + 1, e.data[i]->list);
        e.grid.set(1, i + 1, e.data[i]->amount);
    }
    return e;
}

// Lays the headers out in the engine's column order (checked by the caller)
// and places single-agent amounts.
void placeColumns(Expected &e, const QStringList &headers)
{
    // Maps each engine header back to an agent id through its first-met text; a header the model
    // does not know gets -1.
    QList<int> ids;
    for (const QString &h : headers) {
        const qsizetype k = e.agents.indexOf(h);
        ids << (k >= 0 ? e.agentIds[k] : -1);
    }
    e.agentIds = ids;
    e.agents = headers;
    e.columnOf.clear();
    for (qsizetype k = 0; k < ids.size(); ++k) {
        e.columnOf.insert(ids[k], int(k) + 2);
        e.grid.set(int(k) + 2, 0, headers[k]);
        // Each header is repeated in the agents row, row rows - 2.
        e.grid.set(int(k) + 2, e.grid.rows - 2, headers[k]);
    }
    // A single-agent line's amount is copied into that agent's column as typed; rows with more
    // agents are filled by modelSplitRow.
    for (qsizetype i = 0; i < e.data.size(); ++i)
        if (e.data[i]->ids.size() == 1)
            e.grid.set(e.columnOf.value(e.data[i]->ids[0]), int(i) + 1, e.data[i]->amount);
}

// Sums each column from 1 over the data rows 1..rows-3, leaving out the agents row, and writes the
// formatted sum into the last row. Each addition is done in long double, and the running sum is
// rounded to double after every row. Returns false with a reason when a cell does not parse.
bool modelTotals(ModelGrid &g, const QString &decimal, QString *why)
{
    for (int c = 1; c < g.cols; ++c) {
        double sum = 0;
        for (int r = 1; r <= g.rows - 3; ++r) {
            const QString t = g.at(c, r);
            if (t.isEmpty())
                continue;
            const auto v = modelParse(t, decimal);
            if (!v) {
                *why = QStringLiteral("the model cannot read cell (%1, %2) '%3'").arg(c).arg(r).arg(t);
                return false;
            }
            sum = static_cast<double>(static_cast<long double>(sum) + *v);
        }
        g.set(c, g.rows - 1, modelFormat(sum, decimal));
    }
    return true;
}

// Appends a 0 to data cells that end in '.', so "100." is expected as "100.0" after the global
// split.
void modelFixTrailingPoints(ModelGrid &g)
{
    for (int c = 1; c < g.cols; ++c) {
        for (int r = 1; r <= g.rows - 3; ++r) {
            const QString t = g.at(c, r);
            if (t.isEmpty())
                return;
            const qsizetype dot = t.indexOf(u'.');
            if (dot >= 0 && dot == t.size() - 1)
                g.set(c, r, t + u'0');
        }
    }
}

// Writes each agent's share for a line of 2-5 agents, where place is the agent's position in that
// line's list; other rows keep what they hold. With rowSplit the adjusted three-agent rule is
// never used.
void modelSplitRow(Expected &e, int i, const Percentages &pc, const QString &decimal, bool rowSplit)
{
    const Line &line = *e.data[i];
    const int n = int(line.ids.size());
    if (n < 2 || n > 5)
        return;
    for (int place = 1; place <= n; ++place) {
        const double share = modelShare(line.value, pc.at(n, place), n, pc.adjusted() && !rowSplit);
        e.grid.set(e.columnOf.value(line.ids[place - 1]), i + 1, modelFormat(share, decimal));
    }
}

// ------------------------------------------------------------ engine snapshots

struct Snapshot
{
    // One string per row with its cells joined by U+001F, so whole rows compare at once.
    QStringList cells;
    QList<int> widths;
    int col = 0, row = 0;
    QStringList agentLists, agents, totals;
    QString decimal, thousands;
    bool operator==(const Snapshot &o) const
    {
        return cells == o.cells && widths == o.widths && col == o.col && row == o.row && agentLists == o.agentLists
               && agents == o.agents && totals == o.totals && decimal == o.decimal && thousands == o.thousands;
    }
};

// Captures everything a refused import must leave unchanged: cells, column widths, the current
// cell, the engine's lists and its number format.
Snapshot snapshot(const SplitEngine &engine)
{
    Snapshot s;
    const SplitGrid &g = engine.grid();
    for (int r = 0; r < g.RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < g.ColCount(); ++c)
            row << g.cell(c, r);
        s.cells << row.join(QChar(0x1F));
    }
    for (int c = 0; c < g.ColCount(); ++c)
        s.widths << g.colWidth(c);
    s.col = g.Col();
    s.row = g.Row();
    s.agentLists = engine.AgentLists();
    s.agents = engine.Agents();
    s.totals = engine.Totals();
    s.decimal = engine.SystemFormat().decimal;
    s.thousands = engine.SystemFormat().thousands;
    return s;
}

// Shows CR, LF and tab as escapes, keeping a real newline after each \n so the text stays readable
// in a failure message.
QString visible(QString s)
{
    s.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n\n")).replace(u'\t', QStringLiteral("\\t"));
    return s;
}

// First difference between the engine's grid and the model's, or empty.
QString gridDifference(const SplitGrid &g, const ModelGrid &m)
{
    // A size mismatch is reported first; otherwise the first differing cell, row by row, is
    // reported with its header and list for context.
    if (g.ColCount() != m.cols || g.RowCount() != m.rows)
        return QStringLiteral("size %1x%2, expected %3x%4").arg(g.ColCount()).arg(g.RowCount()).arg(m.cols).arg(m.rows);
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.cols; ++c)
            if (g.cell(c, r) != m.at(c, r))
                return QStringLiteral("cell (%1, %2) is '%3', expected '%4' (header '%5', list '%6')")
                    .arg(c).arg(r).arg(g.cell(c, r), m.at(c, r), g.cell(c, 0), g.cell(0, r));
    return QString();
}

} // namespace

class TestEngineProperties : public QObject
{
    Q_OBJECT
private:
    // Shared by all tests; each test assigns a fresh TSettings before using it.
    TSettings settings;

    // Imports a good scenario and checks every property of the result; leaves
    // the model of the split and totalled grid in *out.
    void checkGoodImport(SplitEngine &engine, const Scenario &s, const Percentages &pc, Expected *out);

private Q_SLOTS:
    // Ties in modelShare go to even only under round-to-nearest, so any other rounding mode fails
    // here first.
    void initTestCase()
    {
        QCOMPARE(std::fegetround(), FE_TONEAREST);
    }
    // Clears the number format override that the tests set.
    void cleanupTestCase() { NumberFormat::setOverride(std::nullopt); }

    void randomImports_data();
    void randomImports();

    void formatMatchesModel_data();
    void formatMatchesModel();

    void bytesThroughThePipeline_data();
    void bytesThroughThePipeline();

    void largestAmountSplitsAndSums();

    void keywordBesideSupplementaryLetter_data();
    void keywordBesideSupplementaryLetter();
};

void TestEngineProperties::checkGoodImport(SplitEngine &engine, const Scenario &s, const Percentages &pc, Expected *out)
{
    const QString context = QStringLiteral("separator '%1', decimal '%2', text:\n%3")
                                .arg(s.separator, s.format.decimal, visible(s.text));
    // The override must be set before BuildGrid so the text is read with the scenario's
    // separators.
    NumberFormat::setOverride(NumberFormat{s.format.decimal, s.format.thousands});
    try {
        engine.BuildGrid(s.text, settings.splitRules());
    } catch (const QvError &e) {
        QFAIL(qPrintable(QStringLiteral("good text refused: %1\n%2").arg(e.message(), context)));
    }
    Expected e = importModel(s);
    const SplitGrid &g = engine.grid();
    const int lines = int(e.data.size());
    // One row per non-blank line plus the header, agents and grand total rows; one column per
    // distinct agent plus the list and amount columns.
    QVERIFY2(g.RowCount() == lines + 3, qPrintable(context));
    QVERIFY2(g.ColCount() == int(e.agents.size()) + 2, qPrintable(context));
    QCOMPARE(engine.AgentLists(), e.agentLists);
    QCOMPARE(engine.Totals(), e.totals);

    // Headers: each agent once, in its first-met form; agents row the same.
    QStringList headers;
    for (int c = 2; c < g.ColCount(); ++c) {
        headers << g.cell(c, 0);
        QCOMPARE(g.cell(c, g.RowCount() - 2), g.cell(c, 0));
    }
    QCOMPARE(engine.Agents(), headers);
    // The same names regardless of order, since the engine orders its columns by a locale
    // collation.
    QStringList sortedModel = e.agents, sortedEngine = headers;
    sortedModel.sort();
    sortedEngine.sort();
    QVERIFY2(sortedModel == sortedEngine, qPrintable(QStringLiteral("headers %1, expected %2\n%3")
                                                         .arg(headers.join(u'|'), e.agents.join(u'|'), context)));
    // Plain letter names sort alphabetically, ignoring case.
    for (qsizetype a = 0; a < headers.size(); ++a)
        for (qsizetype b = a + 1; b < headers.size(); ++b)
            if (onlyAsciiLetters(headers[a]) && onlyAsciiLetters(headers[b]))
                QVERIFY2(headers[a].toLower() < headers[b].toLower(),
                         qPrintable(QStringLiteral("'%1' before '%2'").arg(headers[a], headers[b])));
    // From here on the model follows the engine's column order.
    placeColumns(e, headers);
    QString why;
    // The import alone already writes totals, so the model sums before the first grid comparison.
    QVERIFY2(modelTotals(e.grid, s.format.decimal, &why), qPrintable(why));
    QString diff = gridDifference(g, e.grid);
    QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("after import: %1\n%2").arg(diff, context)));

    // Split cells and presence tests.
    for (int i = 0; i < lines; ++i)
        for (int c = 2; c < g.ColCount(); ++c)
            QVERIFY2(engine.IsSplitCell(c, i + 1, settings.splitRules()) == e.data[i]->ids.contains(e.agentIds[c - 2]),
                     qPrintable(QStringLiteral("IsSplitCell(%1, %2)\n%3").arg(c).arg(i + 1).arg(context)));
    // HasAgentRows(n) must be true exactly when some data line names n agents; lines of six or
    // more agents match no n here.
    for (int n = 2; n <= 5; ++n) {
        bool has = false;
        for (const Line *line : std::as_const(e.data))
            has = has || line->ids.size() == n;
        QCOMPARE(engine.HasAgentRows(n, settings.splitRules()), has);
    }

    // Global split, then totals.
    applyPercentages(settings, pc);
    engine.CalculateAllSplits(settings.splitRules());
    for (int i = 0; i < lines; ++i)
        modelSplitRow(e, i, pc, s.format.decimal, false);
    // Amounts typed with a trailing point are expected with a 0 appended once the split has run.
    modelFixTrailingPoints(e.grid);
    engine.CalculateTotals();
    QVERIFY2(modelTotals(e.grid, s.format.decimal, &why), qPrintable(why));
    diff = gridDifference(g, e.grid);
    QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("after the global split: %1\n%2").arg(diff, context)));

    // Every share and total the engine wrote reads back and writes alike.
    for (int r = 1; r < g.RowCount(); ++r) {
        if (r == g.RowCount() - 2 || (r <= lines && e.data[r - 1]->ids.size() < 2))
            continue;   // the agents row; a single agent's amount as typed
        for (int c = 1; c < g.ColCount(); ++c) {
            const QString t = g.cell(c, r);
            // Column 1 of a data row holds the typed amount, which need not be in the engine's own
            // form.
            if (t.isEmpty() || (c == 1 && r <= lines))
                continue;
            const auto v = TryParseAmount(t, s.format.decimal);
            QVERIFY2(v.has_value(), qPrintable(t));
            // A round trip: the text parses and formats back to itself.
            QCOMPARE(FormatAmount(static_cast<double>(*v), s.format.decimal), t);
        }
    }

    // Row splits: equal to the global split except for the adjusted
    // three-agent set, which the row split never applies.
    *out = e;
    SplitGrid &grid = engine.grid();
    for (int i = 0; i < lines; ++i) {
        // The current column cycles over 1..cols-1 while the row is the data line, and the model
        // expects the same split whichever column is current.
        grid.setCurrent(1 + i % (grid.ColCount() - 1), i + 1);
        engine.CalculateSplitRow(settings.splitRules());
        modelSplitRow(e, i, pc, s.format.decimal, true);
    }
    // A row split on the agents row and on the grand total row must change nothing, so the model
    // is left as it is.
    for (const int r : {grid.RowCount() - 2, grid.RowCount() - 1}) {
        grid.setCurrent(1, r);
        engine.CalculateSplitRow(settings.splitRules());
    }
    diff = gridDifference(g, e.grid);
    QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("after row splits: %1\n%2").arg(diff, context)));
    // Without the adjusted set, the row splits must reproduce the global split exactly.
    if (!pc.adjusted())
        QVERIFY(gridDifference(g, out->grid).isEmpty());
    // Totals are taken again, since the row splits may have changed three-agent shares.
    engine.CalculateTotals();
    QVERIFY2(modelTotals(e.grid, s.format.decimal, &why), qPrintable(why));
    QVERIFY(gridDifference(g, e.grid).isEmpty());
    *out = e;
}

// 80 seeds, each a reproducible test row.
void TestEngineProperties::randomImports_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 80; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

void TestEngineProperties::randomImports()
{
    QFETCH(quint32, seed);
    Rng rng(seed);
    // Fresh settings for each seed; the separator list favours '&' and also tries a two-character
    // separator.
    settings = TSettings();
    static const QList<QString> separators{"&", "&", "&", "&&", "/", ";"};
    settings.AgentsSeparator = rng.pick(separators);
    const Percentages pc = makePercentages(rng);
    applyPercentages(settings, pc);
    SplitEngine engine;

    // A first, good import; then a second text, bad in about half the seeds.
    const Scenario first = makeScenario(rng, rng.pick(formats()), settings.AgentsSeparator, false);
    // The first text is made with mayBeBad false, so it has no bad line.
    QCOMPARE(first.firstBad, 0);
    Expected before;
    checkGoodImport(engine, first, pc, &before);
    // Failures inside the helper return only from the helper, so this test must stop here on its
    // own.
    if (QTest::currentTestFailed())
        return;

    const bool wantBad = rng.chance(50);
    const Scenario second = makeScenario(rng, rng.pick(formats()), settings.AgentsSeparator, wantBad);
    // A second text that came out good is checked fully on the same engine, which covers importing
    // again.
    if (second.firstBad == 0) {
        Expected after;
        checkGoodImport(engine, second, pc, &after);
        return;
    }

    // The state to compare against after the refusal.
    const Snapshot old = snapshot(engine);
    NumberFormat::setOverride(NumberFormat{second.format.decimal, second.format.thousands});
    const Line &bad = second.lines[second.firstBad - 1];
    try {
        engine.BuildGrid(second.text, settings.splitRules());
        QFAIL(qPrintable(QStringLiteral("no error; expected line %1\n%2").arg(second.firstBad).arg(visible(second.text))));
    } catch (const QvError &e) {
        QVERIFY2(e.line() == second.firstBad,
                 qPrintable(QStringLiteral("error on line %1 (%2), expected line %3\n%4")
                                .arg(e.line()).arg(e.message()).arg(second.firstBad).arg(visible(second.text))));
        // Every error message starts with its line number. The exact text is compared only where
        // the model knows it, which is for amount errors.
        QVERIFY2(e.message().startsWith(QStringLiteral("Line %1: ").arg(second.firstBad)), qPrintable(e.message()));
        if (!bad.message.isEmpty())
            QCOMPARE(e.message(), bad.message);
    }
    // The refusal must leave the cells, widths, current cell, lists and format exactly as they
    // were.
    QVERIFY2(snapshot(engine) == old, "a refused import changed the engine");

    // The engine still works on the earlier import.
    engine.CalculateAllSplits(settings.splitRules());
    engine.CalculateTotals();
    // before holds the row-split model. Under the adjusted set, the global split differs on
    // three-agent rows, so those rows are redone as the global split.
    for (int i = 0; i < before.data.size(); ++i)
        if (before.data[i]->ids.size() == 3 && pc.adjusted())
            modelSplitRow(before, i, pc, first.format.decimal, false);
    QString why;
    // Totals are computed with the first text's decimal, the one the engine imported with.
    QVERIFY2(modelTotals(before.grid, first.format.decimal, &why), qPrintable(why));
    const QString diff = gridDifference(engine.grid(), before.grid);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// FormatAmount against the model formatter, and every text it writes reads
// back to a value that is written the same.
void TestEngineProperties::formatMatchesModel_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 8; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

void TestEngineProperties::formatMatchesModel()
{
    QFETCH(quint32, seed);
    // Seeds are spread out so each draws its own sequence; odd seeds use '.' and even seeds ','.
    Rng rng(seed * 7919u);
    const QString decimal = seed % 2 ? QStringLiteral(".") : QStringLiteral(",");
    // Fixed values come first: DBL_MAX and values near the 15-digit limit, the smallest normal and
    // subnormal doubles, the border 1e15, a value that rounds up to it, 1e-4 and zero.
    const QList<double> fixed{DBL_MAX, std::nextafter(DBL_MAX, 0.0), 1.797693134862315e308, 1.79769313486231e308,
                              DBL_MIN, std::numeric_limits<double>::denorm_min(), 1e15, 999999999999999.9, 1e-4, 0.0};
    // The fixed values, then 4000 random ones of six kinds.
    for (int k = 0; k < 4000 + fixed.size(); ++k) {
        double v;
        switch (k < fixed.size() ? -1 : rng.below(6)) {
        case -1:
            v = fixed[k];
            break;
        case 0: {   // whole cents up to 10^15
            const long long m = static_cast<long long>(rng.bits() % 1000000000000000ULL);
            v = double(m) / 100.0;
            break;
        }
        case 1: {   // a share as the split makes it
            // Shares of amounts up to 10^8 with two decimals, at any percentage from 0 to 100, two
            // to five agents, adjusted or not.
            const long long m = static_cast<long long>(rng.bits() % 10000000000ULL);
            v = modelShare(static_cast<long double>(m) / 100.0L, rng.below(101), 2 + rng.below(4), rng.chance(50));
            break;
        }
        case 2:     // any finite double
            // Random bit patterns, redrawn until finite, reach subnormals and extreme exponents.
            do {
                const quint64 b = rng.bits();
                std::memcpy(&v, &b, sizeof v);
            } while (!std::isfinite(v));
            break;
        case 3:     // near the fixed/scientific borders and the fast path's limit
            // Bases near the borders, moved by a relative amount of up to about 1e-10 either way.
            v = rng.pick(QList<double>{1e-4, 1e15, 1e13, 1e-5, 0.01, 1.0})
                * (1.0 + (double(rng.below(2001)) - 1000.0) * 1e-16 * rng.below(1000));
            break;
        case 4:     // sums of a few cents values
            v = 0;
            for (int i = 0; i < 5; ++i)
                v += double(rng.below(100000)) / 100.0;
            break;
        default:    // halves of the last places
            // Values close to halves of the third decimal, e.g. (12345 + 0.5) / 1000 near 12.3455,
            // which probe rounding ties.
            v = (double(rng.bits() % 100000000ULL) + 0.5) / 1000.0;
            break;
        }
        // The sign is flipped on 30% of values, so negative zero also occurs; modelFormat writes
        // it as "0".
        if (rng.chance(30))
            v = -v;
        const QString text = FormatAmount(v, decimal);
        QCOMPARE(text, modelFormat(v, decimal));
        const auto back = TryParseAmount(text, decimal);
        QVERIFY2(back.has_value(), qPrintable(text));
        QCOMPARE(FormatAmount(static_cast<double>(*back), decimal), text);
    }
}

// Raw bytes through the loader and the whole pipeline: each must import (or be
// refused with a line), and split and sum to readable cells.
void TestEngineProperties::bytesThroughThePipeline_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("badLine");        // 0: imports
    QTest::addColumn<QStringList>("agents"); // when it imports, in code order
    // Explicit lengths are given because the data contain NUL bytes, which would otherwise end the
    // literals.
    QTest::newRow("NUL refuses its line") << QByteArray("Ann total 5\n\0Bob", 16) << 2 << QStringList{};
    QTest::newRow("UTF-16 LE without BOM")
        << QByteArray("\xC9\0m\0i\0l\0" "e\0 \0&\0 \0\x18\x04\x32\x04\x30\x04\x3D\x04 \0t\0o\0t\0a\0l\0 \0" "4\0\n\0", 42)
        << 0 << QStringList{QStringLiteral("Émile"), QStringLiteral("Иван")};
    QTest::newRow("UTF-16 BE without BOM")
        << QByteArray("\0Z\0o\0\xEB\0 \0t\0o\0t\0a\0l\0 \0" "2\0\r\0\n\0Z\0O\0\xCB\0 \0t\0o\0t\0a\0l\0 \0" "1", 48)
        << 0 << QStringList{QStringLiteral("Zoë")};
    QTest::newRow("BOMs of joined UTF-8 files") << QByteArray("\xEF\xBB\xBF" "Ann total 5\n\xEF\xBB\xBF" "ann & B\xEF\xBB\xBF" "ob total 4")
                                                << 0 << QStringList{"Ann", "Bob"};
    QTest::newRow("lone UTF-16 BOM") << QByteArray("\xFF\xFE") << 0 << QStringList{};
    QTest::newRow("odd UTF-16 tail") << QByteArray("\xFF\xFE" "A\0 \0t\0o\0t\0a\0l\0 \0" "5\0\n", 21) << 1 << QStringList{};
    QTest::newRow("UTF-16 big endian") << QByteArray("\xFE\xFF\0B\0 \0&\0 \0A\0 \0t\0o\0t\0a\0l\0 \0" "2", 28) << 0
                                       << QStringList{"A", "B"};
    QTest::newRow("Windows-1252") << QByteArray("\xC9mile total 5\n\xE9mile & Zo\xEB total 7") << 0
                                  << QStringList{QStringLiteral("Zoë"), QStringLiteral("Émile")};
    QTest::newRow("byte 0x85 is no line break") << QByteArray("Ann\x85 total 5\x85\nBob total 1") << 1 << QStringList{};
    QTest::newRow("tabs and a UTF-8 BOM") << QByteArray("\xEF\xBB\xBF\tAnn\t&\tBob\ttotal\t4\t") << 0
                                          << QStringList{"Ann", "Bob"};
}

void TestEngineProperties::bytesThroughThePipeline()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, badLine);
    QFETCH(QStringList, agents);
    // Fresh settings with even percentages and '.' as the decimal, so only the decoding varies
    // between rows.
    settings = TSettings();
    settings.AgentsSeparator = QStringLiteral("&");
    Percentages pc;
    for (int n = 2; n <= 5; ++n)
        for (int place = 1; place <= n; ++place)
            pc.p[n][place] = 100 / n;
    applyPercentages(settings, pc);
    NumberFormat::setOverride(NumberFormat{QStringLiteral("."), QStringLiteral(",")});
    SplitEngine engine;
    // DecodeImportBytes turns the bytes into text; BuildGrid then either imports it or refuses on
    // badLine.
    const QString text = DecodeImportBytes(bytes);
    try {
        engine.BuildGrid(text, settings.splitRules());
        // Reached only when the import succeeded, so badLine must be 0.
        QCOMPARE(0, badLine);
    } catch (const QvError &e) {
        QCOMPARE(e.line(), badLine);
        return;
    }
    QStringList got = engine.Agents();
    got.sort();   // the column order is the locale's; here only the names count
    QCOMPARE(got, agents);
    engine.CalculateAllSplits(settings.splitRules());
    engine.CalculateTotals();
    const SplitGrid &g = engine.grid();
    // After the split and totals, every filled cell from column 1 on, except in the agents row,
    // must parse with '.'.
    for (int r = 1; r < g.RowCount(); ++r)
        for (int c = 1; c < g.ColCount(); ++c)
            if (r != g.RowCount() - 2 && !g.cell(c, r).isEmpty())
                QVERIFY2(TryParseAmount(g.cell(c, r), u".").has_value(), qPrintable(g.cell(c, r)));
}

// The largest amount splits into a share that the totals read back.
void TestEngineProperties::largestAmountSplitsAndSums()
{
    settings = TSettings();
    settings.AgentsSeparator = QStringLiteral("&");
    // 100/0 puts the whole amount on the first agent and zero on the second.
    settings.TwoAgents_Per1 = 100;
    settings.TwoAgents_Per2 = 0;
    NumberFormat::setOverride(NumberFormat{QStringLiteral("."), QStringLiteral(",")});
    SplitEngine engine;
    // 1.7976931348623157e308 is DBL_MAX.
    engine.BuildGrid(u"A & B total 1.7976931348623157e308", settings.splitRules());
    engine.CalculateAllSplits(settings.splitRules());
    // Fifteen digits round DBL_MAX up past itself, to the text 1.79769313486232E308.
    QCOMPARE(engine.grid().cell(2, 1), QStringLiteral("1.79769313486232E308"));
    QCOMPARE(engine.grid().cell(3, 1), QStringLiteral("0"));
    engine.CalculateTotals();
    // The total reads that text back as DBL_MAX, the clamped value, and writes the same text
    // again.
    QCOMPARE(engine.grid().cell(2, 3), QStringLiteral("1.79769313486232E308"));
    // What was written imports again as the same amount.
    engine.BuildGrid(u"A total 1.79769313486232E308", settings.splitRules());
    // With one data line, cell (1, 3) is the grand total of the amount column.
    QCOMPARE(engine.grid().cell(1, 3), QStringLiteral("1.79769313486232E308"));
}

// A letter outside the basic plane (two UTF-16 units) beside "total" keeps it
// from being the keyword, as any other letter does.
void TestEngineProperties::keywordBesideSupplementaryLetter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("badLine");       // 0: imports
    QTest::addColumn<QString>("agentList"); // of the last line when it imports
    const QString bold = QString::fromUcs4(U"\U0001D401");   // MATHEMATICAL BOLD CAPITAL B, a letter
    const QString han = QString::fromUcs4(U"\U00020000");    // CJK ideograph, a letter
    const QString digit = QString::fromUcs4(U"\U0001D7D9");  // MATHEMATICAL DOUBLE-STRUCK DIGIT ONE
    const QString emoji = QString::fromUcs4(U"\U0001F600");  // not a letter
    QTest::newRow("letter before") << "Ann total 1\nAn" + bold + "total 5" << 2 << QString();
    QTest::newRow("ideograph before") << han + "total 5" << 1 << QString();
    QTest::newRow("digit before") << "Ann" + digit + "total 5" << 1 << QString();
    // A letter right after the first "total" makes it part of a name, so the later "total" is the
    // keyword and the list keeps the first one.
    QTest::newRow("letter after, later keyword") << "Ann total" + bold + " & Bo total 5" << 0 << "Ann total" + bold + " & Bo";
    QTest::newRow("letter after only") << "Ann total" + han + " 5" << 1 << QString();
    QTest::newRow("symbol before") << "Ann" + emoji + "total 5" << 0 << "Ann" + emoji;
    QTest::newRow("letter as a name") << bold + " total 5" << 0 << bold;
}

void TestEngineProperties::keywordBesideSupplementaryLetter()
{
    QFETCH(QString, text);
    QFETCH(int, badLine);
    QFETCH(QString, agentList);
    settings = TSettings();
    settings.AgentsSeparator = QStringLiteral("&");
    NumberFormat::setOverride(NumberFormat{QStringLiteral("."), QStringLiteral(",")});
    SplitEngine engine;
    try {
        engine.BuildGrid(text, settings.splitRules());
        QCOMPARE(0, badLine);
        // An import must read the last line's list as given and its amount as 5.
        QCOMPARE(engine.AgentLists().last(), agentList);
        QCOMPARE(engine.Totals().last(), QStringLiteral("5"));
    } catch (const QvError &e) {
        QCOMPARE(e.line(), badLine);
        // A refusal must be the missing-keyword error on badLine.
        QCOMPARE(e.message(), QStringLiteral("Line %1: the word \"total\" is missing.").arg(badLine));
    }
}

// No application object is created; the tests use the engine and settings directly.
QTEST_APPLESS_MAIN(TestEngineProperties)
#include "tst_engine_properties.moc"
