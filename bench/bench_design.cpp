// The new-variant wizard's design of a whole station: the year-round house of six consumers
// (48 V, MPPT) and a 12 V DC cabin, each from nothing to a tested variant, rolled back after
// every run. In the same run the floor it is compared with: reading and testing the finished
// variant, which every design ends with.

#include "app/shell.h"
#include "app/station_design.h"
#include "data/data_dir.h"
#include "data/data_module.h"
#include "lib/prompter.h"
#include "reports/variant_snapshot.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace ses;

namespace {

DesignRequest house() {
    return exampleHouse();
}

DesignRequest cabin() {
    DesignRequest rq;
    rq.name = QStringLiteral("Домик");
    rq.region = QStringLiteral("Москва");
    rq.consumers = {designLine("Лампа светодиодная 12 В", false, 15, 1, "19-23"),
                    designLine("Холодильник компрессорный 12 В", false, 45, 3, "8")};
    return rq;
}

struct Data {
    Data() {
        initDataDirectory(tmp.path());
        store = Store::open(tmp.path());
        dm = std::make_unique<TDataModule1>(*store, prompter);
        shell = std::make_unique<Shell>(*dm, prompter);
        ProjectFields f = shell->newProjectFields();
        f.name = QStringLiteral("Проект");
        shell->createProject(f);
    }
    QTemporaryDir tmp;
    std::unique_ptr<Store> store;
    RecordingPrompter prompter;
    std::unique_ptr<TDataModule1> dm;
    std::unique_ptr<Shell> shell;
};

void design(benchmark::State& state, const DesignRequest& rq) {
    Data d;
    for (auto _ : state) {
        Transaction undo(*d.store);
        const DesignOutcome o = designStation(*d.dm, rq);
        if (!o.clean()) {
            state.SkipWithError(o.stopped.toStdString().c_str());
            break;
        }
    }
}

void BM_DesignHouse(benchmark::State& state) {
    design(state, house());
}
BENCHMARK(BM_DesignHouse)->Unit(benchmark::kMillisecond);

void BM_DesignCabin(benchmark::State& state) {
    design(state, cabin());
}
BENCHMARK(BM_DesignCabin)->Unit(benchmark::kMillisecond);

// The floor: the finished house read and tested.
void BM_TestDesignedHouse(benchmark::State& state) {
    Data d;
    designStation(*d.dm, house());
    for (auto _ : state)
        benchmark::DoNotOptimize(testVariant(currentVariantSnapshot(*d.dm)));
}
BENCHMARK(BM_TestDesignedHouse)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
