// Costs of the real service backends: durable preference writes, reads, and the per-frame poll
// of the web client while idle and while a transfer waits on a silent server.
#include "engine/EngineLog.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/web/CurlWebClient.h"
#include "engine/web/DesktopWebClient.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <arpa/inet.h>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct TempPrefs {
    TempPrefs() {
        std::string pattern = (fs::temp_directory_path() / "wb-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        store = std::make_unique<wb::SqlitePrefStore>(dir, log);
        store->setInt("NPA", 1);
        store->setString("CountryCode", "DE");
    }
    ~TempPrefs() {
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    wb::EngineLog log;
    std::unique_ptr<wb::SqlitePrefStore> store;
};

void PrefSetIntDurable(benchmark::State& state) {
    TempPrefs prefs;
    int i = 0;
    for (auto _ : state) {
        prefs.store->setInt("NPA", i++ & 1);
    }
}
BENCHMARK(PrefSetIntDurable);

void PrefGetInt(benchmark::State& state) {
    TempPrefs prefs;
    for (auto _ : state) {
        benchmark::DoNotOptimize(prefs.store->getInt("NPA"));
    }
}
BENCHMARK(PrefGetInt);

void PrefGetString(benchmark::State& state) {
    TempPrefs prefs;
    for (auto _ : state) {
        benchmark::DoNotOptimize(prefs.store->getString("CountryCode"));
    }
}
BENCHMARK(PrefGetString);

// Opening the store (what a start pays before its first frame) on a saved file, free and held
// exclusively by another connection (as another process would; SQLite locks between the
// connections of one process as between processes).
void PrefOpen(benchmark::State& state) {
    const bool held = state.range(0) != 0;
    fs::path dir;
    {
        TempPrefs prefs;
        dir = prefs.dir.string() + "-open";
        fs::copy(prefs.dir, dir);
    }
    sqlite3* holder = nullptr;
    if (held) {
        sqlite3_open((dir / "prefs.db").c_str(), &holder);
        sqlite3_exec(holder,
                     "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                     "SELECT count(*) FROM prefs; COMMIT;",
                     nullptr, nullptr, nullptr);
    }
    for (auto _ : state) {
        wb::EngineLog log;
        wb::SqlitePrefStore store(dir, log);
        benchmark::DoNotOptimize(store.hasKey("NPA"));
    }
    sqlite3_close(holder);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(PrefOpen)->Arg(0)->Arg(1)->ArgNames({"held"})->Unit(benchmark::kMillisecond);

template <class Client> void WebPollIdle(benchmark::State& state) {
    Client client;
    for (auto _ : state) {
        client.poll();
    }
}
BENCHMARK(WebPollIdle<wb::CurlWebClient>);
BENCHMARK(WebPollIdle<wb::DesktopWebClient>);

// One transfer connected to a listener that never answers: what a frame pays while waiting
// (libcurl's multi advanced, or the plain path's worker asked whether it has ended).
template <class Client> void WebPollWaitingTransfer(benchmark::State& state) {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listener, 8);
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    wb::WebLimits options;
    options.useEnvironmentProxy = false;
    options.totalTimeout = std::chrono::minutes(10);
    Client client(options);
    auto request = client.get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/");
    for (int i = 0; i < 100; ++i) {
        client.poll(); // through connect and the sent request
    }
    for (auto _ : state) {
        client.poll();
    }
    state.counters["done"] = request->isDone() ? 1 : 0;
    close(listener);
}
BENCHMARK(WebPollWaitingTransfer<wb::CurlWebClient>);
BENCHMARK(WebPollWaitingTransfer<wb::DesktopWebClient>);

} // namespace
