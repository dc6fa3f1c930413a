// Speed and memory of the window on a large import.
//
//   bench_gui window [LINES] [AGENTS]   import + global split through the
//                                       window's handlers, then repaints
//   bench_gui engine [LINES] [AGENTS]   the same import in the engine alone
//   bench_gui file PATH                 "Import data from file" through the
//                                       window's handlers: load, import,
//                                       global split, totals, first paint
//   bench_gui engine-file PATH          the same file in the engine alone:
//                                       load, import, global split, totals
//   bench_gui file PATH check           after the file road, compares every
//                                       column's width with the plain rule
//                                       (widest text measured + 10, column 0
//                                       at most half the view) and says so
//   bench_gui paste PATH                the file's text pasted into the
//                                       import editor, then "Import data from
//                                       the textbox": import, global split,
//                                       totals, first paint
//
// Run the two file modes under /usr/bin/time -v to compare peak memory.
// Prints the times in milliseconds and the memory the data took (resident
// set after the import minus before it, and the peak).

#include "engine/ImportText.h"
#include "engine/SplitEngine.h"
#include "settings/Settings.h"
#include "tuning/ProcessTuning.h"
#include "ui/Dialogs.h"
#include "ui/GridView.h"
#include "ui/ImportTextbox.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Reads a Linux /proc/self/status field in kB. Example: "VmHWM:   123456 kB" is trimmed after the
// key, split on spaces, and gives 123456. The result is 0 when the file can't be opened or the key
// is missing.
long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').first().toLong();
    return 0;
}

