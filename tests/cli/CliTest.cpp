// bandwise-cli command lines: what they print, their exit codes and their
// error messages.
#include "cli/Cli.h"
#include "foundation/core/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

struct Result {
    int exit;
    std::string out, err;
};

// Runs the CLI in-process: the list holds the arguments without a program name, and string streams
// take the place of the standard ones, so the exit code and both outputs can be checked together.
// The arguments are UTF-8, as the Ω in some of them needs.
Result RunArgs(const std::vector<const char*>& args, const std::string& input = {}) {
    QStringList list;
    for (const char* a : args)
        list << QString::fromUtf8(a);
    std::stringstream in(input), out, err;
    const int exit = RunCli(list, in, out, err);
    return {exit, out.str(), err.str()};
}

// Without a newline find returns npos, and substr then gives the whole text.
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

class Cli : public testing::Test {
  protected:
    // Each test starts from '.', so the expected texts do not depend on the machine's locale; a
    // test that wants another separator sets it after this has run.
    void SetUp() override { SetDecimalSeparatorForTesting('.'); }
    void TearDown() override { SetDecimalSeparatorForTesting(QChar()); }
};

// The defaults let a case without standard input that succeeds give just its arguments and output.
struct OutputCase {
    std::vector<const char*> args;
    const char* out;
    const char* in = "";
    int exit = 0;
};

