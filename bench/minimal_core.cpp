// The baseline of bench/cli.sh: the smallest program on Qt Core that reads
// its arguments and prints a line, as one start of bandwise-cli does.
#include <QString>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QByteArray line = (args.join(' ') + QStringLiteral(" = 4.7 kΩ\n")).toUtf8();
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    return 0;
}
