#pragma once
// A stock list read from its file. The file is opened without waiting and
// checked before a byte is read, so a pipe with no writer, a device or a
// folder is refused at once, and a list is read in a bounded amount of memory.

#include "seriesparallel/core/Combine.h"

#include <QString>

#include <stdexcept>

// A stock list longer than this is not a list of parts at hand.
inline constexpr qint64 kMaxStockBytes = 1 << 20;

// What is wrong with the file itself, such as "no such file"; what() is a
// phrase to follow its name.
struct TStockFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The list the file holds (with its bad line, if one is bad); throws
// TStockFileError.
TStockList ReadStockFile(const QString& path);
