// The reverse lookup against the decoders of the pages: for every E192 value
// over the decades the markings reach (and one beyond each end), every band
// set and SMD code that `value` prints decodes to the value itself, every
// nearest value it offers decodes to what it says, and it finds a marking
// exactly when some marking of that kind shows the value.
#include "bands/core/BandEncode.h"
#include "bands/core/ESeries.h"
#include "cli/Cli.h"
#include "foundation/core/NumberText.h"
#include "foundation/core/ResistanceText.h"
#include "smd/core/SmdDecode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace {

// Values are compared as the text of the exact decimal: "4.75 kΩ".
QString Key(const TDecimal& v) {
    return FormatSmdValue(v.ToDouble());
}
// A text a page shows, milliohms included, as such a key.
QString KeyOfShown(const QString& text) {
    const auto typed = ReadResistance(text);
    return typed ? Key(ExactOhms(*typed)) : QStringLiteral("unreadable '%1'").arg(text);
}

QString DecodeColors(const QJsonArray& names) {
    std::array<TBandColor, 7> colors{};
    const int count = static_cast<int>(names.size());
    for (int p = 1; p <= count; ++p)
        colors[static_cast<size_t>(p)] = BandColorFromName(names[p - 1].toString()).value_or(0);
    TBandResult result = DecodeBands(count, colors.data());
    NormalizeValue(result.Value, result.ValueUnit);
    return FormatValueText(result);
}

// Every value some band set of `count` bands decodes to.
std::set<QString> BandValues(int count) {
    const int digitCount = count >= 5 ? 3 : 2;
    const int limit = digitCount == 3 ? 1000 : 100;
    std::set<QString> values;
    for (int digits = 0; digits < limit; ++digits) {
        for (TBandColor multiplier = bcBlack; multiplier <= bcSilver; ++multiplier) {
            std::array<TBandColor, 7> colors{};
            for (int p = digitCount, rest = digits; p >= 1; --p, rest /= 10)
                colors[static_cast<size_t>(p)] = bcBlack + rest % 10;
            colors[static_cast<size_t>(digitCount + 1)] = multiplier;
            for (int p = digitCount + 2; p <= count; ++p)
                colors[static_cast<size_t>(p)] = bcBrown;
            TBandResult result = DecodeBands(count, colors.data());
            NormalizeValue(result.Value, result.ValueUnit);
            values.insert(FormatValueText(result));
        }
    }
    return values;
}

// Every value some code of `type` decodes to (2,5,10% codes at 2 % only):
// all codes of the page's characters, digits, R and M for "4-digit".
std::set<QString> CodeValues(int type) {
    const QString characters = type == sctFourDigit ? QStringLiteral("0123456789RM")
                                                    : QStringLiteral("0123456789RMABCDEFHSXYZ");
    const int length = type == sctFourDigit ? 4 : 3;
    std::set<QString> values;
    std::vector<qsizetype> at(static_cast<size_t>(length), 0);
    for (;;) {
        QString code;
        for (const qsizetype i : at)
            code += characters[i];
        if (const auto decoded = DecodeSmdCode(type, code, '.'))
            if (!decoded->ToleranceText || *decoded->ToleranceText == QLatin1String("2 %"))
                values.insert(KeyOfShown(decoded->ValueText));
        size_t k = 0;
        while (k < at.size() && ++at[k] == characters.size())
            at[k++] = 0;
        if (k == at.size()) break;
    }
    return values;
}

