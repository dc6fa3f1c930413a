// quorvane-split: the split engine without a window. Reads import text from a
// file or standard input, builds the grid, splits it and writes it as text,
// as a spreadsheet or as the column totals.

#include "cli/GridText.h"
#include "cli/Percentages.h"

#include "common/AtomicFile.h"
#include "common/Error.h"
#include "engine/ImportText.h"
#include "engine/SplitEngine.h"
#include "export/XlsWriter.h"
#include "settings/Settings.h"
#include "tuning/ProcessTuning.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

void printError(const QString &message)
{
    const QByteArray bytes = message.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

int usageError(const QString &message)
{
    printError(QStringLiteral("quorvane-split: %1\nTry 'quorvane-split --help' for more information.").arg(message));
    return ExitUsage;
}

struct Options
{
    QString input;          // empty or "-": standard input
    QString output;         // empty or "-": standard output
    QString settingsPath;
    GridText::Format format = GridText::Format::Tsv;
    bool split = true;
    std::vector<PercentageSet> percentages;
};

QString readInput(const QString &input)
{
    if (input.isEmpty() || input == u"-") {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            throw QvError(QvText::cannotOpen(QStringLiteral("-"), in.errorString()));
        return DecodeImportBytes(in.readAll());
    }
    return LoadImportFile(input);
}

void writeText(const SplitGrid &grid, GridText::Format format, GridText::Sink &sink)
{
    bool ok = false;
    switch (format) {
    case GridText::Format::Tsv: ok = GridText::writeTsv(grid, sink); break;
    case GridText::Format::Csv: ok = GridText::writeCsv(grid, sink); break;
    case GridText::Format::Totals: ok = GridText::writeTotals(grid, sink); break;
    case GridText::Format::Xls: break;
    }
    if (!ok)
        throw QvError(QvText::streamWriteError());
}

// Writes the grid; a file is replaced only once it is complete.
void writeOutput(const SplitGrid &grid, const Options &options)
{
    const bool toStdout = options.output.isEmpty() || options.output == u"-";
    if (toStdout) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw QvError(QvText::cannotCreate(QStringLiteral("-"), out.errorString()));
        if (options.format == GridText::Format::Xls) {
            CheckXlsLimits(grid);
            WriteGridAsXls(grid, out);
        } else {
            GridText::DeviceSink sink(out);
            writeText(grid, options.format, sink);
        }
        return;
    }

    if (options.format == GridText::Format::Xls) {
        SaveGridAsXls(grid, options.output);
        return;
    }
    const QString path = QFileInfo(options.output).absoluteFilePath();
    WriteFileAtomically(
        path,
        [&](QIODevice &out) {
            GridText::DeviceSink sink(out);
            writeText(grid, options.format, sink);
            return true;
        },
        [&path](AtomicWriteStep, const QSaveFile &file) { return QvText::cannotCreate(path, file.errorString()); });
}

int run(const Options &options)
{
    TSettings settings(options.settingsPath);
    settings.LoadSettings();
    for (const PercentageSet &set : options.percentages)
        applyPercentageSet(set, settings);

    // The process ends right after the output is written: the grid of a large
    // input (millions of cell strings) is left to the system instead of being
    // freed string by string.
    auto text = std::make_unique<QString>(readInput(options.input));
    auto engine = std::make_unique<SplitEngine>();
    engine->BuildGrid(*text, settings.splitRules());
    text.reset();
    if (options.split) {
        engine->CalculateAllSplits(settings.splitRules());
        engine->CalculateTotals();
    }
    writeOutput(engine->grid(), options);
    std::fflush(stdout);
    (void)engine.release();
    return ExitOk;
}

} // namespace