TEST_F(Cli, PrintsWhatThePagesShow) {
    // Exact output, so column padding and units count too. Worked examples from the 2,5,10% rows:
    // A30 is the 6th E24 value, 16, at 5 % (30 - 24 = 6), times 10, so 160 Ω; B57 is the 9th E12
    // value, 47, at 10 % (57 - 48 = 9), times 100, so 4.7 kΩ. For 0.047 Ω on 4 bands the smallest
    // multiplier is 0.01, and the E24 values below 0.1 Ω that fit are 0.01, 0.02 and 0.03, so 0.03
    // is nearest. The blank line of standard input gives no output line.
    const OutputCase cases[] = {
        {{"bands", "brown", "black", "red", "gold"},
         "Value                    1 kΩ\n"
         "Tolerance                5 %\n"
         "Temperature coefficient  0 ppm/k\n"
         "E6                       1 kΩ\nE12                      1 kΩ\n"
         "E24                      1 kΩ\nE48                      1 kΩ\n"
         "E96                      1 kΩ\nE192                     1 kΩ\n"},
        // Any letter case, codes, and the standard values of a value in no series.
        {{"bands", "YELLOW", "Violet", "1", "11"},
         "Value                    47 Ω\nTolerance                5 %\n"
         "Temperature coefficient  0 ppm/k\n"
         "E6                       47 Ω\nE12                      47 Ω\n"
         "E24                      47 Ω\nE48                      46.4 Ω\n"
         "E96                      47.5 Ω\nE192                     47 Ω\n"},
        {{"bands", "yellow", "violet", "green", "black", "brown", "brown"},
         "Value                    475 Ω\nTolerance                1 %\n"
         "Temperature coefficient  100 ppm/k\n"
         "E6                       470 Ω\nE12                      470 Ω\n"
         "E24                      470 Ω\nE48                      464 Ω\n"
         "E96                      475 Ω\nE192                     475 Ω\n"},
        {{"bands", "red", "red", "gold", "--json"},
         R"({"colors":["Red","Red","Gold"],"ohms":2.2,"series":{"E12":{"ohms":2.2,"value":"2.2 Ω"},)"
         R"("E192":{"ohms":2.21,"value":"2.21 Ω"},"E24":{"ohms":2.2,"value":"2.2 Ω"},)"
         R"("E48":{"ohms":2.15,"value":"2.15 Ω"},"E6":{"ohms":2.2,"value":"2.2 Ω"},)"
         R"("E96":{"ohms":2.21,"value":"2.21 Ω"}},"tempco":"0 ppm/k","tempcoPpm":0,)"
         R"("tolerance":"20 %","tolerancePercent":20,"value":"2.2 Ω"})"
         "\n"},
        // Each code in every system where it is valid.
        {{"smd", "472"}, "3-digit  4.7 kΩ\n"},
        {{"smd", "01c"}, "EIA-96  10 kΩ\n"},
        {{"smd", "A30"}, "2,5,10%  160 Ω  5 %\n"},
        {{"smd", "R47"}, "3-digit  0.47 Ω\n2,5,10%  8.2 Ω  5 %\n"},
        {{"smd", "4M7", "--type", "3-digit"}, "3-digit  4.7 mΩ\n"},
        {{"smd", "--type=4-digit", "4701"}, "4-digit  4.7 kΩ\n"},
        {{"smd", "472", "--json"},
         R"({"code":"472","results":[{"ohms":4700,"type":"3-digit","value":"4.7 kΩ"}]})"
         "\n"},
        // Reverse lookup: rows that cannot show the value say why and offer
        // the nearest value they can.
        {{"value", "4k7"},
         "Value    4.7 kΩ\n"
         "3 bands  Yellow Violet Red (20 %)\n"
         "4 bands  Yellow Violet Red Gold (5 %)\n"
         "5 bands  Yellow Violet Black Brown Brown (1 %)\n"
         "6 bands  Yellow Violet Black Brown Brown Brown (1 %, 100 ppm/k)\n"
         "3-digit  472\n"
         "4-digit  4701\n"
         "EIA-96   not exact: 4.7 kΩ is no E96 value; nearest E96 value: 4.75 kΩ = 66B\n"
         "2,5,10%  B17 (2 %)\n"},
        {{"value", "4.75 kΩ", "--bands", "4", "--tolerance", "10"},
         "Value    4.75 kΩ\n"
         "4 bands  not exact: 3 significant digits, 4 bands carry 2; nearest E12 value: "
         "4.7 kΩ = Yellow Violet Red Silver (10 %)\n"
         "3-digit  not exact: 3 significant digits, 3-digit codes carry 2; nearest E24 value: "
         "4.7 kΩ = 472\n"
         "4-digit  4751\n"
         "EIA-96   66B\n"
         "2,5,10%  not exact: 4.75 kΩ is no E12 value; nearest E12 value: 4.7 kΩ = B57 (10 %)\n"},
        {{"value", "2M2", "--bands", "6", "--tempco", "15"},
         "Value    2.2 MΩ\n"
         "6 bands  Red Red Black Yellow Brown Orange (1 %, 15 ppm/k)\n"
         "3-digit  225\n4-digit  2204\n"
         "EIA-96   not exact: 2.2 MΩ is no E96 value; nearest E96 value: 2.21 MΩ = 34E\n"
         "2,5,10%  E09 (2 %)\n"},
        {{"value", "0R047", "--bands", "4"},
         "Value    0.047 Ω\n"
         "4 bands  not exact: too small for 4 bands; nearest E24 value: 0.03 Ω = "
         "Black Orange Silver Gold (5 %)\n"
         "3-digit  47M\n4-digit  R047\n"
         "EIA-96   not exact: too small for EIA-96 codes; nearest E96 value: 0.1 Ω = 01Z\n"
         "2,5,10%  not exact: too small for 2,5,10% codes; nearest E24 value: 0.1 Ω = Z01 (2 %)\n"},
        {{"value", "100G", "--bands", "4", "--tolerance", "1"},
         "Value    100 GΩ\n"
         "4 bands  not exact: too large for 4 bands; nearest E24 value: 91 GΩ = "
         "White Brown White Brown (1 %)\n"
         "3-digit  not exact: too large for 3-digit codes; nearest E24 value: 91 GΩ = 919\n"
         "4-digit  1009\n"
         "EIA-96   not exact: too large for EIA-96 codes; nearest E96 value: 97.6 MΩ = 96F\n"
         "2,5,10%  not exact: no 2,5,10% code stands for 1 %\n"},
        {{"total", "4.7k", "4k7", "--parallel"}, "2.35 kΩ\n"},
        {{"total", "100", "50R"}, "150 Ω\n"},
        {{"total", "1M", "0", "--parallel"}, "0 Ω\n"},
        {{"total", "1", "1G", "--parallel", "--json"},
         R"({"circuit":"parallel","ohms":0.999999999,"r1":1,"r2":1000000000,"total":"1000 mΩ"})"
         "\n"},
        {{"name", "230", "38", "29"}, "Red\n"},
        {{"name", "255", "220", "40"}, "Yellow\n"},
        {{"--json", "name", "200", "255", "0"},
         R"({"blue":0,"green":255,"name":"-","red":200})"
         "\n"},
        {{"--version"}, "bandwise-cli 1.1\n"},
        // One line out for each line in; a bad line says "Error" and the run goes on.
        {{"smd", "-"},
         "472\t3-digit: 4.7 kΩ\n4R7R\tError\nA30\t2,5,10%: 160 Ω, 5 %\n",
         "472\n4R7R\n\nA30\n",
         1},
        {{"smd", "-", "--type", "eia-96", "--json"},
         R"({"code":"68X","results":[{"ohms":49.9,"type":"EIA-96","value":"49.9 Ω"}]})"
         "\n",
         "68X\n"},
        {{"bands", "-"},
         "brown black red gold\t1 kΩ\t5 %\t0 ppm/k\t1 kΩ\t1 kΩ\t1 kΩ\t1 kΩ\t1 kΩ\t1 kΩ\n"
         "yellow,violet,silver,silver\t0.47 Ω\t10 %\t0 ppm/k\t0.47 Ω\t0.47 Ω\t0.47 Ω\t0.464 Ω"
         "\t0.475 Ω\t0.47 Ω\n",
         "brown black red gold\nyellow,violet,silver,silver\n"},
    };
    for (const OutputCase& c : cases) {
        std::string line;
        for (const char* a : c.args)
            line += std::string(a) + ' ';
        SCOPED_TRACE(line);
        const Result r = RunArgs(c.args, c.in);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.exit, c.exit);
        // The one case with a bad line exits with 1 and also writes a message;
        // StandardInputReportsEveryBadLineAndGoesOn checks such messages.
        if (c.exit == 0) {
            EXPECT_EQ(r.err, "");
        }
    }
}

