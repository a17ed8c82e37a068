// Placeholder art and sound pack generator.
//
//   mg_assetgen --out DIR [--keep SRC] [--stamp FILE] [--jobs N]
//       writes every sheet (plist + texture), image, sound and particle file of
//       the resource catalogue into DIR, except those the studio ships in SRC
//       (real art dropped in file by file is copied there by the build and
//       never overwritten; a sheet counts as one: its plist or its texture).
//   mg_assetgen --contact-sheet PREFIX [--jobs N]
//       draws every image and sheet frame small with its name under it into
//       PREFIX.png (or PREFIX_1.png, PREFIX_2.png, ... when it needs pages).
//   mg_assetgen --preview PREFIX
//       composes mock screens from the pack: PREFIX_play.png, PREFIX_home.png, ...
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/resources/ResourceCatalog.h"
#include "Art.h"
#include "Canvas.h"
#include "Preview.h"
#include "tools/assetgen/SheetPacker.h"
#include "Sound.h"

using namespace assetgen;

namespace {

// Guards g_errors while pool threads run. generatePack() reads the list without the lock, which
// works because runParallel() has joined the threads by then.
std::mutex g_errMutex;
std::vector<std::string> g_errors;
void fail(const std::string& e) {
  std::lock_guard<std::mutex> lock(g_errMutex);
  g_errors.push_back(e);
}

// Draws one catalogue image at its full size. A name without a painter gets the labelled fallback
// and a message on stderr; it does not count as an error, so the pack still succeeds.
Canvas render(const resources::ImageSpec& image) {
  Canvas c(image.width, image.height);
  if (!paintImage(image.name, c)) {
    std::fprintf(stderr, "assetgen: no painter for %s, drawing a labelled placeholder\n", image.name.c_str());
    paintFallback(image.name, c);
  }
  return c;
}

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  return static_cast<bool>(f);
}

// What the packer made of each sheet, for the profile listing.
struct SheetFigures {
  std::string name;
  size_t frames = 0;
  int stored = 0, width = 0, height = 0;
  // Sum of width times height over the frames before trimming, to compare with the packed texture.
  double logicalTexels = 0;
};
std::mutex g_figuresMutex;
std::vector<SheetFigures> g_figures;

// Renders each frame, trims it, packs the trimmed frames and writes texture and plist from the
// same PackedSheet, so the rectangles in the plist match the pixels. A failed write is recorded
// with fail() and the rest still runs. It is called on pool threads, hence the lock around the
// shared figures.
void generateSheet(const resources::SheetEntry& sheet, const std::string& dir) {
  std::vector<TrimmedFrame> frames;
  frames.reserve(sheet.frames.size());
  double logical = 0;
  for (const auto& f : sheet.frames) {
    const std::vector<uint8_t> px = render(f).toRGBA8();
    frames.push_back(trimFrame(f.name, f.width, f.height, px.data()));
    logical += double(f.width) * f.height;
  }
  const PackedSheet packed = packSheet(frames);
  std::string err;
  if (!writePng(dir + "/" + sheet.texture, packed.width, packed.height, packed.rgba, err)) fail(err);
  if (!writeFile(dir + "/" + sheet.name, sheetPlist(packed, sheet.texture))) fail("cannot write " + sheet.name);
  std::lock_guard<std::mutex> lock(g_figuresMutex);
  g_figures.push_back({sheet.name, sheet.frames.size(), packed.storedRects, packed.width, packed.height, logical});
}

void generateImage(const resources::ImageSpec& image, const std::string& dir) {
  Canvas c = render(image);
  std::string err;
  if (!writePng(dir + "/" + image.name, c.width(), c.height(), c.toRGBA8(), err)) fail(err);
}

// The content is RIFF/WAVE data whatever extension the catalogue name has.
void generateSound(const resources::SoundEntry& s, const std::string& dir) {
  std::vector<uint8_t> bytes = wavBytes(synthesise(s.name, s.music));
  std::ofstream f(dir + "/" + s.name, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) fail("cannot write " + s.name);
}

