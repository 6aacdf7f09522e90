// Reading a real typical-year weather file (8 760 hourly rows): from disk and from bytes already
// in memory, against the floor any reader of the file pays: reading its bytes from disk and
// looking at each of them once.

#include "solar/climate_files.h"

#include <QFile>

#include <benchmark/benchmark.h>

using namespace ses;

namespace {

const QString kFile = QStringLiteral(CLIMATE_SAMPLE);

QByteArray bytes() {
    QFile f(kFile);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void BM_ReadFileBytes(benchmark::State& state) {
    for (auto _ : state) {
        const QByteArray b = bytes();
        unsigned sum = 0;
        for (const char c : b)
            sum += static_cast<unsigned char>(c);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

void BM_ReadEpwFromMemory(benchmark::State& state) {
    const QByteArray b = bytes();
    for (auto _ : state) {
        const ClimateRead r = readClimateFile(b, QStringLiteral("tmy.epw"));
        if (!r.data)
            state.SkipWithError("the file was refused");
        benchmark::DoNotOptimize(r.data);
    }
}
BENCHMARK(BM_ReadEpwFromMemory)->Unit(benchmark::kMillisecond);

void BM_ReadEpwFromDisk(benchmark::State& state) {
    for (auto _ : state) {
        const ClimateRead r = readClimateFile(bytes(), QStringLiteral("tmy.epw"));
        benchmark::DoNotOptimize(r.data);
    }
}
BENCHMARK(BM_ReadEpwFromDisk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