struct ErrorCase {
    std::vector<const char*> args;
    int exit;
    const char* message; // the first line of standard error
};

TEST_F(Cli, NamesWhatIsWrong) {
    // Exit code 2 goes with a wrong command, option, option value or argument count, 1 with a
    // colour, code, resistance or channel that cannot be used. The range check covers the unit as
    // well: 1e306 alone is a finite double, but 1e306k is 1e309, above the largest double of about
    // 1.8e308. Of two values of 1e308 each is accepted, and the sum, 2e308, is what fails.
    const ErrorCase cases[] = {
        {{"bands", "purpel", "black", "red"},
         1,
         "bandwise-cli: unknown colour 'purpel' (did you mean violet?)"},
        {{"bands", "brwn", "black", "red"},
         1,
         "bandwise-cli: unknown colour 'brwn' (did you mean brown?)"},
        {{"bands", "teal", "black", "red"}, 1, "bandwise-cli: unknown colour 'teal'"},
        {{"bands", "13", "black", "red"},
         1,
         "bandwise-cli: unknown colour code '13' (the codes are 1 to 12)"},
        {{"bands", "gold", "black", "red"},
         1,
         "bandwise-cli: band 1 (First Digit) cannot be gold; it takes black to white"},
        {{"bands", "red", "red", "silver", "black", "brown"},
         1,
         "bandwise-cli: band 3 (Third Digit) cannot be silver; it takes black to white"},
        {{"bands", "red", "red", "red", "red", "red", "gold"},
         1,
         "bandwise-cli: band 6 (Temperature Coefficient) cannot be gold; it takes black to white"},
        {{"bands", "red", "red"}, 2, "bandwise-cli: bands takes 3 to 6 colours, not 2"},
        {{"smd", "4R7R", "--type", "3-digit"},
         1,
         "bandwise-cli: '4R7R' is not a valid 3-digit code"},
        {{"smd", "A61"},
         1,
         "bandwise-cli: 'A61' is not a valid code in any system (3-digit, 4-digit, EIA-96, "
         "2,5,10%)"},
        {{"smd", "472", "--type", "5-digit"},
         2,
         "bandwise-cli: unknown code type '5-digit' (3-digit, 4-digit, eia-96 or 2-5-10)"},
        {{"smd", "472", "--type"}, 2, "bandwise-cli: '--type' needs a value"},
        {{"smd", "472", "--parallel"}, 2, "bandwise-cli: unknown option '--parallel' for smd"},
        {{"value", "4x7"},
         1,
         "bandwise-cli: '4x7' is not a resistance (write it as 4700, 4.7k, 4k7 or \"4.7 kΩ\")"},
        {{"value", "-5"}, 1, "bandwise-cli: '-5' is not a positive resistance"},
        {{"value", "4k7", "--bands", "7"}, 2, "bandwise-cli: --bands takes 3, 4, 5 or 6, not '7'"},
        {{"value", "4k7", "--tolerance", "3"},
         2,
         "bandwise-cli: no tolerance band means 3 %; they mean 0.05, 0.1, 0.25, 0.5, 1, 2, 5, 10, "
         "20 %"},
        {{"value", "4k7", "--bands", "3", "--tolerance", "5"},
         2,
         "bandwise-cli: 3 bands have no tolerance band; they mean 20 %"},
        {{"value", "4k7", "--bands", "5", "--tempco", "50"},
         2,
         "bandwise-cli: only 6 bands carry a temperature coefficient"},
        // Numbers without their digits, and values beyond a double, in every
        // command that reads one.
        {{"value", "."},
         1,
         "bandwise-cli: '.' is not a resistance (write it as 4700, 4.7k, 4k7 or \"4.7 kΩ\")"},
        {{"value", "1e"},
         1,
         "bandwise-cli: '1e' is not a resistance (write it as 4700, 4.7k, 4k7 or \"4.7 kΩ\")"},
        {{"value", "1e+k"},
         1,
         "bandwise-cli: '1e+k' is not a resistance (write it as 4700, 4.7k, 4k7 or \"4.7 kΩ\")"},
        {{"total", "1k", ".5e-"},
         1,
         "bandwise-cli: '.5e-' is not a resistance (write it as 4700, 4.7k, 4k7 or \"4.7 kΩ\")"},
        {{"value", "1.7976931348623157e308", "--json"},
         1,
         "bandwise-cli: '1.7976931348623157e308' is beyond the range of a double"},
        {{"value", "1e308G"}, 1, "bandwise-cli: '1e308G' is beyond the range of a double"},
        {{"value", "1.8e308"}, 1, "bandwise-cli: '1.8e308' is beyond the range of a double"},
        {{"total", "1", "1e999k"}, 1, "bandwise-cli: '1e999k' is beyond the range of a double"},
        {{"value", "4k7", "--tolerance", "1e"},
         2,
         "bandwise-cli: no tolerance band means 1e %; they mean 0.05, 0.1, 0.25, 0.5, 1, 2, 5, 10, "
         "20 %"},
        {{"total", "1k"}, 2, "bandwise-cli: total takes two values"},
        {{"total", "1k", "2k", "--series", "--parallel"},
         2,
         "bandwise-cli: --series and --parallel exclude each other"},
        {{"total", "1e308", "1e308"}, 1, "bandwise-cli: the total is beyond the range of a double"},
        {{"total", "1e306k", "1"}, 1, "bandwise-cli: '1e306k' is beyond the range of a double"},
        {{"name", "300", "0", "0"}, 1, "bandwise-cli: '300' is not a colour channel (0 to 255)"},
        {{"name", "1", "2"}, 2, "bandwise-cli: name takes three channels: red, green and blue"},
        {{"smdd", "472"}, 2, "bandwise-cli: unknown command 'smdd' (did you mean smd?)"},
        {{}, 2, "bandwise-cli: no command given"},
    };
    for (const ErrorCase& c : cases) {
        const Result r = RunArgs(c.args);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(r.exit, c.exit);
        // Just the first line is compared, since the usage text may follow it.
        EXPECT_EQ(FirstLine(r.err), c.message);
        EXPECT_EQ(r.out, "");
        // A wrong command line also shows how to write one.
        EXPECT_EQ(r.err.find("Usage: bandwise-cli") != std::string::npos, c.exit == 2);
    }
}

