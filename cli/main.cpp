// quorvane-split: the split engine without a window. Reads import text from a
// file or standard input, builds the grid, splits it and writes it as text,
// as a spreadsheet or as the column totals.

#include "cli/FdIo.h"
#include "cli/GridText.h"
#include "cli/Percentages.h"

#include "common/AtomicFile.h"
#include "common/Error.h"
#include "engine/ImportText.h"
#include "engine/Reconcile.h"
#include "engine/SplitEngine.h"
#include "export/XlsWriter.h"
#include "export/XlsxWriter.h"
#include "settings/Settings.h"
#include "tuning/ProcessTuning.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <QDir>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

const QString StandardInput = QStringLiteral("standard input");
const QString StandardOutput = QStringLiteral("standard output");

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

QString quoted(const QString &path)
{
    return u'"' + path + u'"';
}

bool isStdio(const QString &name)
{
    return name.isEmpty() || name == u"-";
}

// Writes text to standard output and closes it, so that a failing write or
// close (a full disk, a file-size limit) is seen.
void printAndClose(const QByteArray &text)
{
    FdIo::writeAll(STDOUT_FILENO, text.constData(), text.size(), StandardOutput);
    FdIo::closeChecked(STDOUT_FILENO, StandardOutput);
}

struct Options
{
    QString input;          // empty or "-": standard input
    QString output;         // empty or "-": standard output
    QString settingsPath;
    bool settingsGiven = false;  // --settings: the file must exist and be readable
    GridText::Format format = GridText::Format::Tsv;
    bool split = true;
    bool exactShares = false;   // --exact-shares (on top of the settings file)
    std::vector<PercentageSet> percentages;
    std::optional<QString> decimalMark;  // --decimal-mark, over the settings file
};

// What is written besides the grid: the decimal mark of its amounts and, for
// --format unallocated, the report.
struct OutputData
{
    QString decimal;
    QByteArray report;
};

// Where the output goes: a descriptor the tool already holds (standard
// output, /dev/stdout, /dev/fd/N), or a path for the file writers, which
// replace a regular file (or a new one) only once complete and write into
// anything else (a FIFO, a terminal, a device) so that a device is never
// replaced by a file.
struct OutputTarget
{
    enum Kind { Descriptor, Path };
    Kind kind = Descriptor;
    int fd = STDOUT_FILENO;
    QString path;   // absolute, for Path
    QString what;   // for messages
};

OutputTarget outputTarget(const QString &output)
{
    OutputTarget target;
    if (isStdio(output)) {
        target.what = StandardOutput;
        return target;
    }
    target.path = QFileInfo(output).absoluteFilePath();
    target.what = quoted(target.path);
    const int fd = FdIo::descriptorOfPath(QDir::cleanPath(target.path));
    if (fd >= 0) {
        target.fd = fd;
        target.what = quoted(output);
        return target;
    }
    target.kind = OutputTarget::Path;
    return target;
}

// The identity of a regular file, for telling whether two names are one file.
std::optional<std::pair<dev_t, ino_t>> regularFileId(const QString &path, int fd)
{
    struct stat st {};
    const int rc = fd >= 0 ? ::fstat(fd, &st) : ::stat(QFile::encodeName(path).constData(), &st);
    if (rc != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return std::make_pair(st.st_dev, st.st_ino);
}

// True when the output would overwrite the input file (same device and inode).
bool outputIsInput(const Options &options)
{
    if (isStdio(options.output))
        return false;
    const OutputTarget target = outputTarget(options.output);
    const auto out = regularFileId(target.path, target.kind == OutputTarget::Descriptor ? target.fd : -1);
    if (!out)
        return false;
    const auto in = isStdio(options.input) ? regularFileId(QString(), STDIN_FILENO)
                                           : regularFileId(options.input, -1);
    return in && *in == *out;
}

// The settings file named by --settings must be there and readable: a run
// with silently different percentages would pay wrong amounts.
void checkSettingsReadable(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            error = errno;
        else if (S_ISDIR(st.st_mode))
            error = EISDIR;
        char buffer[1 << 14];
        while (error == 0) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                continue;
            if (n < 0 && errno != EINTR)
                error = errno;
            if (n == 0)
                break;
        }
        ::close(fd);
    }
    if (error != 0)
        throw QvError(QvText::cannotOpen(QFileInfo(path).absoluteFilePath(), FdIo::systemReason(error)));
}

// A standard descriptor that is closed at start stays taken, so that no file
// the tool opens lands on it: input 0 becomes the writing end of a pipe and
// outputs 1 and 2 reading ends, so reading or writing them fails with "Bad
// file descriptor" as the closed descriptor would.
void holdClosedStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        const int keep = fd == STDIN_FILENO ? ends[1] : ends[0];
        const int other = fd == STDIN_FILENO ? ends[0] : ends[1];
        if (other != fd)
            ::close(other);
        if (keep != fd) {
            ::dup2(keep, fd);
            ::close(keep);
        }
    }
}

