// The physical reference for a figure whose program measures none: raw
// write + flush, raw write + flush to disk (fdatasync, as an atomic save does
// before it renames its file into place) and raw read of a number of bytes, in
// a temporary folder on the same disk as the other benchmark files.
//
//   bench_rawio BYTES [RUNS]

#include "benchdata.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const qint64 bytes = arguments.value(1).toLongLong();
    const int runs = std::max(arguments.value(2, QStringLiteral("9")).toInt(), 1);
    if (bytes <= 0) {
        std::fprintf(stderr, "usage: bench_rawio BYTES [RUNS]\n");
        return 64;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("raw.bin"));
    const QByteArray content(bytes, 'x');

    const auto writeFile = [&](bool toDisk) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(content) != content.size() || !file.flush() ||
            (toDisk && fdatasync(file.handle()) != 0))
            qFatal("cannot write %s", qPrintable(path));
    };
    const double write = BenchData::medianMSecs(runs, [&] { writeFile(false); });
    const double writeToDisk = BenchData::medianMSecs(runs, [&] { writeFile(true); });
    const double read = BenchData::medianMSecs(runs, [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.readAll().size() != content.size())
            qFatal("cannot read %s", qPrintable(path));
    });

    std::printf("%lld bytes, medians of %d runs\n", qlonglong(bytes), runs);
    BenchData::report("raw write + flush", write, "ms");
    BenchData::report("raw write + flush to disk", writeToDisk, "ms");
    BenchData::report("raw read", read, "ms");
    return 0;
}