TEST_F(Cli, StandardInputReportsEveryBadLineAndGoesOn) {
    const Result r = RunArgs({"bands", "-"}, "gold red red\nred red\nbrown black red\nred\n");
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, "bandwise-cli: line 1: band 1 (First Digit) cannot be gold; it takes black to "
                     "white\nbandwise-cli: line 2: 2 colours; a resistor has 3 to 6 bands\n"
                     "bandwise-cli: line 4: 1 colour; a resistor has 3 to 6 bands\n");
    // A bad line keeps its row in the output, so rows still match the input lines in order.
    EXPECT_EQ(FirstLine(r.out), "gold red red\tError");
    EXPECT_NE(r.out.find("brown black red\t1 kΩ\t20 %"), std::string::npos);
}

// Standard input made as it is read, so that a test of a huge input holds
// none of it: `head`, then `pattern` repeated for `bodyBytes`, then `tail`.
class MadeInput : public std::streambuf {
  public:
    // `pattern` must not be empty, or the fill loop would not end. The body is `chunk_` served
    // again and again from its start, so it repeats without a seam if the pattern's length divides
    // 65536, as the lengths 1 and 2 used here do.
    MadeInput(std::string head, const std::string& pattern, long long bodyBytes, std::string tail)
        : head_(std::move(head)), tail_(std::move(tail)), left_(bodyBytes) {
        // At least 65536 bytes, the most that one read of the body hands out.
        while (chunk_.size() < 65536)
            chunk_ += pattern;
    }

