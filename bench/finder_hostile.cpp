// Hostile requests to the finder: stock files, ranges, targets, ratios and
// voltages at and beyond every edge, each run as a whole `bandwise-cli`
// process. Prints per case whether it was answered or refused, its time (on
// the clock, and the processor time it used: on a busy machine the first
// grows, the second hardly) and its peak memory (the resident set, from wait4).
// Goals: every case answered (exit 0) or refused (exit 1 or 2, with a
// message) within 2 s and 150 MB, and as expected; never a crash.
// Exits with 2 when a goal is missed.
// Usage: bench_finder_hostile [BANDWISE-CLI]   (Release build, -DBANDWISE_BENCH=ON)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double kGoalSeconds = 2;
constexpr double kGoalMegabytes = 150;
// A case still running after this is stopped and counted as missed.
constexpr double kGiveUpSeconds = 30;

enum TOutcome { Answered, Refused };

struct TCase {
    const char* Name;
    std::vector<std::string> Args; // "@" stands for the folder of the stock files
    TOutcome Expected;
};

struct TRun {
    int Exit = -1, Signal = 0;
    double Seconds = 0, CpuSeconds = 0, Megabytes = 0;
    std::string FirstLine;
};

std::string Folder;

void Write(const std::string& name, const std::string& text) {
    std::ofstream(Folder + "/" + name, std::ios::binary) << text;
}

// `count` values from `low` to `high`, evenly spread in their logarithm, each
// rounded to three significant digits as parts are marked.
std::string Spread(int count, double low, double high) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const double v = low * std::pow(high / low, double(i) / (count - 1));
        char line[64];
        std::snprintf(line, sizeof line, "%.3g\n", v);
        text += line;
    }
    return text;
}

void MakeFiles() {
    char name[] = "/tmp/bench-finder-XXXXXX";
    if (!mkdtemp(name)) std::exit(1);
    Folder = name;
    Write("huge.txt", "1k\n1e200\n");
    Write("top.txt", "1e308\n");
    Write("lone.txt", "1e11\n");
    Write("edges.txt", "1m\n1000G\n");
    Write("escape.txt", "1k\n\x1b]0;title\x07\x1b[2J\x1b[31mred\n");
    Write("line.txt", "1k\n" + std::string((1 << 20) - 8, '7') + "\n");
    Write("comments.txt", "1k\n" + std::string((1 << 20) - 8, '#') + "\n");
    // 2500 values (the most a set may have) over every decade parts come in,
    // and 2500 crowded into one part in 400: near ties everywhere.
    Write("wide.txt", Spread(2500, 1e-3, 1e12));
    std::string dense;
    for (int i = 0; i < 2500; ++i)
        dense += std::to_string(1000 + i) + "m\n";
    Write("dense.txt", dense);
    // 2500 values a part in 10^7 apart, 1 kΩ to 1.00025 kΩ: their sums
    // coincide by the hundred, and thousands of millions of four-part
    // networks tie at every total.
    std::string crowded;
    for (int i = 0; i < 2500; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "%.4f\n", 1000 + i * 1e-4);
        crowded += line;
    }
    Write("crowded.txt", crowded);
    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += std::to_string(1000 + i) + (i + 1 < 20000 ? "," : "");
    Write("exclude.txt", many);
    std::ofstream(Folder + "/large.txt");
    if (truncate((Folder + "/large.txt").c_str(), (1 << 20) + 1) != 0) std::exit(1);
    mkfifo((Folder + "/fifo").c_str(), 0600);
}

std::string Arg(const std::string& arg) {
    std::string a = arg;
    for (size_t at; (at = a.find('@')) != std::string::npos;)
        a.replace(at, 1, Folder);
    if (a == "<exclude>") {
        std::ifstream in(Folder + "/exclude.txt");
        std::getline(in, a);
    }
    return a;
}

TRun Run(const std::string& cli, const TCase& c) {
    const std::string out = Folder + "/out.txt";
    std::vector<std::string> args{cli};
    for (const std::string& a : c.Args)
        args.push_back(Arg(a));
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    TRun run;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        run.Seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (done == pid) break;
        if (run.Seconds > kGiveUpSeconds) kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    run.Megabytes = usage.ru_maxrss / 1024.0;
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    run.CpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    if (WIFEXITED(status)) run.Exit = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.Signal = WTERMSIG(status);
    std::ifstream in(out);
    std::getline(in, run.FirstLine);
    if (run.Exit == 0) std::getline(in, run.FirstLine); // the first result, after the heading
    return run;
}

