#pragma once
// The commands of bandwise-cli, and what the decoding commands share with the
// reverse lookup: band sets with the fields the Color Code page shows for
// them, the names of the series and the SMD code systems.

#include "bands/core/ESeries.h"
#include "cli/CommandLine.h"

#include <QString>
#include <QStringList>

#include <array>
#include <iosfwd>
#include <vector>

namespace BandwiseCli {

int RunBands(const TCommandLine& line, std::istream& in, std::ostream& out, std::ostream& err);
int RunSmd(const TCommandLine& line, std::istream& in, std::ostream& out, std::ostream& err);
int RunValue(const TCommandLine& line, std::ostream& out);
int RunTotal(const TCommandLine& line, std::ostream& out);
int RunCombine(const TCommandLine& line, std::ostream& out);
int RunDivider(const TCommandLine& line, std::ostream& out);
int RunName(const TCommandLine& line, std::ostream& out);
int RunPhoto(const TCommandLine& line, std::ostream& out);

// "E6" ... "E192".
QString SeriesName(TESeries series);

struct TBandSet {
    int Count = 0;
    std::array<TBandColor, 7> Colors{}; // positions 1..Count, as DecodeBands takes them
};

// The fields of the Color Code page for a complete band set.
struct TBandsShown {
    QString Value, Tolerance, TempCoefficient;
    double TolerancePercent;
    int Ppm;
    std::array<QString, kSeriesCount> Series;
};

TBandsShown ShowBands(const TBandSet& set);
QStringList ColorNames(const TBandSet& set);

struct TCodeSystem {
    int Type;
    const char* Name;                  // as the SMD page's type list shows it
    std::vector<const char*> Spelling; // for --type, in any letter case
};

extern const std::array<TCodeSystem, 4> kCodeSystems;

} // namespace BandwiseCli