int main(int argc, char *argv[])
{
    UseHugePagesForHeap(argv);
    InstallLargeBufferAdvice();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvane-split"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Divides amounts among agents. Reads lines such as \"Ann & Bob total 1,250.00\"\n"
        "from FILE (standard input when FILE is absent or -), builds the split grid,\n"
        "splits every line by the stored percentages, sums the columns and writes the grid.\n"
        "\n"
        "Formats: tsv (every grid row a line, cells tab-separated), csv (comma-separated,\n"
        "RFC 4180 quoting), xls (the spreadsheet file the window saves), totals (one line\n"
        "per column: header, a tab, the Grand Total). Default: from the output's extension\n"
        "(.xls, .csv), else tsv.\n"
        "\n"
        "Exit status: 0 success; 1 bad input, refused percentages or a file error (the\n"
        "message goes to standard error and no output file is created or changed);\n"
        "2 usage error."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption settingsOption(
        QStringLiteral("settings"),
        QStringLiteral("Settings file to read (never written). Default: the program's own quorvane.ini."),
        QStringLiteral("PATH"));
    const QCommandLineOption noSplitOption(
        QStringLiteral("no-split"),
        QStringLiteral("Import only: no split (one-agent lines still get their amount)."));
    const QCommandLineOption percentagesOption(
        QStringLiteral("percentages"),
        QStringLiteral("One-off percentages for lines of K agents (K = 2..5), e.g. 2=60,40. "
                       "Repeatable. Sums must be 100 (for K = 3: 99 or 100)."),
        QStringLiteral("K=P1,...,PK"));
    const QCommandLineOption formatOption(
        QStringLiteral("format"),
        QStringLiteral("Output format: tsv, csv, xls or totals."),
        QStringLiteral("FORMAT"));
    const QCommandLineOption outputOption(
        QStringList{QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Write to PATH instead of standard output (- for standard output)."),
        QStringLiteral("PATH"));
    parser.addOption(settingsOption);
    parser.addOption(noSplitOption);
    parser.addOption(percentagesOption);
    parser.addOption(formatOption);
    parser.addOption(outputOption);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Import text file; - or absent for standard input."),
                                 QStringLiteral("[FILE]"));

    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption)) {
        // The first line names the program as users type it, not its full path.
        QString help = parser.helpText();
        const qsizetype firstBreak = help.indexOf(u'\n');
        help.replace(0, firstBreak, QStringLiteral("Usage: quorvane-split [options] [FILE]"));
        std::fputs(help.toUtf8().constData(), stdout);
        return ExitOk;
    }
    if (parser.isSet(versionOption)) {
        std::printf("quorvane-split %s\n", QUORVANE_VERSION);
        return ExitOk;
    }

    Options options;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return usageError(QStringLiteral("only one input file may be given"));
    if (!positional.isEmpty())
        options.input = positional.first();

    options.settingsPath = parser.isSet(settingsOption) ? parser.value(settingsOption)
                                                        : TSettings::DefaultPath();
    if (options.settingsPath.isEmpty())
        return usageError(QStringLiteral("--settings needs a file name"));
    options.split = !parser.isSet(noSplitOption);
    if (parser.isSet(outputOption))
        options.output = parser.value(outputOption);
    if (parser.isSet(formatOption)) {
        if (!GridText::parseFormat(parser.value(formatOption), options.format))
            return usageError(QStringLiteral("unknown format '%1' (use tsv, csv, xls or totals)")
                                  .arg(parser.value(formatOption)));
    } else if (!options.output.isEmpty() && options.output != u"-") {
        options.format = GridText::formatForPath(options.output);
    }
    for (const QString &value : parser.values(percentagesOption)) {
        PercentageSet set;
        const QString problem = parsePercentageOption(value, set);
        if (!problem.isEmpty())
            return usageError(problem);
        options.percentages.push_back(set);
    }
    if (!options.split && !options.percentages.empty())
        return usageError(QStringLiteral("--percentages has no effect with --no-split"));

    try {
        return run(options);
    } catch (const QvError &error) {
        printError(error.message());
        return ExitFailure;
    } catch (const std::bad_alloc &) {
        printError(QStringLiteral("Out of memory"));
        return ExitFailure;
    }
}