QString makeInput(int lines, int agents)
{
    // Fixed seed 1, so each run with the same counts builds the same text.
    QRandomGenerator rng(1);
    QStringList names;
    for (int i = 0; i < agents; ++i)
        names << QStringLiteral("Agent%1 %2").arg(QChar(u'A' + i % 26)).arg(i);
    QString text;
    // Space is reserved at roughly 48 characters per line, so the string rarely reallocates as it
    // grows.
    text.reserve(qsizetype(lines) * 48);
    for (int l = 0; l < lines; ++l) {
        // bounded(5) yields 0..4, so each line names 1 to 5 agents.
        const int n = 1 + int(rng.bounded(5));
        int first = int(rng.bounded(agents));
        for (int k = 0; k < n; ++k) {
            if (k)
                text += QStringLiteral(" & ");
            // Agents are spaced 7 apart from a random first one, wrapping round. Example with 500
            // agents: first 498 and k = 1 give name 5.
            text += names[(first + k * 7) % agents];
        }
        const auto cents = quint64(rng.bounded(10000000));
        const quint64 whole = cents / 100;
        // Example: cents 1234567 gives whole 12345. On an odd line this prints "12,345", and the
        // full line ends "total 12,345.67". Amounts under 1000 never get a comma.
        QString amount = whole >= 1000 && (l & 1) ? QStringLiteral("%1,%2").arg(whole / 1000).arg(whole % 1000, 3, 10, QChar(u'0'))
                                                  : QString::number(whole);
        text += QStringLiteral(" total %1.%2\n").arg(amount).arg(cents % 100, 2, 10, QChar(u'0'));
    }
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    // Applied before anything else, so every mode runs under the same process tuning.
    InstallLargeBufferAdvice();  // as the programs do
    // Uses offscreen rendering unless the environment names a platform. This must be set before
    // QApplication reads it.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("window");
    // The settings path sits in a fresh temporary directory, so no settings file from elsewhere is
    // read; QTemporaryDir deletes it when main returns.
    QTemporaryDir fileDir;
    const QString fileIni = fileDir.filePath(QStringLiteral("quorvane.ini"));
    if (mode == QLatin1String("paste")) {
        if (argc < 3) {
            std::fprintf(stderr, "bench_gui paste PATH\n");
            return 2;
        }
        QString text = LoadImportFile(QString::fromLocal8Bit(argv[2]));
        TfrmMain w(fileIni);
        w.resize(1280, 800);
        w.show();
        QApplication::processEvents();
        auto *grid = w.findChild<GridView *>(QStringLiteral("Grid"));
        auto *editor = w.findChild<ImportTextbox *>(QStringLiteral("Textbox"));
        w.findChild<QPushButton *>(QStringLiteral("btnImportData"))->click();
        QGuiApplication::clipboard()->setText(text);
        // Drops this local copy, leaving the clipboard's copy of the text.
        text = QString();
        QElapsedTimer timer;
        timer.start();
        editor->paste();
        // The total below includes this paste time, because the timer is not restarted.
        const qint64 pasteMs = timer.elapsed();
        // Two queued Yes answers take both questions, so default percentages apply and no popup
        // opens.
        Dialogs::setNextAnswers({true, true});  // auto calculate, default percentages
        w.findChild<QPushButton *>(QStringLiteral("btnImportDataFromTextbox"))->click();
        // A synchronous repaint brings the first paint inside the timed span.
        grid->viewport()->repaint();
        const qint64 ms = timer.elapsed();
        std::printf("window-paste %s: paste %lld ms, paste+import+split+totals+paint %lld ms, rows %d, peak %ld KB\n",
                    argv[2], pasteMs, ms, w.controller().grid().RowCount(), statusKb("VmHWM:"));
        return 0;
    }
    if (mode == QLatin1String("engine-file") || mode == QLatin1String("file")) {
        if (argc < 3) {
            std::fprintf(stderr, "bench_gui %s PATH\n", argv[1]);
            return 2;
        }
        const QString path = QString::fromLocal8Bit(argv[2]);
        QElapsedTimer timer;
        if (mode == QLatin1String("engine-file")) {
            TSettings settings(fileIni);
            // Settings are loaded before the timer starts, so only load, import, split and totals
            // are timed.
            settings.LoadSettings();
            SplitEngine engine;
            timer.start();
            const QString loaded = LoadImportFile(path);
            const qint64 loadMs = timer.elapsed();
            engine.BuildGrid(loaded, settings.splitRules());
            engine.CalculateAllSplits(settings.splitRules());
            engine.CalculateTotals();
            std::printf("engine-file  %s: load %lld ms, load+import+split+totals %lld ms, peak %ld KB\n",
                        argv[2], loadMs, timer.elapsed(), statusKb("VmHWM:"));
            return 0;
        }
        TfrmMain w(fileIni);
        w.resize(1280, 800);
        w.show();
        QApplication::processEvents();
        auto *grid = w.findChild<GridView *>(QStringLiteral("Grid"));
        w.findChild<QPushButton *>(QStringLiteral("btnImportData"))->click();
        // The queued file name answers the file dialog the button opens.
        Dialogs::setNextFileNames({path});
        Dialogs::setNextAnswers({true, true});  // auto calculate, default percentages
        timer.start();
        w.findChild<QPushButton *>(QStringLiteral("btnImportDataFromFile"))->click();
        grid->viewport()->repaint();
        const qint64 ms = timer.elapsed();
        std::printf("window-file  %s: load+import+split+totals+paint %lld ms, rows %d, peak %ld KB\n", argv[2], ms,
                    w.controller().grid().RowCount(), statusKb("VmHWM:"));
        // Recomputes each column's width from the grid font: widest text plus 10, with column 0
        // capped at half the view. Example: widest 84 expects 94; a widest of 900 in a 1200-wide
        // view caps column 0 at 600. Any mismatch is printed, and the exit code becomes 1.
        if (argc > 3 && qstrcmp(argv[3], "check") == 0) {
            const SplitGrid &g = w.controller().grid();
            QFontMetrics fm(grid->font());
            std::vector<int> widest(size_t(g.ColCount()), 0);
            for (int r = 0; r < g.RowCount(); ++r)
                g.forEachInRow(r, [&](int c, const QString &t) { widest[size_t(c)] = std::max(widest[size_t(c)], fm.horizontalAdvance(t)); });
            int bad = 0;
            for (int c = 0; c < g.ColCount(); ++c) {
                int f = widest[size_t(c)] + 10;
                if (c == 0) f = std::min(f, grid->viewport()->width() / 2);
                if (f != g.colWidth(c)) { ++bad; std::printf("col %d: %d vs %d\n", c, g.colWidth(c), f); }
            }
            std::printf("fit check: %d of %d columns differ from the plain rule\n", bad, g.ColCount());
            return bad ? 1 : 0;
        }
        return 0;
    }
    // atoi turns a non-numeric argument into 0.
    const int lines = argc > 2 ? atoi(argv[2]) : 100000;
    const int agents = argc > 3 ? atoi(argv[3]) : 500;

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("quorvane.ini"));
    QString text = makeInput(lines, agents);
    QElapsedTimer t;

    if (mode == QLatin1String("engine")) {
        TSettings settings(ini);
        settings.LoadSettings();
        // The baseline is taken after the input text exists, so the data figure counts only what
        // the engine adds.
        const long before = statusKb("VmRSS:");
        SplitEngine engine;
        t.start();
        engine.BuildGrid(text, settings.splitRules());
        engine.CalculateAllSplits(settings.splitRules());
        engine.CalculateTotals();
        const qint64 ms = t.elapsed();
        // The input is freed before the second reading, so its memory is not counted in the data
        // figure.
        text.clear();
        text.squeeze();
        std::printf("engine  lines %d agents %d: import+split %lld ms, data %ld KB\n", lines, agents, ms,
                    statusKb("VmRSS:") - before);
        return 0;
    }

    TfrmMain w(ini);
    w.resize(1280, 800);
    w.show();
    QApplication::processEvents();
    const long before = statusKb("VmRSS:");

    auto *importButton = w.findChild<QPushButton *>(QStringLiteral("btnImportData"));
    auto *fromTextbox = w.findChild<QPushButton *>(QStringLiteral("btnImportDataFromTextbox"));
    auto *editor = w.findChild<ImportTextbox *>(QStringLiteral("Textbox"));
    auto *grid = w.findChild<GridView *>(QStringLiteral("Grid"));
    // Make the grid's view 1280 x 800.
    w.resize(w.width() + 1280 - grid->viewport()->width(), w.height() + 800 - grid->viewport()->height());
    QApplication::processEvents();
    importButton->click();
    t.start();
    editor->setImportText(text);
    const qint64 fillMs = t.elapsed();
    // Freed before the import starts, so the later RSS difference does not include this copy.
    text.clear();
    text.squeeze();
    Dialogs::setNextAnswers({true, true});  // auto calculate, default percentages
    t.start();
    fromTextbox->click();
    const qint64 importMs = t.elapsed();
    QApplication::processEvents();
    // Read after pending events are processed, so work queued by the import is counted.
    const long after = statusKb("VmRSS:");

    // Full repaints of a 1280 x 800 view at several scroll positions.
    w.resize(w.width() + 1280 - grid->viewport()->width(), w.height() + 800 - grid->viewport()->height());
    QApplication::processEvents();
    std::vector<double> paints;
    // Five scroll fractions, applied to both bars at once, with ten repaints each, give 50
    // samples. After sorting, entry 25 is the median and the last entry is the maximum.
    for (double at : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        grid->verticalScrollBar()->setValue(int(grid->verticalScrollBar()->maximum() * at));
        grid->horizontalScrollBar()->setValue(int(grid->horizontalScrollBar()->maximum() * at));
        for (int k = 0; k < 10; ++k) {
            QElapsedTimer p;
            p.start();
            grid->viewport()->repaint();
            paints.push_back(double(p.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(paints.begin(), paints.end());
    std::printf("window  lines %d agents %d: editor fill %lld ms, import+split %lld ms, "
                "repaint %dx%d median %.1f ms max %.1f ms, data %ld KB\n",
                lines, agents, fillMs, importMs, grid->viewport()->width(), grid->viewport()->height(),
                paints[paints.size() / 2], paints.back(), after - before);
    return 0;
}
