// The deep layers' cost: a 1920x1080 zoom chart of Cygnus with a 5-degree field (stars to about
// magnitude 9.9 and the OpenNGC objects to 13.9) with the deep layers and without them, and the
// planisphere with and without (it never reads the deep files). The resident memory a deep chart
// adds is reported beside the bytes of the files' mapping, which is all it may add.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/qt/qt_graphics.h"
#include "skydata/catalogue.h"
#include "skydata/deep_sky.h"
#include "skydata/settings_table.h"
#include "view/celes_view.h"
#include "view/layers/layer_state.h"
#include "view/render_records.h"

namespace celes {
namespace {

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "bench_deep";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

const std::vector<StarRecord>& Catalogue() {
    static const std::vector<StarRecord> records =
        readCatalogueFile(std::string(CELES_DATA_SOURCE_DIR) + "/celes.dat").records;
    return records;
}

// The zoom view looking at Sadr (gamma Cygni) from Tokyo on 2024-10-01 at 21:00: azimuth 291,
// altitude 70; 64 times the planisphere's scale gives 5 degrees across 1920 pixels.
class CygnusWindow final : public ViewWindow {
  public:
    bool exists() const override { return zoomView; }
    int zoom() const override { return 640; }
    int navigatorHeading() const override { return (291 + 90) % 360; }
    int navigatorHeight() const override { return 70; }
    bool zoomView = false;
};

// Resident memory of the process in KiB: anonymous (the heap) and file-backed (mappings).
struct Resident {
    long anon = 0, file = 0;
};
Resident ResidentKiB() {
    Resident r;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            std::sscanf(line, "RssAnon: %ld", &r.anon);
            std::sscanf(line, "RssFile: %ld", &r.file);
        }
        std::fclose(f);
    }
    return r;
}

void BM_Chart(benchmark::State& state) {
    App();
    const int mode = static_cast<int>(state.range(0));
    const bool deep = state.range(1) != 0;
    TransientSettings store;
    Settings settings(store);
    settings.writeInt(Setting::ViewStatus, mode);
    settings.writeInt(Setting::SettingMesie, 1);
    settings.writeInt(Setting::LocationToukei, 139);
    settings.writeInt(Setting::LocationToukeiF, 22);
    settings.writeInt(Setting::LocationHokui, 35);
    settings.writeInt(Setting::LocationHokuiF, 34);
    MemoryRecords records(Catalogue(), std::string(CELES_DATA_SOURCE_DIR) + "/");
    platform::QtGraphicsFactory graphics;
    CygnusWindow window;
    window.zoomView = mode == 22;
    CCelesView view(store, records, &graphics, nullptr, &window);
    view.layers().deepLayers = deep;
    ViewState& v = view.state();
    v.year = 2024;
    v.month = 10;
    v.day = 1;
    v.hour = 21;
    v.minute = 0;
    view.resize(1920, 1080);
    view.recompute();
    const Resident before = ResidentKiB();
    view.render();  // the first chart maps the files
    const Resident after = ResidentKiB();
    for (auto _ : state) {
        view.render();
        view.readShownChart([](const CSkyCanvas& chart) { benchmark::DoNotOptimize(chart.Bits()); });
    }
    state.counters["first_chart_heap_growth_KiB"] = static_cast<double>(after.anon - before.anon);
    state.counters["first_chart_file_growth_KiB"] = static_cast<double>(after.file - before.file);
    if (deep && mode == 22) {
        DeepStarFile stars;
        DeepObjectFile objects;
        stars.open(std::string(CELES_DATA_SOURCE_DIR) + "/" + kDeepStarFile);
        objects.open(std::string(CELES_DATA_SOURCE_DIR) + "/" + kDeepObjectFile);
        state.counters["mapped_KiB"] =
            static_cast<double>(stars.mappedBytes() + objects.objectCount() * 32) / 1024;
        state.counters["deep_records"] = static_cast<double>(view.lastResult().deep.size());
    }
}
BENCHMARK(BM_Chart)
    ->Args({22, 0})
    ->Args({22, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->ArgNames({"mode", "deep"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace celes
