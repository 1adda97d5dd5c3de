/*
 * Builds resistor networks as trees and brings them to the form in which they can be compared.
 * Join only links two networks and leaves the group's total at 0; Canonical then works from the
 * leaves up, merging, ordering and totalling. Compare reads those totals, so it means something
 * only for networks that have been through Canonical. The counting and formula methods walk the
 * tree recursively and stop at parts.
 */
#include "seriesparallel/core/Network.h"

#include "seriesparallel/core/Total.h"

#include <algorithm>
#include <set>

TNetwork TNetwork::Join(TKind kind, TNetwork a, TNetwork b) {
    TNetwork group{kind, 0, {}};
    group.Members.push_back(std::move(a));
    group.Members.push_back(std::move(b));
    return group;
}

int TNetwork::PartCount() const {
    if (Kind == Part) return 1;
    int count = 0;
    for (const TNetwork& m : Members)
        count += m.PartCount();
    return count;
}

std::vector<double> TNetwork::PartValues() const {
    if (Kind == Part) return {Ohms};
    std::vector<double> values;
    for (const TNetwork& m : Members) {
        const std::vector<double> inner = m.PartValues();
        values.insert(values.end(), inner.begin(), inner.end());
    }
    return values;
}

int TNetwork::DistinctValues() const {
    const std::vector<double> values = PartValues();
    // Values count as the same only when their doubles are exactly equal.
    return static_cast<int>(std::set<double>(values.begin(), values.end()).size());
}

QString TNetwork::Formula(QChar separator) const {
    if (Kind == Part) return FormatTotalText(Ohms, separator);
    const QString joint = Kind == Series ? QStringLiteral(" + ") : QStringLiteral(" ‖ ");
    QString text;
    for (const TNetwork& m : Members) {
        if (!text.isEmpty()) text += joint;
        // A nested group is always bracketed, a part never.
        text += m.Kind == Part ? m.Formula(separator) : '(' + m.Formula(separator) + ')';
    }
    return text;
}

int Compare(const TNetwork& a, const TNetwork& b) {
    // The larger total sorts first, hence -1 for the greater one; kind and member count only break
    // ties between equal totals.
    if (a.Ohms != b.Ohms) return a.Ohms > b.Ohms ? -1 : 1;
    if (a.Kind != b.Kind) return a.Kind < b.Kind ? -1 : 1;
    if (a.Members.size() != b.Members.size()) return a.Members.size() < b.Members.size() ? -1 : 1;
    for (size_t i = 0; i < a.Members.size(); ++i)
        if (const int order = Compare(a.Members[i], b.Members[i])) return order;
    return 0;
}

TNetwork Canonical(TNetwork network) {
    if (network.Kind == TNetwork::Part) return network;
    std::vector<TNetwork> members;
    for (TNetwork& m : network.Members) {
        TNetwork inner = Canonical(std::move(m));
        // The inner group is already canonical, so none of its members shares its kind and lifting
        // one level is enough: 1 + (2 + 3) gives the members 1, 3, 2, sorted below to 3, 2, 1.
        if (inner.Kind == network.Kind) {
            for (TNetwork& nested : inner.Members)
                members.push_back(std::move(nested));
        } else {
            members.push_back(std::move(inner));
        }
    }
    // Sorting must precede the sum, since floating-point addition can round differently in another
    // order.
    std::sort(members.begin(), members.end(),
              [](const TNetwork& a, const TNetwork& b) { return Compare(a, b) < 0; });
    long double sum = 0;
    for (const TNetwork& m : members)
        sum += network.Kind == TNetwork::Series ? static_cast<long double>(m.Ohms) : 1.0L / m.Ohms;
    network.Ohms = static_cast<double>(network.Kind == TNetwork::Series ? sum : 1.0L / sum);
    network.Members = std::move(members);
    return network;
}