QString readInput(const QString &input)
{
    if (isStdio(input))
        return DecodeImportBytes(FdIo::readAll(STDIN_FILENO, StandardInput));
    return LoadImportFile(input);
}

// Writes the grid as text; false when the sink refused bytes.
bool writeText(const SplitGrid &grid, GridText::Format format, const OutputData &data, GridText::Sink &sink)
{
    switch (format) {
    case GridText::Format::Tsv: return GridText::writeTsv(grid, sink);
    case GridText::Format::Csv: return GridText::writeCsv(grid, sink, data.decimal);
    case GridText::Format::Totals: return GridText::writeTotals(grid, sink);
    case GridText::Format::Unallocated: return sink.write(data.report);
    case GridText::Format::Xls:
    case GridText::Format::Xlsx: break;
    }
    return false;
}

// Writes the grid into an open descriptor, then closes it.
void writeToDescriptor(const SplitGrid &grid, GridText::Format format, const OutputData &data, int fd,
                       const QString &what)
{
    const auto writeBytes = [&](const char *bytes, qsizetype size) { FdIo::writeAll(fd, bytes, size, what); };
    if (format == GridText::Format::Xls) {
        CheckXlsLimits(grid);
        WriteGridAsXls(grid, writeBytes);
    } else if (format == GridText::Format::Xlsx) {
        WriteGridAsXlsx(grid, data.decimal, writeBytes);
    } else {
        FdIo::FdSink sink(fd, what);  // raises on failure
        writeText(grid, format, data, sink);
    }
    FdIo::closeChecked(fd, what);
}

// Writes the grid; a regular file is replaced only once it is complete, a
// FIFO or a device is written into (WriteFileAtomically).
void writeOutput(const SplitGrid &grid, const Options &options, const OutputData &data)
{
    const OutputTarget target = outputTarget(options.output);
    if (target.kind == OutputTarget::Descriptor) {
        writeToDescriptor(grid, options.format, data, target.fd, target.what);
        return;
    }

    if (options.format == GridText::Format::Xls) {
        SaveGridAsXls(grid, target.path);
        return;
    }
    if (options.format == GridText::Format::Xlsx) {
        SaveGridAsXlsx(grid, target.path, data.decimal);
        return;
    }
    WriteFileAtomically(
        target.path,
        [&](QIODevice &out) {
            GridText::DeviceSink sink(out);
            return writeText(grid, options.format, data, sink);
        },
        [&](AtomicWriteStep step, const QFileDevice &file) {
            if (step == AtomicWriteStep::Open)
                return QvText::cannotCreate(target.path, file.errorString());
            return QvText::cannotWrite(target.what, file.errorString());
        });
}

int run(const Options &options)
{
    if (options.settingsGiven)
        checkSettingsReadable(options.settingsPath);
    TSettings settings(options.settingsPath);
    settings.LoadSettings();
    if (options.decimalMark)
        settings.DecimalMark = *options.decimalMark;
    for (const PercentageSet &set : options.percentages)
        applyPercentageSet(set, settings);
    if (options.exactShares)
        settings.ExactShares = true;

    auto text = std::make_unique<QString>(readInput(options.input));
    // A grid takes about 12 bytes of heap per character of import text
    // (1,000,000 lines, 45 M characters: about 500 MB).
    PrepareHeapForLargeGrid(std::size_t(text->size()) * 12);
    SplitEngine engine;
    engine.BuildGrid(*text, settings.splitRules());
    text.reset();
    if (options.split) {
        engine.CalculateAllSplits(settings.splitRules());
        engine.CalculateTotals(settings.splitRules());
    }
    OutputData data;
    data.decimal = engine.SystemFormat().decimal;
    if (options.format == GridText::Format::Unallocated) {
        const Reconcile::Report report =
            Reconcile::Build(engine.grid(), engine.InputLines(), settings.splitRules(), data.decimal);
        data.report = Reconcile::ReportText(report).toUtf8();
    }
    writeOutput(engine.grid(), options, data);
    return ExitOk;
}

} // namespace

