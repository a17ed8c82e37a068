// Cost of the store's write pattern: one set followed by a flush.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/UserDefault.h"

namespace {

std::string scratchStore() {
  // Made once per process and then reused, so the benchmarks that call this share one store file
  // and find the keys earlier ones left. mkdtemp fills in the X's in place, hence the writable
  // string; if it fails, the store goes in the current directory.
  static std::string dir = [] {
    std::string t = std::filesystem::temp_directory_path().string() + "/mg-bench-store-XXXXXX";
    char* p = mkdtemp(t.data());
    return std::string(p ? p : ".");
  }();
  return dir + "/store.sqlite";
}

void BM_SetIntegerAndFlush(benchmark::State& state) {
  engine::UserDefault::setStorePath(scratchStore());
  auto& ud = engine::UserDefault::getInstance();
  int i = 0;
  for (auto _ : state) {
    // The value changes on each pass, so no flush is handed a value the store already holds.
    ud.setIntegerForKey("TotalCoin", ++i);
    ud.flush();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntegerAndFlush)->Unit(benchmark::kMicrosecond);

void BM_SetStringAndFlush(benchmark::State& state) {
  engine::UserDefault::setStorePath(scratchStore());
  auto& ud = engine::UserDefault::getInstance();
  long long t = 1766440000000LL;
  for (auto _ : state) {
    ud.setStringForKey("nextRewardAdShowTime", std::to_string(++t));
    ud.flush();
  }
}
BENCHMARK(BM_SetStringAndFlush)->Unit(benchmark::kMicrosecond);

// The save on entering the background: ~60 keys, each flushed.
void BM_SaveSixtyKeysEachFlushed(benchmark::State& state) {
  engine::UserDefault::setStorePath(scratchStore());
  auto& ud = engine::UserDefault::getInstance();
  for (auto _ : state) {
    for (int k = 0; k < 60; ++k) {
      // One iteration is the whole save, 60 sets and 60 flushes, so the reported time covers all
      // of them.
      ud.setIntegerForKey("Quest_Complate_Score" + std::to_string(k), k);
      ud.flush();
    }
  }
}
BENCHMARK(BM_SaveSixtyKeysEachFlushed)->Unit(benchmark::kMicrosecond);

// The play screen's save whenever a credit has landed: ~50 keys in one batch.
void BM_SaveFiftyKeysInOneBatch(benchmark::State& state) {
  engine::UserDefault::setStorePath(scratchStore());
  auto& ud = engine::UserDefault::getInstance();
  int v = 0;
  for (auto _ : state) {
    ud.beginBatch();
    // v runs on across iterations: the first batch stores 1 to 50, the second 51 to 100, so each
    // key gets a new value every time.
    for (int k = 0; k < 50; ++k) ud.setIntegerForKey("Quest_Complate_Score" + std::to_string(k), ++v);
    ud.endBatch();
  }
}
BENCHMARK(BM_SaveFiftyKeysInOneBatch)->Unit(benchmark::kMicrosecond);

void BM_GetInteger(benchmark::State& state) {
  engine::UserDefault::setStorePath(scratchStore());
  auto& ud = engine::UserDefault::getInstance();
  ud.setIntegerForKey("TotalCoin", 5);
  // Flushed before the loop so that the write is not part of the timed reads.
  ud.flush();
  for (auto _ : state) benchmark::DoNotOptimize(ud.getIntegerForKey("TotalCoin"));
}
BENCHMARK(BM_GetInteger);

// For comparison: the same write committed with a full sync to disk on every
// commit (what synchronous=FULL would cost).
void BM_RawCommitSynchronousFull(benchmark::State& state) {
  std::string p = scratchStore() + ".full";
  sqlite3* db = nullptr;
  sqlite3_open(p.c_str(), &db);
  // In WAL mode FULL syncs the log at every commit, where NORMAL leaves syncing to checkpoints. IF
  // NOT EXISTS matters because the library may call this function several times while it settles
  // the iteration count.
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; "
               "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, type INT, value) WITHOUT ROWID;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv VALUES('TotalCoin', 1, ?1)", -1, &st, nullptr);
  int i = 0;
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_bind_int(st, 1, ++i);
    sqlite3_step(st);
    // The statement must be reset before COMMIT and before the next bind, which SQLite refuses on
    // a statement still in progress.
    sqlite3_reset(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  // Finalized first, since sqlite3_close fails with SQLITE_BUSY while a statement is left.
  sqlite3_finalize(st);
  sqlite3_close(db);
}
BENCHMARK(BM_RawCommitSynchronousFull)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