  protected:
    // Called when the current block is used up; it hands over the next one. Phase 0 is the head, 1
    // the body, 2 the tail and 3 the end. The loop steps over a part that is empty or spent: with
    // an empty tail it goes from 1 through 2 to 3 and returns eof. Reads after the end stay at 3
    // and return eof again.
    int_type underflow() override {
        for (;; ++phase_) {
            if (phase_ == 0 && !head_.empty()) return Give(head_, head_.size(), 1);
            if (phase_ == 1 && left_ > 0) {
                const auto n = std::size_t(std::min<long long>(left_, 65536));
                left_ -= (long long)n;
                return Give(chunk_, n, 1);
            }
            if (phase_ == 2 && !tail_.empty()) return Give(tail_, tail_.size(), 3);
            if (phase_ >= 3) return traits_type::eof();
        }
    }

  private:
    // Makes the first n bytes of `part` the get area without copying, so the string has to stay
    // unchanged while it is read, and n must be from 1 to its size. `next` is the phase for the
    // following call: the body gives 1 again until `left_` is 0. The first byte is returned but
    // not consumed, as underflow requires; to_int_type keeps a byte of 0xFF distinct from eof.
    int_type Give(std::string& part, std::size_t n, int next) {
        phase_ = next;
        setg(part.data(), part.data(), part.data() + n);
        return traits_type::to_int_type(part[0]);
    }
    std::string head_, tail_, chunk_;
    long long left_;
    int phase_ = 0;
};