// At most `longest` bytes of UTF-8 text, cut between characters.
std::string Cut(std::string text, size_t longest) {
    if (text.size() <= longest) return text;
    size_t at = longest - 3;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return text.substr(0, at) + "...";
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    double load[3] = {};
    if (getloadavg(load, 3) > 0) std::printf("load average at the start: %.2f\n", load[0]);
    const std::string cli = argc > 1 ? argv[1] : BANDWISE_CLI;
    MakeFiles();
    const std::vector<std::string> widest = {"--series", "E192", "--min", "1m", "--max", "9.99G"};
    const auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const TCase cases[] = {
        // Values no part has.
        {"stock 1k and 1e200, 4 parts",
         {"combine", "2k", "--stock", "@/huge.txt", "--parts", "4"},
         Refused},
        {"E3 from 1e150 to 1e155",
         {"combine", "1k", "--series", "E3", "--min", "1e150", "--max", "1e155", "--parts", "3"},
         Refused},
        {"divider, stock 1e308",
         {"divider", "--vin", "5", "--ratio", "0.5", "--stock", "@/top.txt", "--parts-per-leg",
          "2"},
         Refused},
        {"stock 1e11 alone, 4 parts",
         {"combine", "1k", "--stock", "@/lone.txt", "--parts", "4"},
         Answered},
        {"stock 1m and 1000G, 4 parts, 1e-4",
         {"combine", "0.1m", "--stock", "@/edges.txt", "--parts", "4"},
         Answered},
        // Targets beyond what parts make.
        {"target 1e-300", {"combine", "1e-300", "--top", "3"}, Refused},
        {"target 1e20", {"combine", "1e20"}, Refused},
        {"target 1e20, E24, 4 parts",
         {"combine", "1e20", "--series", "E24", "--parts", "4"},
         Refused},
        {"target and range 1e-200",
         {"combine", "1e-200", "--min", "1e-200", "--max", "1e-199"},
         Refused},
        // The widest series a set may hold (E192, 13 decades), four parts.
        {"E192 1m..9.99G, 4 parts, 1m", with({"combine", "1m", "--parts", "4"}, widest), Answered},
        {"E192 1m..1G, 4 parts, 1m",
         {"combine", "1m", "--series", "E192", "--min", "1m", "--max", "1G", "--parts", "4"},
         Answered},
        {"E192 wide, 4 parts, 10000G", with({"combine", "10000G", "--parts", "4"}, widest),
         Answered},
        {"E192 wide, 4 parts, 0.1m", with({"combine", "0.1m", "--parts", "4"}, widest), Answered},
        {"E192 wide, 4 parts, 5k4321 top 1000",
         with({"combine", "5k4321", "--parts", "4", "--top", "1000"}, widest), Answered},
        {"E192 wide, 4 parts, 1k top 1000",
         with({"combine", "1k", "--parts", "4", "--top", "1000"}, widest), Answered},
        {"E192 wide, 4 parts, 1.0000000001k",
         with({"combine", "1.0000000001k", "--parts", "4"}, widest), Answered},
        {"E192 wide, 3 parts, 3.3 top 1000",
         with({"combine", "3.3", "--parts", "3", "--top", "1000"}, widest), Answered},
        // 2500 stock values over every decade, and crowded.
        {"stock 2500 wide, 4 parts, 3.3 top 1000",
         {"combine", "3.3", "--stock", "@/wide.txt", "--parts", "4", "--top", "1000"},
         Answered},
        {"stock 2500 dense, 4 parts, 2 top 1000",
         {"combine", "2", "--stock", "@/dense.txt", "--parts", "4", "--top", "1000"},
         Answered},
        {"stock 2500 dense, 4 parts, 1.0005",
         {"combine", "1.0005", "--stock", "@/dense.txt", "--parts", "4"},
         Answered},
        {"stock 2500 crowded, 4 parts, 4000.5",
         {"combine", "4000.5", "--stock", "@/crowded.txt", "--parts", "4"},
         Answered},
        {"stock 2500 crowded, 4 parts, 4000.5 top 1000",
         {"combine", "4000.5", "--stock", "@/crowded.txt", "--parts", "4", "--top", "1000"},
         Answered},
        {"stock 2500 crowded, 4 parts, 4000.50005 top 1000",
         {"combine", "4000.50005", "--stock", "@/crowded.txt", "--parts", "4", "--top", "1000"},
         Answered},
        {"stock 2500 crowded, 4 parts, 250.01 top 1000",
         {"combine", "250.01", "--stock", "@/crowded.txt", "--parts", "4", "--top", "1000"},
         Answered},
        {"exclude 20000 values",
         {"combine", "1k", "--series", "E192", "--exclude", "<exclude>", "--parts", "3"},
         Answered},
        // Dividers at the ends of the ratio, and over the widest sets.
        {"divider 0.999999999999, E192 wide",
         with({"divider", "--vin", "5", "--ratio", "0.999999999999", "--parts-per-leg", "2",
               "--top", "10"},
              widest),
         Answered},
        {"divider 0.999999 top 1000, E192 wide",
         with({"divider", "--vin", "5", "--ratio", "0.999999", "--parts-per-leg", "2", "--top",
               "1000"},
              widest),
         Answered},
        {"divider 0.5 top 1000, E192 wide",
         with({"divider", "--vin", "5", "--ratio", "0.5", "--parts-per-leg", "2", "--top", "1000"},
              widest),
         Answered},
        {"divider 1 uV of 1 MV, E192 wide",
         with({"divider", "--vin", "1e6", "--vout", "1e-6", "--parts-per-leg", "2"}, widest),
         Answered},
        {"divider 1e-300 ratio, E192 wide",
         with({"divider", "--vin", "5", "--ratio", "1e-300", "--parts-per-leg", "2"}, widest),
         Answered},
        {"divider 0.66, stock 2500 wide, total 1k..1M",
         {"divider", "--vin", "5", "--vout", "3.3", "--stock", "@/wide.txt", "--parts-per-leg", "2",
          "--total-min", "1k", "--total-max", "1M", "--top", "1000"},
         Answered},
        {"divider 1/2 top 1000, stock 2500 crowded",
         {"divider", "--vin", "2", "--vout", "1", "--stock", "@/crowded.txt", "--parts-per-leg",
          "2", "--top", "1000"},
         Answered},
        {"divider 0.33337 top 1000, stock 2500 crowded",
         {"divider", "--vin", "3", "--vout", "1.0001", "--stock", "@/crowded.txt",
          "--parts-per-leg", "2", "--top", "1000"},
         Answered},
        {"divider 1/3, stock 2500 dense",
         {"divider", "--vin", "3", "--vout", "1", "--stock", "@/dense.txt", "--parts-per-leg", "2"},
         Answered},
        // Voltages and ranges that mislead.
        {"divider Vin 1e308, Vout 1e-300",
         {"divider", "--vin", "1e308", "--vout", "1e-300"},
         Refused},
        {"divider total from 1e300",
         {"divider", "--vin", "5", "--ratio", "0.5", "--total-min", "1e300"},
         Refused},
        // Stock files that are no lists.
        {"stock pipe with no writer", {"combine", "1k", "--stock", "@/fifo"}, Refused},
        {"stock /dev/zero", {"combine", "1k", "--stock", "/dev/zero"}, Refused},
        {"stock folder", {"combine", "1k", "--stock", "@"}, Refused},
        {"stock of 1 MB + 1 byte", {"combine", "1k", "--stock", "@/large.txt"}, Refused},
        {"stock line of 1 MB", {"combine", "1k", "--stock", "@/line.txt"}, Refused},
        {"stock of 1 MB comments", {"combine", "1k", "--stock", "@/comments.txt"}, Answered},
        {"stock line of escapes", {"combine", "1k", "--stock", "@/escape.txt"}, Refused},
    };
    std::printf("%-42s %-9s %9s %9s %9s  %s\n", "case", "outcome", "time", "cpu", "peak",
                "first line");
    bool missed = false;
    for (const TCase& c : cases) {
        const TRun run = Run(cli, c);
        const bool expected =
            run.Signal == 0 &&
            (c.Expected == Answered ? run.Exit == 0 : run.Exit == 1 || run.Exit == 2);
        const bool met = expected && run.Seconds <= kGoalSeconds && run.Megabytes <= kGoalMegabytes;
        missed = missed || !met;
        char outcome[32];
        if (run.Signal)
            std::snprintf(outcome, sizeof outcome, "signal %d", run.Signal);
        else
            std::snprintf(outcome, sizeof outcome, "%s", run.Exit == 0 ? "answered" : "refused");
        std::printf("%-42s %-9s %6.0f ms %6.0f ms %6.1f MB  %s%s\n", c.Name, outcome,
                    run.Seconds * 1000, run.CpuSeconds * 1000, run.Megabytes, met ? "" : "MISSED  ",
                    Cut(run.FirstLine, 80).c_str());
    }
    std::printf("Goals: each case answered or refused as listed, within %.0f s and %.0f MB: %s\n",
                kGoalSeconds, kGoalMegabytes, missed ? "MISSED" : "met");
    std::system(("rm -rf '" + Folder + "'").c_str());
    return missed ? 2 : 0;
}
