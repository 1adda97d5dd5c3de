#pragma once
// A series–parallel network of resistors, in one canonical form: groups of
// the same kind are merged ((a + b) + c is a + b + c) and the members of a
// group are ordered from the largest total down, so that two ways of writing
// one network compare equal and give the same total to the last bit.

#include <QString>

#include <vector>

struct TNetwork {
    enum TKind : char { Part, Series, Parallel };
    TKind Kind = Part;
    double Ohms = 0; // the part's value, or the group's total once canonical
    std::vector<TNetwork> Members;

    static TNetwork Single(double ohms) { return {Part, ohms, {}}; }
    static TNetwork Join(TKind kind, TNetwork a, TNetwork b);

    int PartCount() const;
    // The part values in the order the formula names them.
    std::vector<double> PartValues() const;
    int DistinctValues() const;
    // "(4.7 kΩ ‖ 10 kΩ) + 220 Ω".
    QString Formula(QChar separator) const;
};

// Merges groups, orders members and computes every total (long double sums,
// members added in their canonical order).
TNetwork Canonical(TNetwork network);

// An order of canonical networks: by total, then structure; 0 when equal.
int Compare(const TNetwork& a, const TNetwork& b);