// Particle texture: a soft gold coin sparkle (1) or a star (2).
void paintParticleTexture(const std::string& name, Canvas& c) {
  float w = (float)c.width(), h = (float)c.height();
  if (name == "SN_win1.png") {
    c.glowCircle(w * 0.5f, h * 0.5f, w * 0.2f, Col{1, 0.85f, 0.3f, 0.6f}, w * 0.1f);
    c.circle(w * 0.5f, h * 0.5f, w * 0.3f, rgrad(w * 0.4f, h * 0.4f, w * 0.4f, Col{1, 1, 0.8f, 1}, Col{0.9f, 0.6f, 0.1f, 1}));
  } else {
    c.glowCircle(w * 0.5f, h * 0.5f, w * 0.1f, Col{1, 1, 1, 0.6f}, w * 0.12f);
    c.polygon(starPoints(w * 0.5f, h * 0.5f, w * 0.48f, w * 0.2f, 5, 0), solid(Col{1, 1, 1, 1}));
  }
}

// Writes an emitter plist and the texture it names. The name picks one of two variants that differ
// in start colour and in angle: 65 and 115 lie 25 to either side of 90.
void generateParticle(const resources::ParticleEntry& pe, const std::string& dir) {
  bool left = pe.name == "SN_win1.plist";
  struct KV {
    const char* key;
    double value;
    bool integer;
  };
  // Values are held as double, and the flag picks the plist element: maxParticles is written as an
  // integer element holding 90, particleLifespan as a real element holding 2.2. A reader that
  // checks element types depends on this flag.
  const KV kv[] = {
      {"duration", -1, false},
      {"maxParticles", 90, true},
      {"particleLifespan", 2.2, false},
      {"particleLifespanVariance", 0.6, false},
      {"angle", left ? 65.0 : 115.0, false},
      {"angleVariance", 14, false},
      {"speed", 620, false},
      {"speedVariance", 140, false},
      {"gravityx", 0, false},
      {"gravityy", -520, false},
      {"radialAcceleration", 0, false},
      {"radialAccelVariance", 0, false},
      {"tangentialAcceleration", 0, false},
      {"tangentialAccelVariance", 0, false},
      {"startColorRed", 1.0, false},
      {"startColorGreen", left ? 0.84 : 0.95, false},
      {"startColorBlue", left ? 0.25 : 0.7, false},
      {"startColorAlpha", 1.0, false},
      {"startColorVarianceRed", 0, false},
      {"startColorVarianceGreen", 0.1, false},
      {"startColorVarianceBlue", 0.2, false},
      {"startColorVarianceAlpha", 0, false},
      {"finishColorRed", 1.0, false},
      {"finishColorGreen", 0.5, false},
      {"finishColorBlue", 0.1, false},
      {"finishColorAlpha", 0.0, false},
      {"finishColorVarianceRed", 0, false},
      {"finishColorVarianceGreen", 0, false},
      {"finishColorVarianceBlue", 0, false},
      {"finishColorVarianceAlpha", 0, false},
      {"startParticleSize", 30, false},
      {"startParticleSizeVariance", 12, false},
      {"finishParticleSize", 14, false},
      {"finishParticleSizeVariance", 4, false},
      {"rotationStart", 0, false},
      {"rotationStartVariance", 180, false},
      {"rotationEnd", 360, false},
      {"rotationEndVariance", 180, false},
      {"sourcePositionx", 0, false},
      {"sourcePositiony", 0, false},
      {"sourcePositionVariancex", 30, false},
      {"sourcePositionVariancey", 8, false},
      {"emitterType", 0, true},
      {"maxRadius", 0, false},
      {"maxRadiusVariance", 0, false},
      {"minRadius", 0, false},
      {"minRadiusVariance", 0, false},
      {"rotatePerSecond", 0, false},
      {"rotatePerSecondVariance", 0, false},
      {"blendFuncSource", 770, true},
      {"blendFuncDestination", 1, true},
  };
  std::string p = kPlistHead;
  p += "<dict>\n";
  for (const KV& e : kv) {
    // snprintf would cut a longer line silently. The longest key here has 26 characters, so each
    // line fits; the texture name has no such bound and is appended as a string below.
    char buf[160];
    if (e.integer)
      std::snprintf(buf, sizeof buf, "  <key>%s</key><integer>%d</integer>\n", e.key, (int)e.value);
    else
      std::snprintf(buf, sizeof buf, "  <key>%s</key><real>%g</real>\n", e.key, e.value);
    p += buf;
  }
  p += "  <key>textureFileName</key><string>" + xmlEscape(pe.texture.name) + "</string>\n";
  p += "</dict>\n</plist>\n";
  if (!writeFile(dir + "/" + pe.name, p)) fail("cannot write " + pe.name);
  Canvas c(pe.texture.width, pe.texture.height);
  paintParticleTexture(pe.texture.name, c);
  std::string err;
  if (!writePng(dir + "/" + pe.texture.name, c.width(), c.height(), c.toRGBA8(), err)) fail(err);
}

