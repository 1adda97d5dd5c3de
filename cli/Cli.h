#pragma once
// bandwise-cli: the decoders of the window's pages, and the reverse lookup
// from a value to its markings, for the terminal.

#include <QStringList>

#include <iosfwd>

enum TCliExit : int { ceDone = 0, ceFailed = 1, ceUsage = 2 };

// Runs one command line (without the program's name) and returns the exit
// code. Results go to `out`; messages to `err`; `in` is read for "-".
int RunCli(const QStringList& args, std::istream& in, std::ostream& out, std::ostream& err);
