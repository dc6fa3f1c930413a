// Times the steps of the headless road on one input file: load, import,
// global split, totals and writing the .xls (best of several runs).
//
//     bench_xls INPUT OUTPUT.xls [RUNS]

#include "common/Error.h"
#include "engine/ImportText.h"
#include "engine/SplitEngine.h"
#include "export/XlsWriter.h"
#include "settings/Settings.h"
#include "tuning/ProcessTuning.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Returns the elapsed milliseconds and restarts the timer, so consecutive calls measure
// consecutive steps.
double ms(QElapsedTimer &timer)
{
    const double v = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return v;
}

} // namespace

int main(int argc, char *argv[])
{
    InstallLargeBufferAdvice();  // as the programs do
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_xls INPUT OUTPUT.xls [RUNS]\n");
        return 2;
    }
    // Five runs by default; a non-numeric or smaller count becomes 1.
    const int runs = args.size() > 3 ? std::max(1, args.at(3).toInt()) : 5;
    try {
        // Default percentages: a settings file that does not exist.
        QTemporaryDir dir;
        TSettings settings(dir.filePath(QStringLiteral("none.ini")));
        settings.LoadSettings();
        SplitEngine engine;

        QElapsedTimer timer;
        timer.start();
        const QString text = LoadImportFile(args.at(1));
        const double load = ms(timer);
        engine.BuildGrid(text, settings.splitRules());
        const double build = ms(timer);
        engine.CalculateAllSplits(settings.splitRules());
        const double split = ms(timer);
        engine.CalculateTotals();
        const double totals = ms(timer);

        std::printf("grid %d rows x %d columns\n", engine.grid().RowCount(), engine.grid().ColCount());
        std::printf("load      %9.1f ms\n", load);
        std::printf("import    %9.1f ms\n", build);
        std::printf("split     %9.1f ms\n", split);
        std::printf("totals    %9.1f ms\n", totals);
        std::fflush(stdout);

        double best = 1e300;
        for (int i = 0; i < runs; ++i) {
            // Restarting here keeps the printing above out of the first run's time.
            timer.restart();
            // Every run overwrites the same file, so the size printed is that of the last write.
            SaveGridAsXls(engine.grid(), args.at(2));
            best = std::min(best, ms(timer));
        }
        std::printf("xls write %9.1f ms (best of %d, %lld bytes)\n", best, runs,
                    static_cast<long long>(QFileInfo(args.at(2)).size()));
    } catch (const QvError &error) {
        // Any QvError from loading, the engine or the writer ends the run with exit code 1.
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