// Calls fn once for each index below count, on jobs threads, and returns when all calls are done.
// Calls overlap, so fn may write only to its own slot or under a lock. Since the threads are
// joined here, the caller's locals may be captured by reference. With jobs at 0 nothing would run;
// main() keeps it at 1 or more.
void runParallel(size_t count, int jobs, const std::function<void(size_t)>& fn) {
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < jobs; ++t)
    pool.emplace_back([&] {
      // fetch_add gives each index to one thread and indexes start in ascending order, which is
      // why sorting the work matters. With count 3 and two threads, 0, 1 and 2 are handed out,
      // then each thread draws a number past the end and stops.
      for (size_t i; (i = next.fetch_add(1)) < count;) fn(i);
    });
  for (auto& th : pool) th.join();
}

// A file counts as shipped when it can be opened for reading. Without the check for an empty
// directory, the path would become "/name" and look in the file system's root.
bool shippedIn(const std::string& keepDir, const std::string& name) {
  if (keepDir.empty()) return false;
  std::ifstream f(keepDir + "/" + name, std::ios::binary);
  return static_cast<bool>(f);
}

// Collects a job for each catalogue entry the studio does not ship, runs them on the pool and
// reports afterwards. One failed file does not stop the others; all errors are printed together
// and the result is 1. The stamp is written last and only without errors, so a failed run does not
// renew it.
int generatePack(const std::string& dir, const std::string& keep, const std::string& stamp, int jobs) {
  // Biggest jobs first so the pool finishes together.
  struct Job {
    // Rough effort in texels, used only for ordering. Sounds and particles have no comparable area
    // and get fixed figures: music at 4e6 ranks like an image of 2000 x 2000.
    double cost;
    std::string name;
    std::function<void()> run;
    // Filled in by the thread that ran the job. The vector must not change size while the pool
    // runs, as threads write to its elements.
    double seconds = 0;
  };
  std::vector<Job> work;
  size_t kept = 0;
  for (const auto& s : resources::spriteSheets()) {
    if (shippedIn(keep, s.name) || shippedIn(keep, s.texture)) {
      ++kept;
      continue;
    }
    double cost = 0;
    for (const auto& f : s.frames) cost += double(f.width) * f.height;
    // The job keeps references to the catalogue entry and to dir, so the entry has to outlive the
    // loop that finds it; the job runs only after all lists have been walked.
    work.push_back({cost, s.name, [&s, &dir] { generateSheet(s, dir); }});
  }
  for (const auto& i : resources::imageFiles()) {
    if (shippedIn(keep, i.name)) ++kept;
    else work.push_back({double(i.width) * i.height, i.name, [&i, &dir] { generateImage(i, dir); }});
  }
  for (const auto& s : resources::sounds()) {
    if (shippedIn(keep, s.name)) ++kept;
    else work.push_back({s.music ? 4e6 : 2e5, s.name, [&s, &dir] { generateSound(s, dir); }});
  }
  for (const auto& p : resources::particles()) {
    if (shippedIn(keep, p.name)) ++kept;
    else work.push_back({1e4, p.name, [&p, &dir] { generateParticle(p, dir); }});
  }
  std::stable_sort(work.begin(), work.end(), [](const Job& a, const Job& b) { return a.cost > b.cost; });
  runParallel(work.size(), jobs, [&](size_t i) {
    auto t0 = std::chrono::steady_clock::now();
    work[i].run();
    work[i].seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  });
  // Setting the variable is enough, its value is not looked at. Reordering work and g_figures is
  // possible here because the pool has finished.
  if (std::getenv("MG_ASSETGEN_PROFILE")) {  // the slowest files, to keep the build quick
    std::stable_sort(work.begin(), work.end(), [](const Job& a, const Job& b) { return a.seconds > b.seconds; });
    for (size_t i = 0; i < work.size() && i < 25; ++i) std::printf("%8.3f s  %s\n", work[i].seconds, work[i].name.c_str());
    // Each sheet's texture against its frames' logical area (RGBA8 megabytes).
    std::sort(g_figures.begin(), g_figures.end(),
              [](const SheetFigures& a, const SheetFigures& b) { return double(a.width) * a.height > double(b.width) * b.height; });
    double texMb = 0, logicalMb = 0;
    for (const SheetFigures& f : g_figures) {
      // Four bytes per texel over 1048576: a 2048 x 1024 texture counts as 8 MB.
      const double mb = double(f.width) * f.height * 4 / 1048576, full = f.logicalTexels * 4 / 1048576;
      texMb += mb;
      logicalMb += full;
      std::printf("%6.1f MB  %4d x %-4d  %3zu frames in %3d rects  (%5.1f MB untrimmed)  %s\n", mb, f.width, f.height,
                  f.frames, f.stored, full, f.name.c_str());
    }
    std::printf("%6.1f MB  every sheet texture (%.1f MB of frames untrimmed)\n", texMb, logicalMb);
  }
  if (!g_errors.empty()) {
    for (const auto& e : g_errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    return 1;
  }
  if (kept) std::printf("assetgen: %zu catalogue entries ship as studio files and were not generated\n", kept);
  if (!stamp.empty()) {
    std::string text;
    // The stamp lists the whole catalogue, including entries skipped because the studio ships
    // them.
    for (const auto& n : resources::allFileNames()) text += n + "\n";
    if (!writeFile(stamp, text)) {
      std::fprintf(stderr, "assetgen: cannot write %s\n", stamp.c_str());
      return 1;
    }
  }
  return 0;
}

// Draws all thumbnails in parallel into slots that follow the catalogue's order, then pastes them
// into pages on this one thread. Page order therefore does not depend on which thread finished
// first.
int contactSheet(const std::string& prefix, int jobs) {
  std::vector<resources::ImageSpec> all;
  for (const auto& s : resources::spriteSheets())
    for (const auto& f : s.frames) all.push_back(f);
  for (const auto& i : resources::imageFiles()) all.push_back(i);
  for (const auto& p : resources::particles()) all.push_back(p.texture);
  const int cellW = 180, cellH = 140, thumbH = 112, cols = 10, rows = 14;
  const size_t perPage = size_t(cols) * rows;
  // Rounds up: 140 images fill one page, 141 need two. An empty catalogue gives no pages and
  // writes nothing.
  size_t pages = (all.size() + perPage - 1) / perPage;
  std::vector<Canvas> thumbs(all.size());
  runParallel(all.size(), jobs, [&](size_t i) {
    Canvas full(all[i].width, all[i].height);
    // rfind with position 0 is a prefix test. Particle textures have their own painter and do not
    // go through render().
    bool particle = all[i].name.rfind("SN_win", 0) == 0;
    if (particle) paintParticleTexture(all[i].name, full);
    else full = render(all[i]);
    // Fits the image into 172 x 106 and never enlarges it: 344 x 100 gives 0.5, while 64 x 64
    // stays at 1.
    float k = std::min({1.f, (cellW - 8) / float(all[i].width), (thumbH - 6) / float(all[i].height)});
    Canvas t(cellW, cellH);
    // The checkerboard of 8-pixel squares makes transparent parts visible behind the image.
    for (int y = 0; y < thumbH; ++y)
      for (int x = 0; x < cellW; ++x) t.blend(x, y, ((x / 8 + y / 8) % 2) ? rgb(70, 70, 78) : rgb(52, 52, 58), 1.f);
    t.drawImage(full, cellW * 0.5f, thumbH * 0.5f, k, k);
    t.roundRect(0, thumbH, cellW, cellH, 0, solid(rgb(16, 16, 20)));
    std::string label = all[i].name;
    char size[32];
    std::snprintf(size, sizeof size, " %dx%d", all[i].width, all[i].height);
    t.text(label, cellW * 0.5f, thumbH + 8, cellW - 4, 11, solid(Col{1, 1, 1, 1}), Col{0, 0, 0, 0}, 0, false);
    t.text(size, cellW * 0.5f, thumbH + 21, cellW - 4, 10, solid(Col{0.7f, 0.7f, 0.7f, 1}), Col{0, 0, 0, 0}, 0, false);
    thumbs[i] = std::move(t);
  });
  for (size_t pg = 0; pg < pages; ++pg) {
    size_t first = pg * perPage, last = std::min(all.size(), first + perPage);
    // The last page is only as tall as its content: 23 images take 3 rows.
    int usedRows = int((last - first + cols - 1) / cols);
    Canvas page(cols * cellW, usedRows * cellH);
    page.fill(rgb(30, 30, 34));
    for (size_t i = first; i < last; ++i) {
      // Position within the page: k = 23 lands in column 3, row 2, at x 540 and y 280.
      int k = int(i - first);
      page.blit(thumbs[i], (k % cols) * cellW, (k / cols) * cellH);
    }
    std::string path = pages == 1 ? prefix + ".png" : prefix + "_" + std::to_string(pg + 1) + ".png";
    std::string err;
    if (!writePng(path, page.width(), page.height(), page.toRGBA8(), err)) {
      std::fprintf(stderr, "assetgen: %s\n", err.c_str());
      return 1;
    }
    std::printf("assetgen: wrote %s\n", path.c_str());
  }
  if (pages > 1) {
    // Every thumbnail on one sheet as well; the pages above are easier to page through.
    const int wideCols = 24;
    const int wideRows = int((all.size() + wideCols - 1) / wideCols);
    // PREFIX.png is still free here, since several pages are numbered from 1. The finished
    // thumbnails are reused, so nothing is rendered again.
    Canvas sheet(wideCols * cellW, wideRows * cellH);
    sheet.fill(rgb(30, 30, 34));
    for (size_t i = 0; i < all.size(); ++i) sheet.blit(thumbs[i], int(i % wideCols) * cellW, int(i / wideCols) * cellH);
    const std::string path = prefix + ".png";
    std::string err;
    if (!writePng(path, sheet.width(), sheet.height(), sheet.toRGBA8(), err)) {
      std::fprintf(stderr, "assetgen: %s\n", err.c_str());
      return 1;
    }
    std::printf("assetgen: wrote %s\n", path.c_str());
  }
  return 0;
}

}  // namespace

