#pragma once

// Test helpers for running the command-line tool as a user would.

#include <QByteArray>
#include <QDebug>
#include <QLatin1Char>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <functional>

struct Result
{
    int code = -1;      // the exit status; -1 not started or timed out, -2 ended by a signal
    QByteArray out;
    QByteArray err;
};

// Joins rows into the text form: cells by sep, every row ended by LF.
inline QByteArray rows(const QList<QStringList> &cells, char sep = '\t')
{
    QByteArray text;
    for (const QStringList &row : cells) {
        text += row.join(QLatin1Char(sep)).toUtf8();
        text += '\n';
    }
    return text;
}

// Runs program with args in workDir under locale (LC_ALL and LANG), feeds it
// input and closes its standard input; prepare may adjust the process before
// it starts.
inline Result runTool(const QString &program, const QString &workDir, const QStringList &args,
                      const QByteArray &input = QByteArray(), const QString &locale = QStringLiteral("C.UTF-8"),
                      const std::function<void(QProcess &)> &prepare = {})
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("LANG"), locale);
    process.setProcessEnvironment(env);
    if (prepare)
        prepare(process);
    process.start(program, args);
    Result result;
    if (!process.waitForStarted(30000)) {
        qWarning() << "cannot start" << program << process.errorString();
        return result;
    }
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        qWarning() << "timed out:" << args;
        return result;
    }
    result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}