TEST(CliRoundTrip, EveryE192ValueComesBackThroughTheDecoders) {
    SetDecimalSeparatorForTesting('.');
    std::map<int, std::set<QString>> bandValues;
    for (const int count : {3, 4, 5, 6})
        bandValues[count] = BandValues(count);
    const std::map<QString, int> types{{"3-digit", sctThreeDigit},
                                       {"4-digit", sctFourDigit},
                                       {"EIA-96", sctEia96},
                                       {"2,5,10%", sctTwoFiveTen}};
    std::map<QString, std::set<QString>> codeValues;
    for (const auto& [name, type] : types)
        codeValues[name] = CodeValues(type);

    int failures = 0, markings = 0;
    std::map<QString, int> exact;
    const auto check = [&](bool ok, const QString& what) {
        ++markings;
        if (!ok && ++failures <= 20) ADD_FAILURE() << what.toStdString();
    };

    // 1.00 mΩ .. 9.88 TΩ: below every band set, above every code.
    for (int power = -5; power <= 10; ++power) {
        for (const int entry : SeriesTable(esE192)) {
            const QString value = Key(TDecimal{entry, power});
            std::stringstream in, out, err;
            const int code = RunCli({"value", value, "--json"}, in, out, err);
            const QJsonObject json =
                QJsonDocument::fromJson(QByteArray::fromStdString(out.str())).object();
            if (code != 0 || json["value"].toString() != value) {
                check(false, value + ": exit " + QString::number(code) + ", " +
                                 QString::fromStdString(out.str() + err.str()));
                continue;
            }
            for (const QJsonValue item : json["bands"].toArray()) {
                const QJsonObject row = item.toObject();
                const int count = row["bands"].toInt();
                const QString label = QStringLiteral("%1 bands, %2: ").arg(count).arg(value);
                const bool showable = bandValues[count].count(value) > 0;
                check(row["exact"].toBool() == showable, label + "exact is wrong");
                if (row["exact"].toBool()) {
                    ++exact[QString::number(count)];
                    check(DecodeColors(row["colors"].toArray()) == value,
                          label + "decodes to " + DecodeColors(row["colors"].toArray()));
                } else {
                    const QJsonObject nearest = row["nearest"].toObject();
                    check(DecodeColors(nearest["colors"].toArray()) == nearest["value"].toString(),
                          label + "the nearest value decodes to " +
                              DecodeColors(nearest["colors"].toArray()));
                }
            }
            for (const QJsonValue item : json["smd"].toArray()) {
                const QJsonObject row = item.toObject();
                const QString name = row["type"].toString();
                const QString label = name + ", " + value + ": ";
                const bool showable = codeValues[name].count(value) > 0;
                check(row["exact"].toBool() == showable, label + "exact is wrong");
                const QJsonObject marking = row["exact"].toBool() ? row : row["nearest"].toObject();
                const auto decoded = DecodeSmdCode(types.at(name), marking["code"].toString(), '.');
                const QString expected =
                    row["exact"].toBool() ? value : KeyOfShown(marking["value"].toString());
                check(decoded && KeyOfShown(decoded->ValueText) == expected,
                      label + marking["code"].toString() + " decodes to " +
                          (decoded ? decoded->ValueText : QStringLiteral("Error")));
                if (row["exact"].toBool()) ++exact[name];
            }
        }
    }
    EXPECT_EQ(failures, 0) << "of " << markings << " markings";
    // How much of the sweep each marking showed: two digits show the entries
    // ending in 0 over 12 decades (0.1 Ω to 99 GΩ), and 0.01 and 0.02 Ω with
    // a Black first digit; three digits all entries over 12 decades (1 Ω to
    // 988 GΩ) and the same below; EIA-96 the E96 entries over 9 multipliers.
    const auto table = SeriesTable(esE192);
    const auto tens = std::count_if(table.begin(), table.end(), [](int e) { return e % 10 == 0; });
    const auto hundreds =
        std::count_if(table.begin(), table.end(), [](int e) { return e % 100 == 0; });
    EXPECT_EQ(exact["4"], 12 * tens + hundreds);
    EXPECT_EQ(exact["6"], 12 * 192 + tens + hundreds);
    EXPECT_EQ(exact["EIA-96"], 9 * 96);
    SetDecimalSeparatorForTesting(QChar());
}

} // namespace