// Runs the requested tasks in a fixed order, pack, contact sheet, previews, whatever the order of
// the options; the first failure skips the rest. The exit code is 2 for wrong usage and 1 when
// work failed.
int main(int argc, char** argv) {
  std::string out, keep, stamp, contact, preview;
  // hardware_concurrency() may return 0 when the count is unknown, so the default is held between
  // 1 and 8. An explicit --jobs may go above 8.
  int jobs = (int)std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument as the value and moves i past it, so the loop does not read it as an
    // option.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "assetgen: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      into = argv[++i];
    };
    if (a == "--out") value(out);
    else if (a == "--stamp") value(stamp);
    else if (a == "--keep") value(keep);
    else if (a == "--contact-sheet") value(contact);
    else if (a == "--preview") value(preview);
    else if (a == "--jobs") {
      std::string v;
      value(v);
      // atoi gives 0 for text that is no number, which becomes 1 here.
      jobs = std::max(1, std::atoi(v.c_str()));
    } else {
      std::fprintf(stderr, "usage: %s [--out DIR [--keep SRC] [--stamp FILE]] [--contact-sheet PREFIX] [--preview PREFIX] [--jobs N]\n", argv[0]);
      return 2;
    }
  }
  if (out.empty() && contact.empty() && preview.empty()) {
    std::fprintf(stderr, "usage: %s [--out DIR [--keep SRC] [--stamp FILE]] [--contact-sheet PREFIX] [--preview PREFIX] [--jobs N]\n", argv[0]);
    return 2;
  }
  std::string err;
  // Fonts are set up once before any worker thread draws text, and shut down at the end, after all
  // workers are joined.
  if (!initFonts(err)) {
    std::fprintf(stderr, "assetgen: %s\n", err.c_str());
    return 1;
  }
  auto t0 = std::chrono::steady_clock::now();
  int rc = 0;
  if (!out.empty()) rc = generatePack(out, keep, stamp, jobs);
  if (rc == 0 && !contact.empty()) rc = contactSheet(contact, jobs);
  if (rc == 0 && !preview.empty() && !writePreviews(preview, err)) {
    std::fprintf(stderr, "assetgen: %s\n", err.c_str());
    rc = 1;
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (rc == 0 && !out.empty())
    std::printf("assetgen: %zu files in %s (%.2f s, %d threads)\n", resources::allFileNames().size(), out.c_str(), secs,
                jobs);
  shutdownFonts();
  return rc;
}
