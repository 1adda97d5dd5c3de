// bandwise-cli combine and divider: their text, their JSON and their errors.
#include "cli/Cli.h"
#include "foundation/core/NumberText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Result {
    int exit;
    std::string out, err;
};

Result RunCommand(const std::vector<QString>& args) {
    QStringList list(args.begin(), args.end());
    std::stringstream in, out, err;
    const int exit = RunCli(list, in, out, err);
    return {exit, out.str(), err.str()};
}

QJsonObject Json(const Result& r) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
}

class Combine : public testing::Test {
  protected:
    void SetUp() override {
        SetDecimalSeparatorForTesting('.');
        // A test that writes stock files has nothing to work with if the folder could not be made;
        // a fatal failure in SetUp skips the test body.
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { SetDecimalSeparatorForTesting(QChar()); }
    // Writes a stock file and returns its path. The QFile is closed when the function returns, so
    // the content is written out before the CLI opens it. It uses EXPECT because ASSERT needs a
    // function that returns void. `text` ends at its first NUL.
    QString File(const char* name, const char* text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }
    // A new folder for each test, removed with its content when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(Combine, PrintsTheBestNetworksBestFirst) {
    // E3 has 10, 22 and 47 per decade, so 33 Ω needs two parts. 22 + 10 = 32 is 1 / 33 or 3.03 %
    // low, and at 20 % it spans 32 * 0.8 = 25.6 to 32 * 1.2 = 38.4. 100 ‖ 47 = 4700 / 147 = 31.973
    // comes second at -3.113 %.
    const Result r = RunCommand({"combine", "33", "--series", "E3", "--top", "3", "--max", "1k"});
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.out, "Target 33 Ω, E3, up to 2 parts, worst case at 20 %\n"
                     "22 Ω + 10 Ω   32 Ω      -3.03 %   25.6 Ω to 38.4 Ω, covers the target\n"
                     "100 Ω ‖ 47 Ω  31.973 Ω  -3.113 %  25.578 Ω to 38.367 Ω, covers the target\n"
                     "220 Ω ‖ 47 Ω  38.727 Ω  +17.35 %  30.981 Ω to 46.472 Ω, covers the target\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(Combine, JsonHoldsOhmsPartsFormulaAndWorstCase) {
    const QJsonObject top = Json(RunCommand({"--json", "combine", "5432.1", "--parts", "3"}));
    EXPECT_EQ(top["target"].toDouble(), 5432.1);
    const QJsonArray results = top["results"].toArray();
    ASSERT_EQ(results.size(), 10);
    const QJsonObject best = results[0].toObject();
    EXPECT_EQ(best["formula"].toString(), "110 kΩ ‖ 24 kΩ ‖ 7.5 kΩ");
    EXPECT_EQ(best["parts"].toArray(), (QJsonArray{110000, 24000, 7500}));
    EXPECT_NEAR(best["ohms"].toDouble(), 1 / (1 / 110e3 + 1 / 24e3 + 1 / 7.5e3), 1e-9);
    // 1 / (1/110000 + 1/24000 + 1/7500) is 5432.09877, which is 0.00123 below 5432.1: -2.27e-7 as
    // a fraction, -2.27e-5 in percent.
    EXPECT_NEAR(best["errorPercent"].toDouble(), -2.2727e-5, 1e-9);
    const QJsonArray worst = best["worstCase"].toArray();
    // When every part drifts by the same factor, a network of them drifts by that factor too, so 5
    // % on the parts is 5 % on the whole.
    EXPECT_NEAR(worst[0].toDouble(), best["ohms"].toDouble() * 0.95, 1e-9);
    EXPECT_NEAR(worst[1].toDouble(), best["ohms"].toDouble() * 1.05, 1e-9);
    EXPECT_TRUE(best["coversTarget"].toBool());
    // Ranked by the size of the error, whatever its sign.
    for (qsizetype i = 1; i < results.size(); ++i)
        EXPECT_LE(std::abs(results[i - 1].toObject()["errorPercent"].toDouble()),
                  std::abs(results[i].toObject()["errorPercent"].toDouble()));
}

TEST_F(Combine, StockListsAndExclusionsChooseTheParts) {
    // Covers a comment line, a blank line and a comment after a value, none of which may become a
    // part.
    const QString stock = File("drawer.txt", "# top drawer\n4k7\n10k\n220\n\n1k  # last ones\n");
    const QJsonArray results =
        Json(RunCommand({"--json", "combine", "3k4", "--stock", stock, "--parts", "3", "--top", "1",
                         "--exclude", "1k"}))["results"]
            .toArray();
    ASSERT_EQ(results.size(), 1);
    // 10 kΩ ‖ 4.7 kΩ is 3197.3 Ω; with 220 Ω it is 3417.3 Ω, 0.51 % above 3.4 kΩ. The 1 kΩ is in
    // the file but excluded.
    EXPECT_EQ(results[0].toObject()["formula"].toString(), "(10 kΩ ‖ 4.7 kΩ) + 220 Ω");
}

TEST_F(Combine, DividersGiveRatioVoutCurrentAndWorstCase) {
    const QJsonObject top =
        Json(RunCommand({"--json", "divider", "--vin", "5", "--vout", "2.5", "--total-min", "15k",
                         "--total-max", "25k", "--top", "1"}));
    EXPECT_EQ(top["ratio"].toDouble(), 0.5);
    const QJsonObject best = top["results"].toArray()[0].toObject();
    // Of the exact halves, the total nearest 10 kΩ that the range allows.
    EXPECT_EQ(best["r1"].toObject()["ohms"].toDouble(), 7500);
    EXPECT_EQ(best["r2"].toObject()["parts"].toArray(), QJsonArray{7500});
    EXPECT_EQ(best["ratio"].toDouble(), 0.5);
    EXPECT_EQ(best["errorPercent"].toDouble(), 0);
    EXPECT_EQ(best["vout"].toDouble(), 2.5);
    EXPECT_EQ(best["current"].toDouble(), 5.0 / 15000);
    // The extremes come from the legs drifting apart: with R1 5 % high and R2 5 % low, 5 V * 7125
    // / (7875 + 7125) is 2.375 V; the other way round it is 2.625 V.
    EXPECT_EQ(best["voutWorstCase"].toArray(), (QJsonArray{2.375, 2.625}));

    // 2.2 kΩ / (6.6 kΩ + 2.2 kΩ) is 0.25, and 12 V over 8.8 kΩ is 1.364 mA. At 20 % the output
    // runs from 12 * 1.76 / (1.76 + 7.92) = 2.1818 V to 12 * 2.64 / (2.64 + 5.28) = 4 V.
    const Result text = RunCommand({"divider", "--vin", "12", "--ratio", "0.25", "--parts-per-leg",
                                    "2", "--top", "1", "--series", "E6", "--max", "100k"});
    EXPECT_EQ(text.exit, 0);
    // Without a range, of the exact quarters the one nearest 10 kΩ: not
    // 1.5 Ω over 1 Ω ‖ 1 Ω, which would draw 6 A.
    EXPECT_EQ(text.out,
              "Ratio 0.25 of 12 V, E6, worst case at 20 %\n"
              "R1 (top)         R2 (bottom)  Ratio  Error  Vout  Vout worst case  Current\n"
              "3.3 kΩ + 3.3 kΩ  2.2 kΩ       0.25   0 %    3 V   2.1818 V to 4 V  1.364 mA\n");
}

TEST_F(Combine, NamesWhatIsWrong) {
    const QString bad = File("bad.txt", "4k7\n# fine\nten k\n");
    const QString empty = File("empty.txt", "# nothing yet\n");
    const QString huge = File("huge.txt", "1k\n1e200\n");
    // 1e308 still fits a double and 1e999 in the next file does not; both get the same message
    // about the range of parts.
    const QString top = File("top.txt", "1e308\n");
    const QString beyond = File("beyond.txt", "1k\n1e999\n");
    const QString parts = " is beyond the values of parts (1 mΩ to 1000 GΩ)";
    const QString targets = " is beyond what the finder searches for (0.1 mΩ to 10000 GΩ)";
    struct Case {
        std::vector<QString> args;
        int exit;
        QString message;
    };
    // Exit code 2 marks a wrongly written command line, 1 a value or file that cannot be used.
    // `bad` next to --series still gives the clash, so that is checked before the stock is read.
    // E192 from 1 mΩ to 100 GΩ spans 14 decades: 14 * 192 = 2688 values, plus the upper end
    // itself, make 2689. --exclude 1R0 removes the one value that --min 1 --max 1 leaves, so
    // values are matched by number and not by spelling. A --ratio of 1 is refused, as the ends of
    // its range do not belong to it.
    const Case cases[] = {
        {{"combine"}, 2, "bandwise-cli: combine takes one value, the target"},
        {{"combine", "1k", "--parts", "5"},
         2,
         "bandwise-cli: --parts takes a whole number from 1 to 4"},
        {{"combine", "1k", "--top", "0"},
         2,
         "bandwise-cli: --top takes a whole number from 1 to 1000"},
        {{"combine", "1k", "--series", "E25"},
         2,
         "bandwise-cli: unknown series 'E25' (did you mean E24?) (E3, E6, E12, E24, E48, E96 or "
         "E192)"},
        // A number between two series suggests neither, however alike it is spelt.
        {{"combine", "1k", "--series", "E7"},
         2,
         "bandwise-cli: unknown series 'E7' (E3, E6, E12, E24, E48, E96 or E192)"},
        {{"combine", "1k", "--series", "E2r4"},
         2,
         "bandwise-cli: unknown series 'E2r4' (did you mean E24?) (E3, E6, E12, E24, E48, E96 or "
         "E192)"},
        {{"combine", "-5"}, 1, "bandwise-cli: '-5' is not a positive resistance"},
        {{"combine", "1k", "--series", "E12", "--stock", bad},
         2,
         "bandwise-cli: --series and --stock exclude each other"},
        {{"combine", "4x7"},
         1,
         "bandwise-cli: '4x7' is not a resistance (write it as 4700, 4.7k, 4k7 or \"4.7 kΩ\")"},
        {{"combine", "0"}, 1, "bandwise-cli: the target must be above 0 Ω"},
        {{"combine", "1k", "--stock", bad},
         1,
         "bandwise-cli: " + bad + ":3: 'ten k' is not a resistance"},
        {{"combine", "1k", "--stock", empty}, 1, "bandwise-cli: '" + empty + "': holds no values"},
        {{"combine", "1k", "--stock", dir.filePath("none.txt")},
         1,
         "bandwise-cli: '" + dir.filePath("none.txt") + "': no such file"},
        {{"combine", "1k", "--stock", dir.path()},
         1,
         "bandwise-cli: '" + dir.path() + "': is a folder, not a file"},
        {{"combine", "1k", "--min", "5k", "--max", "4k"},
         1,
         "bandwise-cli: the range --min to --max holds no resistance"},
        {{"combine", "1k", "--series", "E3", "--min", "1", "--max", "1", "--exclude", "1R0"},
         1,
         "bandwise-cli: no values are left to choose from"},
        {{"combine", "1k", "--series", "E192", "--min", "1m", "--max", "100G"},
         1,
         "bandwise-cli: too many values (2689); narrow --min and --max to at most 2500"},
        {{"combine", "1k", "--tolerance", "150"},
         1,
         "bandwise-cli: '150' is no tolerance (0 to under 100 %)"},
        {{"divider", "--ratio", "0.5"}, 2, "bandwise-cli: divider needs --vin"},
        {{"divider", "--vin", "5"}, 2, "bandwise-cli: divider needs one of --vout and --ratio"},
        {{"divider", "--vin", "5", "--vout", "2", "--ratio", "0.4"},
         2,
         "bandwise-cli: divider needs one of --vout and --ratio"},
        {{"divider", "5", "--vin", "5", "--ratio", "0.4"},
         2,
         "bandwise-cli: divider takes options only, not '5'"},
        {{"divider", "--vin", "5", "--ratio", "0.4", "--parts-per-leg", "3"},
         2,
         "bandwise-cli: --parts-per-leg takes a whole number from 1 to 2"},
        {{"divider", "--vin", "five", "--ratio", "0.4"},
         1,
         "bandwise-cli: 'five' is not a voltage (--vin)"},
        {{"divider", "--vin", "5", "--vout", "6"},
         1,
         "bandwise-cli: --vout must lie between 0 V and --vin"},
        {{"divider", "--vin", "5", "--ratio", "1"},
         1,
         "bandwise-cli: --ratio must lie between 0 and 1"},
        {{"divider", "--vin", "5", "--ratio", "0.5", "--total-min", "20k", "--total-max", "10k"},
         1,
         "bandwise-cli: the range --total-min to --total-max is empty"},
        // Values no part has, targets beyond what parts make, voltages beyond
        // circuits', and a range that holds no divider.
        {{"combine", "2k", "--stock", huge, "--parts", "4"},
         1,
         "bandwise-cli: " + huge + ":2: '1e200'" + parts},
        {{"divider", "--vin", "5", "--ratio", "0.5", "--stock", top, "--parts-per-leg", "2"},
         1,
         "bandwise-cli: " + top + ":1: '1e308'" + parts},
        {{"combine", "1k", "--stock", beyond},
         1,
         "bandwise-cli: " + beyond + ":2: '1e999'" + parts},
        {{"combine", "1k", "--series", "E3", "--min", "1e150", "--max", "1e155", "--parts", "3"},
         1,
         "bandwise-cli: --min '1e150'" + parts},
        {{"combine", "1k", "--max", "2000G"}, 1, "bandwise-cli: --max '2000G'" + parts},
        {{"divider", "--vin", "5", "--ratio", "0.1", "--min", "0.1m"},
         1,
         "bandwise-cli: --min '0.1m'" + parts},
        {{"combine", "1e-300", "--top", "3"}, 1, "bandwise-cli: the target '1e-300'" + targets},
        {{"combine", "1e20"}, 1, "bandwise-cli: the target '1e20'" + targets},
        {{"combine", "1e-200", "--min", "1e-200", "--max", "1e-199"},
         1,
         "bandwise-cli: the target '1e-200'" + targets},
        {{"divider", "--vin", "1e308", "--vout", "1e-300"},
         1,
         "bandwise-cli: --vin must lie between 1 µV and 1 MV"},
        {{"divider", "--vin", "5", "--vout", "1e-9"},
         1,
         "bandwise-cli: --vout must lie between 1 µV and 1 MV"},
        {{"divider", "--vin", "5", "--ratio", "0.5", "--total-min", "1e300"},
         1,
         "bandwise-cli: no divider of these parts has a total within --total-min to --total-max"},
    };
    for (const Case& c : cases) {
        const Result r = RunCommand(c.args);
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(r.exit, c.exit);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message.toStdString());
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(Combine, StockThatIsNoFileIsRefusedAtOnce) {
    // A pipe with no writer would block a plain open for ever.
    const QString fifo = dir.filePath("fifo");
    // 0600 lets the test's own user open the pipe, so a refusal comes from its type and not from
    // permissions.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = File("large.txt", "");
    // Makes the empty file 1048577 bytes long, one more than 1 MiB, without writing them.
    ASSERT_EQ(truncate(QFile::encodeName(large).constData(), (1 << 20) + 1), 0);
    const QString device = " is a pipe, a device or a socket, not a file";
    // /dev/null would read as an empty list and /dev/zero would not end, so the kind of file has
    // to be checked before its content.
    const std::pair<QString, QString> cases[] = {
        {fifo, '\'' + fifo + "':" + device},
        {"/dev/null", "'/dev/null':" + device},
        {"/dev/zero", "'/dev/zero':" + device},
        {dir.path(), '\'' + dir.path() + "': is a folder, not a file"},
        {large, '\'' + large + "': too large for a stock list (over 1 MB)"},
    };
    for (const auto& [path, message] : cases) {
        const Result r = RunCommand({"combine", "1k", "--stock", path});
        EXPECT_EQ(r.exit, 1);
        EXPECT_EQ(r.err, "bandwise-cli: " + message.toStdString() + "\n");
    }
    // A line of a megabyte is quoted short, and escapes show what acts.
    const QString line =
        File("line.txt", ("1k\n\x1b[2J" + std::string((1 << 20) - 20, '7') + "\n").c_str());
    // The file is 3 + 4 + 1048556 + 1 = 1048564 bytes, 12 below 1 MiB, so it is read and fails on
    // its second line. The quote keeps 60 input characters: ESC and [2J are 4, and 56 sevens
    // follow; the longer spelling of ESC does not count towards the 60.
    const Result r = RunCommand({"combine", "1k", "--stock", line});
    EXPECT_EQ(r.err, "bandwise-cli: " + line.toStdString() + ":2: '\\x1b[2J" +
                         std::string(56, '7') + "…' is not a resistance\n");
}

TEST_F(Combine, HelpNamesBothCommands) {
    const Result r = RunCommand({"--help"});
    for (const char* text : {"combine VALUE", "divider --vin V", "--parts-per-leg", "--stock FILE"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
}

} // namespace
