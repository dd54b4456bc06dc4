// Loading one data file as a drop does (read, check, load into the subjects)
// against the raw read of the same bytes in the same run, and the peak memory
// of a process that loads it once, as a multiple of the file size.
//
//   bench_load --generate MEGABYTES FILE   writes an Inquisit-like file
//   bench_load --generate-stories MEGABYTES FILE
//                                          the same with only story rows
//   bench_load FILE [RUNS]                 prints the figures
//   bench_load --load-once FILE            the child whose peak memory counts

#include "benchdata.h"
#include "core/data/datparser.h"
#include "core/data/subjectfile.h"
#include "core/settings/appsettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

SubjectMap load(const QString &path)
{
    SubjectMap subjects;
    DatParser parser(path);
    QString error;
    if (!parser.check(error))
        qFatal("%s does not check: %s", qPrintable(path), qPrintable(error));
    if (!parser.conflictWith(subjects).isEmpty())
        qFatal("%s conflicts with nothing loaded", qPrintable(path));
    parser.loadInto(subjects);
    return subjects;
}

// The loaded subjects stay in the model after a drop, so their destruction
// is not part of the load.
double loadMSecs(const QString &path, int runs)
{
    SubjectMap subjects;
    return BenchData::medianMSecs(
        runs, [&] { subjects = load(path); }, [&] { subjects.clear(); });
}

qint64 rawRead(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll().size();
}

// The peak resident size of a child that runs this program with arguments;
// wait4 reports it for that one child alone.
long childPeakKilobytes(const char *program, const char *mode, const char *path)
{
    const pid_t child = fork();
    if (child == 0) {
        execl(program, program, mode, path, static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        qFatal("the child that loads %s failed", path);
    return usage.ru_maxrss;
}

int measure(const QString &path, int runs)
{
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    const qint64 bytes = QFileInfo(path).size();
    // The children first: a child's peak counts the parent's size at the fork.
    const QByteArray nativePath = QFile::encodeName(path);
    const long peak =
        childPeakKilobytes(program.constData(), "--load-once", nativePath.constData());
    const long idle = childPeakKilobytes(program.constData(), "--idle", nativePath.constData());
    const qsizetype subjects = load(path).size();
    const double read = BenchData::medianMSecs(runs, [&] { rawRead(path); });
    const double loading = loadMSecs(path, runs);

    std::printf("%s: %.1f MB, %lld subjects, medians of %d runs\n", nativePath.constData(),
                double(bytes) / 1e6, qlonglong(subjects), runs);
    BenchData::report("raw read", read, "ms");
    BenchData::report("read + check + load", loading, "ms");
    BenchData::report("read + check + load / raw read", loading / read, "x");
    BenchData::report("peak memory of a process loading it", double(peak) / 1024, "MiB");
    BenchData::report("peak memory of the same process idle", double(idle) / 1024, "MiB");
    BenchData::report("peak memory / file size", double(peak) * 1024 / double(bytes), "x");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTemporaryDir dir;
    AppSettings settings(dir.filePath(QStringLiteral("settings.ini")));

    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--generate")) {
        BenchData::writeFile(arguments.at(3), arguments.at(2).toLongLong() * 1000 * 1000);
        return 0;
    }
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--generate-stories")) {
        BenchData::writeFile(arguments.at(3), arguments.at(2).toLongLong() * 1000 * 1000,
                             BenchData::storiesPerSubject);
        return 0;
    }
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--load-once"))
        return load(arguments.at(2)).isEmpty() ? 1 : 0;
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--idle"))
        return 0;
    if (arguments.size() == 2 || arguments.size() == 3) {
        const int runs = arguments.size() == 3 ? arguments.at(2).toInt() : 5;
        return measure(arguments.at(1), std::max(runs, 1));
    }
    std::fprintf(stderr, "usage: bench_load --generate[-stories] MEGABYTES FILE | "
                         "bench_load FILE [RUNS]\n");
    return 64;
}
