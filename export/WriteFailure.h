#pragma once

#include "common/AtomicFile.h"
#include "common/Error.h"

#include <QFileDevice>
#include <QString>

// The message for a failed step of writing a spreadsheet to fullPath (an
// absolute path): "Cannot write to" when a write or the final flush fails,
// "Cannot create" when the file cannot be opened or put in its place.
inline QString SpreadsheetWriteFailure(const QString &fullPath, AtomicWriteStep step, const QFileDevice &file)
{
    if (step == AtomicWriteStep::Write
        || (step == AtomicWriteStep::Commit && file.error() != QFileDevice::RenameError))
        return QvText::cannotWrite(u'"' + fullPath + u'"', file.errorString());
    return QvText::cannotCreate(fullPath, file.errorString());
}