// The most memory the process has held since ResetPeakMemory, in bytes.
long long PeakMemory() {
    // Linux reports the peak resident size as a line such as "VmHWM:   20480 kB". The six
    // characters of the label are cut off, stoll skips the blanks and stops before the unit, and
    // times 1024 gives 20971520. Without such a line the result is -1.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    return -1;
}

// Writing 5 to clear_refs makes Linux set the peak back to the current resident size. The
// temporary stream is flushed and closed at the end of the statement, so the reset has been
// written before the caller measures.
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

TEST_F(Cli, HugeInputsAreRefusedLineByLineInLittleMemoryAndTime) {
    // 100 MiB, or 104857600 bytes: 102400 times the 1024 bytes that a line may have.
    constexpr long long kHuge = 100 << 20;
    struct Case {
        const char* name;
        std::vector<const char*> args;
        std::string head, pattern, tail;
        const char* err;
    };
    const char* const kTooLong =
        "bandwise-cli: line 2: longer than 1024 bytes; no marking is that long\n";
    const Case cases[] = {
        {"one huge word", {"bands", "-"}, "brown black red\nred red ", "A", "\n1 2 3\n", kTooLong},
        {"one-letter words", {"bands", "-"}, "brown black red\n", "a ", "\n1 2 3\n", kTooLong},
        {"one huge code", {"smd", "-"}, "472\n", "9", "\n4R7\n", kTooLong},
        {"a line with no end", {"smd", "-"}, "472\n", "9", "", kTooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MadeInput made(c.head, c.pattern, kHuge, c.tail);
        std::istream in(&made);
        std::stringstream out, err;
        QStringList args;
        for (const char* a : c.args)
            args << QString::fromUtf8(a);
        // The order matters: resetting first keeps the peak of earlier tests out of `before`,
        // which would hide growth below that peak.
        ResetPeakMemory();
        const long long before = PeakMemory();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(RunCli(args, in, out, err), 1);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(err.str(), c.err);
        // 32 MiB is under a third of the input, so holding the whole line would fail here.
        EXPECT_LT(PeakMemory() - before, 32LL << 20);
        EXPECT_LT(took, std::chrono::seconds(20));
        // The lines around the huge one are read as ever.
        const std::string shown = out.str();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), c.tail.empty() ? 2 : 3) << shown;
        EXPECT_NE(shown.find("\tError\n"), std::string::npos);
        if (!c.tail.empty()) {
            // The search starts at size - 2 to pass over the final newline, so it finds the one
            // before the last row.
            const std::string last = shown.substr(shown.rfind('\n', shown.size() - 2) + 1);
            // A row begins with its input up to a tab. The tail loses its two newlines: "\n4R7\n"
            // has 5 characters, and 3 from position 1 are "4R7".
            EXPECT_EQ(last.substr(0, last.find('\t')), c.tail.substr(1, c.tail.size() - 2));
        }
    }
}

TEST_F(Cli, LongWordsAreRefusedWithoutBeingQuotedOrCompared) {
    // The refusal gives the length instead of the word; the short 'purpel' on the next line still
    // gets its suggestion.
    const std::string word(200, 'x');
    const Result r = RunArgs({"bands", "-"}, "red red " + word + "\npurpel black red\n");
    EXPECT_EQ(r.err, "bandwise-cli: line 1: a word of 200 characters is no colour\n"
                     "bandwise-cli: line 2: unknown colour 'purpel' (did you mean violet?)\n");
    const Result args = RunArgs({"bands", "red", "red", word.c_str()});
    EXPECT_EQ(args.err, "bandwise-cli: a word of 200 characters is no colour\n");
    // A line of just the longest length is read.
    const Result full = RunArgs({"smd", "-"}, "472" + std::string(1021, ' ') + "\n");
    // 3 characters and 1021 blanks make 1024 bytes, so the newline does not count towards the
    // limit, and one more byte would be too many.
    EXPECT_EQ(full.exit, 0) << full.err;
}