int main(int argc, char *argv[])
{
    // A file-size limit makes a write fail with "File too large" instead of
    // ending the process without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    holdClosedStandardDescriptors();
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
        "or semicolons when the decimal mark is a comma; RFC 4180 quoting; a text that\n"
        "would run as a formula gets a leading '), xls (the spreadsheet file the window\n"
        "saves), xlsx (Excel workbook, amounts as numbers), totals (one line per column:\n"
        "header, a tab, the Grand Total), unallocated (each line whose shares do not add\n"
        "up to its amount: input line, agents, amount, shares, difference, reason; then\n"
        "\"Total unallocated\", the amount and the number of lines). Default: from the\n"
        "output's extension (%1; none: tsv); another extension needs --format.\n"
        "\n"
        "Exit status: 0 success; 1 bad input, refused percentages or a file error (the\n"
        "message goes to standard error and no output file is created or changed);\n"
        "2 usage error.").arg(GridText::knownExtensions()));
    // Only -h and --help: the parser's own help option would also offer
    // --help-all, which has nothing more to show here.
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Displays help on commandline options."));
    parser.addOption(helpOption);
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption settingsOption(
        QStringLiteral("settings"),
        QStringLiteral("Settings file to read (never written); it must exist. "
                       "Default: the program's own quorvane.ini."),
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
        QStringLiteral("Output format: tsv, csv, xls, xlsx, totals or unallocated."),
        QStringLiteral("FORMAT"));
    const QCommandLineOption outputOption(
        QStringList{QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Write to PATH instead of standard output (- for standard output)."),
        QStringLiteral("PATH"));
    const QCommandLineOption exactSharesOption(
        QStringLiteral("exact-shares"),
        QStringLiteral("Shares that add up to each line's amount exactly (the percentages as weights, "
                       "largest remainder; exact column totals), as the settings key ExactShares=1."));
    const QCommandLineOption decimalMarkOption(
        QStringLiteral("decimal-mark"),
        QStringLiteral("Number format of amounts, read and written: . (point decimal, comma thousands) "
                       "or , (comma decimal, point thousands). Default: the settings file's DecimalMark, "
                       "else the system locale."),
        QStringLiteral(".|,"));
    parser.addOption(settingsOption);
    parser.addOption(decimalMarkOption);
    parser.addOption(noSplitOption);
    parser.addOption(exactSharesOption);
    parser.addOption(percentagesOption);
    parser.addOption(formatOption);
    parser.addOption(outputOption);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Import text file; - or absent for standard input."),
                                 QStringLiteral("[FILE]"));

    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    try {
        if (parser.isSet(helpOption)) {
            // The first line names the program as users type it, not its full path.
            QString help = parser.helpText();
            const qsizetype firstBreak = help.indexOf(u'\n');
            help.replace(0, firstBreak, QStringLiteral("Usage: quorvane-split [options] [FILE]"));
            printAndClose(help.toUtf8());
            return ExitOk;
        }
        if (parser.isSet(versionOption)) {
            printAndClose(QByteArrayLiteral("quorvane-split " QUORVANE_VERSION "\n"));
            return ExitOk;
        }
    } catch (const QvError &error) {
        printError(error.message());
        return ExitFailure;
    }

    Options options;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return usageError(QStringLiteral("only one input file may be given"));
    if (!positional.isEmpty()) {
        options.input = positional.first();
        if (options.input.isEmpty())
            return usageError(QStringLiteral("the input file name is empty (use - for standard input)"));
    }

    options.settingsGiven = parser.isSet(settingsOption);
    options.settingsPath = options.settingsGiven ? parser.value(settingsOption) : TSettings::DefaultPath();
    if (options.settingsPath.isEmpty())
        return usageError(QStringLiteral("--settings needs a file name"));
    options.split = !parser.isSet(noSplitOption);
    options.exactShares = parser.isSet(exactSharesOption);
    if (parser.isSet(outputOption)) {
        options.output = parser.value(outputOption);
        if (options.output.isEmpty())
            return usageError(QStringLiteral("the output file name is empty (use - for standard output)"));
    }
    if (parser.isSet(formatOption)) {
        if (!GridText::parseFormat(parser.value(formatOption), options.format))
            return usageError(QStringLiteral("unknown format '%1' (use tsv, csv, xls, xlsx, totals or unallocated)")
                                  .arg(parser.value(formatOption)));
    } else if (!isStdio(options.output)) {
        if (!GridText::formatForPath(options.output, options.format))
            return usageError(QStringLiteral("cannot tell the format from the extension '.%1' of '%2' "
                                             "(use --format, or one of %3)")
                                  .arg(QFileInfo(options.output).suffix(), options.output,
                                       GridText::knownExtensions()));
    }
    if (parser.isSet(decimalMarkOption)) {
        const QString mark = parser.value(decimalMarkOption);
        if (mark != u"." && mark != u",")
            return usageError(QStringLiteral("--decimal-mark must be . or , not '%1'").arg(mark));
        options.decimalMark = mark;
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
    if (outputIsInput(options))
        return usageError(QStringLiteral("the output '%1' is the input file; choose another output")
                              .arg(options.output));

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
