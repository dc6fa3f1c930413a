#pragma once

#include <QString>
#include <exception>

// The one exception type of the core. It carries the text shown to the user;
// for an import failure it also names the 1-based input line (0 = none).
class QvError : public std::exception
{
public:
    explicit QvError(QString message, int line = 0)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8()), m_line(line) {}

    const QString &message() const noexcept { return m_message; }
    int line() const noexcept { return m_line; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
    int m_line;
};

// Messages shared by several places.
namespace QvText {
// The part of a user's text a message quotes: at most QuoteLimit characters
// (a surrogate pair is never cut), then "…" when the text was longer.
constexpr qsizetype QuoteLimit = 60;
inline QString quoted(QStringView text)
{
    if (text.size() <= QuoteLimit)
        return text.toString();
    qsizetype n = QuoteLimit;
    if (text[n - 1].isHighSurrogate())
        --n;
    return text.first(n).toString() + QChar(0x2026);
}
inline QString notAFloat(QStringView text)
{ return QStringLiteral("'%1' is not a valid floating point value").arg(quoted(text)); }
inline QString outOfRange(QStringView text)
{ return QStringLiteral("'%1' is out of range").arg(quoted(text)); }
inline QString notAnInteger(QStringView text)
{ return QStringLiteral("'%1' is not a valid integer value").arg(quoted(text)); }
inline QString unableToWrite(const QString &path)
{ return QStringLiteral("Unable to write to %1").arg(path); }
inline QString cannotOpen(const QString &path, const QString &reason)
{ return QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason); }
inline QString cannotCreate(const QString &path, const QString &reason)
{ return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason); }
inline QString streamWriteError() { return QStringLiteral("Stream write error"); }
// what: a quoted path ("\"/tmp/a.xls\"") or "standard output"; reason: the
// system's description ("No space left on device").
inline QString cannotWrite(const QString &what, const QString &reason)
{ return QStringLiteral("Cannot write to %1. %2").arg(what, reason); }
inline QString cannotRead(const QString &what, const QString &reason)
{ return QStringLiteral("Cannot read %1. %2").arg(what, reason); }
}