TEST_F(Cli, MessagesShowInputWithNothingThatActsOnTheTerminalAndCutShort) {
    // A window title, a screen clear, a colour; a direction override.
    const std::string acts = "\x1b]0;owned\x07\x1b[2J\x1b[31m";
    // The same text with ESC and BEL spelt out as \x1b and \x07; the printable rest is unchanged.
    const std::string shown = "\\x1b]0;owned\\x07\\x1b[2J\\x1b[31m";
    // Holds std::string because the arguments are put together at run time. An empty `out` is
    // found in any text, so cases that leave it out make no claim about standard output.
    struct Case {
        std::vector<std::string> args;
        std::string input, err, out = {};
    };
    const Case cases[] = {
        {{"value", "4k7" + acts}, "", "'4k7" + shown + "' is not a resistance"},
        {{"value", "4k7", "--tolerance", acts}, "", "no tolerance band means " + shown + " %"},
        {{"bands", "red", "red", "re" + acts}, "", "unknown colour 're" + shown + "'"},
        {{"smd", "47\u202e1"}, "", "'47\\u202e1' is not a valid code"},
        {{"smd", "-"},
         "47" + acts + "\n",
         "line 1: '47" + shown + "' is not",
         "47" + shown + "\tError"},
        {{"combine", "1k", "--series", "E2" + acts}, "", "unknown series 'E2" + shown + "'"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> args;
        for (const std::string& a : c.args)
            args.push_back(a.c_str());
        const Result r = RunArgs(args, c.input);
        SCOPED_TRACE(c.err);
        EXPECT_NE(r.exit, 0);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        for (const std::string& text : {r.err, r.out})
            EXPECT_EQ(text.find_first_of("\x1b\x07"), std::string::npos) << text;
        EXPECT_EQ(r.err.find("\u202e"), std::string::npos) << r.err;
    }
    // Long input is cut, whatever command quotes it.
    const std::string digits(100000, '4'), value = digits + "x";
    const std::vector<const char*> longArgs[] = {
        {"value", value.c_str()},
        {"combine", value.c_str()},
        {"value", "1k", "--tolerance", digits.c_str()},
    };
    for (const std::vector<const char*>& args : longArgs) {
        const Result r = RunArgs(args);
        EXPECT_LT(r.err.size(), 400u) << r.err.substr(0, 400);
        // 60 characters are kept and an ellipsis follows; finding 61 in a row would mean that the
        // cut came later.
        EXPECT_NE(r.err.find(digits.substr(0, 60) + "…"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(digits.substr(0, 61)), std::string::npos);
    }
}

TEST_F(Cli, ReadsAndWritesTheUsersDecimalSeparator) {
    SetDecimalSeparatorForTesting(',');
    // With a comma set, both 4,7k and 4.7k are read, while the output uses the comma; two equal
    // values in parallel give half, 2.35 kΩ.
    EXPECT_EQ(RunArgs({"total", "4,7k", "4.7k", "--parallel"}).out, "2,35 kΩ\n");
    EXPECT_EQ(RunArgs({"smd", "4R7"}).out, "3-digit  4,7 Ω\n");
    // 51 counts bytes, not characters: 17 for the first line, where Ω takes two, and 34 for the
    // second up to Gold. The tolerance after it is left out.
    EXPECT_EQ(RunArgs({"value", "0,47", "--bands", "4"}).out.substr(0, 51),
              "Value    0,47 Ω\n4 bands  Yellow Violet Silver Gold");
}

TEST_F(Cli, HelpNamesEveryCommand) {
    // Asking for help after one command still lists the others and counts as success.
    const Result r = RunArgs({"smd", "--help"});
    EXPECT_EQ(r.exit, 0);
    for (const char* command :
         {"bands COLOUR", "smd CODE", "value VALUE", "total VALUE", "name RED"})
        EXPECT_NE(r.out.find(command), std::string::npos) << command;
    // The unit as the output writes it.
    EXPECT_NE(r.out.find("100 ppm/k"), std::string::npos);
    EXPECT_EQ(r.out.find("ppm/K"), std::string::npos);
}

} // namespace
