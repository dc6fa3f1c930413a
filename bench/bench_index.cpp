// Times the rebuild of the per-line agent index after a separator change, on
// one line that the new separator cuts into many pieces, each a known agent
// (the index must stay linear in the pieces of a line).
//
//     bench_index [MAX_PIECES] [RUNS]     (default 131072 pieces, 3 runs)
//
// For 16k, 32k, ... up to MAX_PIECES pieces it prints the best time of the
// rebuild and the ratio to the previous size (about 2 when linear, 4 when
// quadratic).

#include "common/Error.h"
#include "engine/SplitEngine.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int maxPieces = args.size() > 1 ? std::max(1024, args.at(1).toInt()) : 131072;
    const int runs = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 3;

    std::printf("%10s %12s %8s\n", "pieces", "rebuild ms", "ratio");
    double previous = 0;
    try {
        for (int pieces = 16384; pieces <= maxPieces; pieces *= 2) {
            // One line per agent, so that every piece names a known agent,
            // then the line that joins them all with '/'.
            QString text;
            QString joined;
            for (int i = 0; i < pieces; ++i) {
                const QString name = QStringLiteral("a%1").arg(i);
                text += name + QStringLiteral(" total 1\n");
                if (i > 0)
                    joined += u'/';
                joined += name;
            }
            text += joined + QStringLiteral(" total 1\n");

            double best = -1;
            for (int run = 0; run < runs; ++run) {
                TSettings settings;
                settings.AgentsSeparator = QStringLiteral("&");
                settings.DecimalMark = QStringLiteral(".");
                SplitEngine engine;
                engine.BuildGrid(text, settings.splitRules());
                settings.AgentsSeparator = QStringLiteral("/");
                const SplitRules rules = settings.splitRules();
                QElapsedTimer timer;
                timer.start();
                const bool found = engine.HasAgentRows(2, rules);  // rebuilds the index
                const double ms = double(timer.nsecsElapsed()) / 1e6;
                if (found)
                    std::printf("unexpected two-agent line\n");
                if (best < 0 || ms < best)
                    best = ms;
            }
            if (previous > 0)
                std::printf("%10d %12.1f %8.2f\n", pieces, best, best / previous);
            else
                std::printf("%10d %12.1f %8s\n", pieces, best, "-");
            std::fflush(stdout);
            previous = best;
        }
    } catch (const QvError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
