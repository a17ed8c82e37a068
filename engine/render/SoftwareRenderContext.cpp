#include "engine/render/SoftwareRenderContext.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <mutex>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/DesignMapping.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Pixels are uint32 in memory order R, G, B, A (little-endian: R in the low byte).
inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return r | (g << 8) | (b << 16) | (a << 24);
}

// Straight-alpha "over" of a source colour with alpha `sa` (0..255) onto dst.
// The destination alpha becomes sa + da * (1 - sa).
inline void blendOver(uint32_t& dst, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t sa) {
  if (sa == 0) return;
  if (sa == 255) {
    dst = pack(sr, sg, sb, 255);
    return;
  }
  const uint32_t a = sa + (sa >> 7);  // 0..256
  const uint32_t inv = 256 - a;
  const uint32_t d = dst;
  const uint32_t rb = (((sr | (sb << 16)) * a + (d & 0xFF00FFu) * inv) >> 8) & 0xFF00FFu;
  const uint32_t ga = (((sg | (0xFFu << 16)) * a + ((d >> 8) & 0xFF00FFu) * inv) >> 8) & 0xFF00FFu;
  dst = rb | (ga << 8);
}

inline void blendAdd(uint32_t& dst, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t sa) {
  if (sa == 0) return;
  const uint32_t a = sa + (sa >> 7);
  const uint32_t d = dst;
  const uint32_t r = std::min<uint32_t>(255, (d & 0xFF) + ((sr * a) >> 8));
  const uint32_t g = std::min<uint32_t>(255, ((d >> 8) & 0xFF) + ((sg * a) >> 8));
  const uint32_t b = std::min<uint32_t>(255, ((d >> 16) & 0xFF) + ((sb * a) >> 8));
  const uint32_t da = d >> 24;
  const uint32_t oa = da + ((sa * (255 - da) + 127) / 255);
  dst = pack(r, g, b, oa);
}

using Plane = SoftwareRenderContext::Plane;
using TexelWindow = SoftwareRenderContext::TexelWindow;

struct Setup {
  float x0, y0, dx1, dy1, dx2, dy2, inv;
  bool ok;
  Setup(const SoftwareRenderContext::PxVertex* p) {
    x0 = p[0].x;
    y0 = p[0].y;
    dx1 = p[1].x - x0;
    dy1 = p[1].y - y0;
    dx2 = p[2].x - x0;
    dy2 = p[2].y - y0;
    const float det = dx1 * dy2 - dx2 * dy1;
    ok = std::fabs(det) > 1e-9f;
    inv = ok ? 1.0f / det : 0.0f;
  }
  Plane plane(float a0v, float a1v, float a2v) const {
    Plane pl;
    const float d1 = a1v - a0v, d2 = a2v - a0v;
    pl.dx = (d1 * dy2 - d2 * dy1) * inv;
    pl.dy = (d2 * dx1 - d1 * dx2) * inv;
    pl.a0 = a0v - pl.dx * x0 - pl.dy * y0;
    return pl;
  }
};

struct Span {
  uint32_t* dst;
  int n;
  float x, y;  // centre of the first pixel
};

// Textured span with a uniform colour.
template <bool Additive, bool White>
void texturedSpan(const Span& s, const TexelWindow& tex, const Plane& pu, const Plane& pv,
                  Color4B c) {
  // 16.16 fixed point in 64 bits: extreme scales cannot overflow.
  const auto fixed = [](float f) {
    return int64_t(std::lrint(double(std::min(std::max(f, -1.0e9f), 1.0e9f)) * 65536.0));
  };
  int64_t ui = fixed(pu.at(s.x, s.y)), vi = fixed(pv.at(s.x, s.y));
  const int64_t dui = fixed(pu.dx), dvi = fixed(pv.dx);
  const uint32_t mr = c.r + (c.r >> 7), mg = c.g + (c.g >> 7), mb = c.b + (c.b >> 7),
                 ma = c.a + (c.a >> 7);
  // Texel coordinates are the texture's; the texels held are its window,
  // and a coordinate outside reads the window's nearest edge texel.
  const int tminX = tex.x, tminY = tex.y, tmaxX = tex.x + tex.w - 1, tmaxY = tex.y + tex.h - 1;
  const uint32_t* texels = tex.texels;
  const size_t tw = size_t(tex.w);
  uint32_t* d = s.dst;
  // Texel coordinates move linearly along the span: when both ends lie in
  // the window, every pixel does and no clamping is needed.
  const int64_t uEnd = ui + dui * (s.n - 1);
  const int64_t vEnd = vi + dvi * (s.n - 1);
  const int64_t uMin = int64_t(tminX) << 16, vMin = int64_t(tminY) << 16;
  const int64_t uLim = int64_t(tmaxX + 1) << 16, vLim = int64_t(tmaxY + 1) << 16;
  const bool inside = ui >= uMin && vi >= vMin && ui < uLim && vi < vLim && uEnd >= uMin &&
                      vEnd >= vMin && uEnd < uLim && vEnd < vLim;
  const auto at = [&](int64_t u, int64_t v) {
    return texels[size_t((v >> 16) - tminY) * tw + size_t((u >> 16) - tminX)];
  };
  int i = 0;
#if defined(__SSE2__)
  if (!Additive && inside) {
    // Two pixels at a time in 16-bit lanes: the same arithmetic as blendOver
    // (a = sa + sa/128, out = (src * a + dst * (256 - a)) / 256, alpha lane
    // of the source forced to 255), so the result is bit-identical.
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint = _mm_set_epi16(short(ma), short(mb), short(mg), short(mr), short(ma),
                                       short(mb), short(mg), short(mr));
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i rgbMask = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i k256 = _mm_set1_epi16(256);
    for (; i + 1 < s.n; i += 2, ui += 2 * dui, vi += 2 * dvi, d += 2) {
      const uint32_t t0 = at(ui, vi);
      const uint32_t t1 = at(ui + dui, vi + dvi);
      __m128i src = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(t0)), zero);
      src = _mm_unpacklo_epi64(src, _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(t1)), zero));
      if (!White) src = _mm_srli_epi16(_mm_mullo_epi16(src, tint), 8);
      __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)),
                                      _MM_SHUFFLE(3, 3, 3, 3));
      a = _mm_add_epi16(a, _mm_srli_epi16(a, 7));
      const __m128i inv = _mm_sub_epi16(k256, a);
      src = _mm_or_si128(_mm_and_si128(src, rgbMask), alphaLane);
      __m128i dst = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d)), zero);
      dst = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(src, a), _mm_mullo_epi16(dst, inv)), 8);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(dst, zero));
    }
  }
#endif
  for (; i < s.n; ++i, ui += dui, vi += dvi, ++d) {
    int tx, ty;
    if (inside) {
      tx = int(ui >> 16);
      ty = int(vi >> 16);
    } else {
      tx = int(std::min<int64_t>(std::max<int64_t>(ui >> 16, tminX), tmaxX));
      ty = int(std::min<int64_t>(std::max<int64_t>(vi >> 16, tminY), tmaxY));
    }
    const uint32_t t = texels[size_t(ty - tminY) * tw + size_t(tx - tminX)];
    uint32_t r = t & 0xFF, g = (t >> 8) & 0xFF, b = (t >> 16) & 0xFF, a = t >> 24;
    if (!White) {
      r = (r * mr) >> 8;
      g = (g * mg) >> 8;
      b = (b * mb) >> 8;
      a = (a * ma) >> 8;
    }
    if (Additive) {
      blendAdd(*d, r, g, b, a);
    } else {
      blendOver(*d, r, g, b, a);
    }
  }
}

// Span with colours interpolated across the shape (textured or not).
template <bool Additive>
void gradientSpan(const Span& s, const TexelWindow& tex, const Plane& pu, const Plane& pv,
                  const Plane* pc) {
  float u = pu.at(s.x, s.y), v = pv.at(s.x, s.y);
  float cr = pc[0].at(s.x, s.y), cg = pc[1].at(s.x, s.y), cb = pc[2].at(s.x, s.y),
        ca = pc[3].at(s.x, s.y);
  uint32_t* d = s.dst;
  auto clamp8 = [](float f) { return uint32_t(std::min(255.0f, std::max(0.0f, f + 0.5f))); };
  for (int i = 0; i < s.n; ++i, ++d) {
    uint32_t r = clamp8(cr), g = clamp8(cg), b = clamp8(cb), a = clamp8(ca);
    if (tex.texels) {
      // Clamped to the texture, then to the window held (as texturedSpan).
      int tx = int(std::min(std::max(u, 0.0f), float(tex.texW - 1)));
      int ty = int(std::min(std::max(v, 0.0f), float(tex.texH - 1)));
      tx = std::min(std::max(tx, tex.x), tex.x + tex.w - 1) - tex.x;
      ty = std::min(std::max(ty, tex.y), tex.y + tex.h - 1) - tex.y;
      const uint32_t t = tex.texels[size_t(ty) * size_t(tex.w) + size_t(tx)];
      r = (r * ((t & 0xFF) + 1)) >> 8;
      g = (g * (((t >> 8) & 0xFF) + 1)) >> 8;
      b = (b * (((t >> 16) & 0xFF) + 1)) >> 8;
      a = (a * ((t >> 24) + 1)) >> 8;
    }
    if (Additive) {
      blendAdd(*d, r, g, b, a);
    } else {
      blendOver(*d, r, g, b, a);
    }
    u += pu.dx;
    v += pv.dx;
    cr += pc[0].dx;
    cg += pc[1].dx;
    cb += pc[2].dx;
    ca += pc[3].dx;
  }
}

void solidSpan(const Span& s, Color4B c, bool additive) {
  uint32_t* d = s.dst;
  if (additive) {
    for (int i = 0; i < s.n; ++i) blendAdd(d[i], c.r, c.g, c.b, c.a);
  } else if (c.a == 255) {
    std::fill_n(d, s.n, pack(c.r, c.g, c.b, 255));
  } else {
    for (int i = 0; i < s.n; ++i) blendOver(d[i], c.r, c.g, c.b, c.a);
  }
}

// A short wait in a spin loop, easy on a sibling hardware thread.
inline void cpuRelax() {
#if defined(__SSE2__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

}  // namespace

// The worker threads of a context. A job is a function each worker calls once
// (with its number, 1 to n); start() hands it out and finish() waits until
// every worker has returned from it. Between jobs a worker spins for a while
// (a thread woken from sleep is slow to get going, which costs more than the
// spinning when frames follow each other) and then sleeps until the next job.
class SoftwareRenderContext::Workers {
 public:
  explicit Workers(int count) {
    threads_.reserve(size_t(count));
    for (int i = 0; i < count; ++i) threads_.emplace_back([this, i] { work(i + 1); });
  }
  ~Workers() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      posted_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }
  int count() const { return int(threads_.size()); }

  void start(void (*job)(void*, int), void* arg) {
    bool sleepers;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = job;
      arg_ = arg;
      finished_.store(0, std::memory_order_relaxed);
      posted_.fetch_add(1, std::memory_order_release);
      sleepers = sleeping_ > 0;
    }
    if (sleepers) wake_.notify_all();
  }

  void finish() {
    const int n = count();
    for (int i = 0; i < kFinishSpins && finished_.load(std::memory_order_acquire) < n; ++i)
      cpuRelax();
    if (finished_.load(std::memory_order_acquire) >= n) return;
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return finished_.load(std::memory_order_acquire) >= n; });
  }

 private:
  static constexpr auto kSpin = std::chrono::milliseconds(2);
  static constexpr int kFinishSpins = 20000;

  void work(int self) {
    uint32_t seen = 0;
    for (;;) {
      const auto until = std::chrono::steady_clock::now() + kSpin;
      while (posted_.load(std::memory_order_acquire) == seen &&
             std::chrono::steady_clock::now() < until) {
        for (int i = 0; i < 64; ++i) cpuRelax();
      }
      void (*job)(void*, int);
      void* arg;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (posted_.load(std::memory_order_acquire) == seen) {
          ++sleeping_;
          wake_.wait(lock, [&] { return posted_.load(std::memory_order_acquire) != seen; });
          --sleeping_;
        }
        if (stop_) return;
        seen = posted_.load(std::memory_order_acquire);
        job = job_;
        arg = arg_;
      }
      job(arg, self);
      if (finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == count()) {
        std::lock_guard<std::mutex> lock(mutex_);
        done_.notify_all();
      }
    }
  }

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  bool stop_ = false;
  int sleeping_ = 0;
  void (*job_)(void*, int) = nullptr;
  void* arg_ = nullptr;
  std::atomic<uint32_t> posted_{0};
  std::atomic<int> finished_{0};
};

// A queue being drawn by several threads. The rows are cut into bands, four
// per worker; worker w owns the w-th run of four neighbouring bands, so from
// frame to frame the same thread draws the same rows (which stay in its
// core's cache).
//
// While the caller queues, each worker draws the published shapes into its own
// bands, a batch at a time, one thread per band (state Streaming), always in
// queue order. Once the queue is final, a band is frozen (state Final: no more
// batches, so `done` stays put) and its rest, the shapes from `done` on, is cut
// into pieces of a few rows that any thread, the caller too, may draw at the
// same time: owners start with their own bands, the others take what is left.
// Each row still gets every shape in queue order, so the picture is the one a
// single thread draws.
struct SoftwareRenderContext::Sharing {
  static constexpr int kBandsPerWorker = 4;
  static constexpr int kPiecesPerBand = 4;
  static constexpr size_t kBatch = 64;  // shapes per streaming batch: a freeze waits for one at most
  enum : int { Idle, Streaming, Final };
  struct alignas(64) Band {
    std::atomic<int> state{Idle};
    size_t done = 0;       // shapes drawn while streaming (written in Streaming)
    bool cleared = false;  // written in Streaming
    std::atomic<int> nextPiece{0};
    int y0 = 0, y1 = 0;
  };
  Sharing(int workers, int h, bool clear)
      : count(workers * kBandsPerWorker), bands(new Band[size_t(count)]), clear(clear) {
    for (int b = 0; b < count; ++b) {
      bands[b].y0 = h * b / count;
      bands[b].y1 = h * (b + 1) / count;
    }
    piecesLeft.store(count * kPiecesPerBand, std::memory_order_relaxed);
  }
  const int count;
  std::unique_ptr<Band[]> bands;
  const bool clear;
  std::atomic<size_t> published{0};  // shapes the threads may draw
  std::atomic<bool> final{false};    // nothing more will be published
  std::atomic<int> piecesLeft{0};    // pieces of final bands not yet drawn
};

SoftwareRenderContext::SoftwareRenderContext(int width, int height)
    : w_(std::max(1, width)), h_(std::max(1, height)), buf_(size_t(w_) * size_t(h_), 0) {
  threads_ = int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  clip_ = {0, 0, w_, h_};
  updateMapping();
}

SoftwareRenderContext::~SoftwareRenderContext() {
  flush();  // a frame left open still finishes before its workers go
}

Color4B SoftwareRenderContext::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return Color4B(0, 0, 0, 0);
  const uint32_t v = buf_[size_t(y) * size_t(w_) + size_t(x)];
  return Color4B(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, v >> 24);
}

void SoftwareRenderContext::updateMapping() { toPixel_ = DesignToPixelMapping(w_, h_); }

void SoftwareRenderContext::beginFrame() {
  flush();  // the rest of a frame that was not ended
  updateMapping();
  clips_.clear();
  clip_ = {0, 0, w_, h_};
  clearPending_ = true;
}

void SoftwareRenderContext::clearRows(int y0, int y1) {
  std::fill(buf_.begin() + ptrdiff_t(y0) * w_, buf_.begin() + ptrdiff_t(y1) * w_,
            pack(clear_.r, clear_.g, clear_.b, clear_.a));
}

void SoftwareRenderContext::endFrame() {
  flush();
  if (!clips_.empty()) {
    log("render: %zu clip(s) left open at the end of the frame", clips_.size());
    clips_.clear();
    clip_ = {0, 0, w_, h_};
  }
  Texture::endDrawPass();  // no command holds texels any more
}

void SoftwareRenderContext::fillRect(const Affine& world, const Rect& r, Color4B color) {
  if (color.a == 0) return;
  const Affine m = toPixel_ * world;
  const Vec2 c[4] = {m.apply({r.getMinX(), r.getMaxY()}), m.apply({r.getMaxX(), r.getMaxY()}),
                     m.apply({r.getMaxX(), r.getMinY()}), m.apply({r.getMinX(), r.getMinY()})};
  PxVertex p[4];
  for (int i = 0; i < 4; ++i) p[i] = {c[i].x, c[i].y, 0, 0, color};
  fillPolygon(p, 4, nullptr, BlendMode::Alpha);
}

void SoftwareRenderContext::drawTexture(const Affine& world, const Rect& r, Texture* tex,
                                        const Rect& uv, Color4B color, bool rotated) {
  if (color.a == 0 || !tex || tex->getPixelsWide() <= 0 || tex->getPixelsHigh() <= 0) return;
  const Affine m = toPixel_ * world;
  const float tw = float(tex->getPixelsWide()), th = float(tex->getPixelsHigh());
  const float u0 = uv.getMinX() * tw, u1 = uv.getMaxX() * tw;
  const float v0 = uv.getMinY() * th, v1 = uv.getMaxY() * th;
  // Corners in polygon order: top-left, top-right, bottom-right, bottom-left
  // (y up). A rotated frame is stored turned clockwise: its top edge is the
  // stored region's right column.
  const Vec2 c[4] = {m.apply({r.getMinX(), r.getMaxY()}), m.apply({r.getMaxX(), r.getMaxY()}),
                     m.apply({r.getMaxX(), r.getMinY()}), m.apply({r.getMinX(), r.getMinY()})};
  PxVertex p[4];
  if (!rotated) {
    p[0] = {c[0].x, c[0].y, u0, v0, color};
    p[1] = {c[1].x, c[1].y, u1, v0, color};
    p[2] = {c[2].x, c[2].y, u1, v1, color};
    p[3] = {c[3].x, c[3].y, u0, v1, color};
  } else {
    p[0] = {c[0].x, c[0].y, u1, v0, color};
    p[1] = {c[1].x, c[1].y, u1, v1, color};
    p[2] = {c[2].x, c[2].y, u0, v1, color};
    p[3] = {c[3].x, c[3].y, u0, v0, color};
  }
  fillPolygon(p, 4, tex, BlendMode::Alpha);
}

void SoftwareRenderContext::drawTriangles(const Affine& world, Texture* tex, const Vertex2D* in,
                                          int vertexCount, const int* indices, int indexCount,
                                          BlendMode blend) {
  if (!in || vertexCount <= 0 || !indices || indexCount < 3) return;
  if (tex && (tex->getPixelsWide() <= 0 || tex->getPixelsHigh() <= 0)) return;
  const Affine m = toPixel_ * world;
  const float tw = tex ? float(tex->getPixelsWide()) : 0, th = tex ? float(tex->getPixelsHigh()) : 0;
  for (int t = 0; t + 2 < indexCount; t += 3) {
    PxVertex p[3];
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      const int i = indices[t + k];
      if (i < 0 || i >= vertexCount) {
        ok = false;
        break;
      }
      const Vec2 q = m.apply(in[i].pos);
      p[k] = {q.x, q.y, in[i].uv.x * tw, in[i].uv.y * th, in[i].color};
    }
    if (!ok) {
      logOnce("render:badindex", "render: triangle index out of range (%d vertices); skipped",
              vertexCount);
      return;
    }
    fillPolygon(p, 3, tex, blend);
  }
}

void SoftwareRenderContext::fillPolygon(const PxVertex* p, int n, const Texture* tex,
                                        BlendMode blend) {
  float ymin = p[0].y, ymax = p[0].y;
  bool uniform = true;
  for (int i = 1; i < n; ++i) {
    ymin = std::min(ymin, p[i].y);
    ymax = std::max(ymax, p[i].y);
    uniform = uniform && p[i].c == p[0].c;
  }
  if (uniform && p[0].c.a == 0) return;
  // A shape with a non-finite corner (a scale of infinity, a NaN position) draws nothing.
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y) || !std::isfinite(p[i].u) ||
        !std::isfinite(p[i].v))
      return;
  ymin = std::max(ymin, float(clip_.y0) - 1.0f);
  ymax = std::min(ymax, float(clip_.y1) + 1.0f);
  if (ymin >= ymax) return;
  Cmd cmd;
  cmd.y0 = std::max(clip_.y0, int(std::ceil(ymin - 0.5f)));
  cmd.y1 = std::min(clip_.y1, int(std::ceil(ymax - 0.5f)));
  if (cmd.y0 >= cmd.y1 || clip_.x0 >= clip_.x1) return;
  const Setup setup(p);
  if (!setup.ok) return;
  if (tex) {
    cmd.pu = setup.plane(p[0].u, p[1].u, p[2].u);
    cmd.pv = setup.plane(p[0].v, p[1].v, p[2].v);
  }
  if (!uniform) {
    cmd.pc[0] = setup.plane(p[0].c.r, p[1].c.r, p[2].c.r);
    cmd.pc[1] = setup.plane(p[0].c.g, p[1].c.g, p[2].c.g);
    cmd.pc[2] = setup.plane(p[0].c.b, p[1].c.b, p[2].c.b);
    cmd.pc[3] = setup.plane(p[0].c.a, p[1].c.a, p[2].c.a);
  }
  for (int i = 0; i < n; ++i) {
    cmd.x[i] = p[i].x;
    cmd.y[i] = p[i].y;
  }
  cmd.n = n;
  cmd.tex.reset(const_cast<Texture*>(tex));
  if (tex) {
    const Texture::Window& w = tex->window();
    cmd.texels = {reinterpret_cast<const uint32_t*>(tex->rgba()), tex->getPixelsWide(),
                  tex->getPixelsHigh(), w.x, w.y, w.w, w.h};
  }
  cmd.additive = blend == BlendMode::Additive;
  cmd.uniform = uniform;
  cmd.color = p[0].c;
  cmd.clipX0 = clip_.x0;
  cmd.clipX1 = clip_.x1;
  queue(std::move(cmd));
}

void SoftwareRenderContext::queue(Cmd&& cmd) {
  const size_t c = queued_ / kChunk;
  if (!cmdChunks_[c]) {
    cmdChunks_[c].reset(new Cmd[kChunk]);
    rowChunks_[c].reset(new RowSpan[kChunk]);
  }
  rowChunks_[c][queued_ % kChunk] = {cmd.y0, cmd.y1};
  queuedRows_ += size_t(cmd.y1 - cmd.y0);
  cmdAt(queued_) = std::move(cmd);
  ++queued_;
  if (sharing_) {
    // Published in batches: every store takes the line from the threads that
    // are watching it.
    if (queued_ % 32 == 0) sharing_->published.store(queued_, std::memory_order_release);
  } else if (queuedRows_ >= 4096 && threads_ > 1 && h_ >= 64) {
    // Enough to be worth sharing out (a few small shapes are not).
    startSharing();
  }
  if (queued_ >= kMaxQueued) flush();
}

void SoftwareRenderContext::raster(const Cmd& cmd, int bandY0, int bandY1) {
  const int ys = std::max(cmd.y0, bandY0), ye = std::min(cmd.y1, bandY1);
  if (ys >= ye) return;
  const Color4B c = cmd.color;
  const bool white = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
  const TexelWindow& texels = cmd.texels;
  const int n = cmd.n;
  for (int y = ys; y < ye; ++y) {
    const float yc = float(y) + 0.5f;
    float xl = 1e30f, xr = -1e30f;
    for (int i = 0; i < n; ++i) {
      const int j = i + 1 == n ? 0 : i + 1;
      const float ay = cmd.y[i], by = cmd.y[j];
      if (ay == by) continue;
      const float lo = std::min(ay, by), hi = std::max(ay, by);
      if (yc < lo || yc > hi) continue;
      const float x = cmd.x[i] + (yc - ay) * (cmd.x[j] - cmd.x[i]) / (by - ay);
      xl = std::min(xl, x);
      xr = std::max(xr, x);
    }
    if (!(xl <= xr)) continue;
    xl = std::max(xl, float(cmd.clipX0) - 1.0f);
    xr = std::min(xr, float(cmd.clipX1) + 1.0f);
    if (xl >= xr) continue;
    const int xs = std::max(cmd.clipX0, int(std::ceil(xl - 0.5f)));
    const int xe = std::min(cmd.clipX1, int(std::ceil(xr - 0.5f)));
    if (xs >= xe) continue;
    const Span s{&buf_[size_t(y) * size_t(w_) + size_t(xs)], xe - xs, float(xs) + 0.5f, yc};
    if (!cmd.uniform) {
      if (cmd.additive) {
        gradientSpan<true>(s, texels, cmd.pu, cmd.pv, cmd.pc);
      } else {
        gradientSpan<false>(s, texels, cmd.pu, cmd.pv, cmd.pc);
      }
    } else if (!texels.texels) {
      solidSpan(s, c, cmd.additive);
    } else if (cmd.additive) {
      if (white) texturedSpan<true, true>(s, texels, cmd.pu, cmd.pv, c);
      else texturedSpan<true, false>(s, texels, cmd.pu, cmd.pv, c);
    } else {
      if (white) texturedSpan<false, true>(s, texels, cmd.pu, cmd.pv, c);
      else texturedSpan<false, false>(s, texels, cmd.pu, cmd.pv, c);
    }
  }
}

void SoftwareRenderContext::startSharing() {
  const int workers = std::min(threads_, h_ / 32) - 1;
  if (!workers_ || workers_->count() != workers) {
    workers_.reset();
    workers_ = std::make_unique<Workers>(workers);
  }
  sharing_ = std::make_unique<Sharing>(workers, h_, clearPending_);
  clearPending_ = false;
  sharing_->published.store(queued_, std::memory_order_release);
  workers_->start([](void* ctx, int self) { static_cast<SoftwareRenderContext*>(ctx)->drawShared(self); },
                  this);
}

// One thread's part of a shared queue: `self` is a worker (1..n) or the
// caller (0), which only joins once the queue is final.
void SoftwareRenderContext::drawShared(int self) {
  Sharing& s = *sharing_;
  const int first = self > 0 ? (self - 1) * Sharing::kBandsPerWorker : 0;
  // Streaming: batches of the published shapes into the own bands (only
  // their owner writes `done` and `cleared` before the freeze).
  auto idleSince = std::chrono::steady_clock::now();
  while (!s.final.load(std::memory_order_acquire)) {
    const size_t ready = s.published.load(std::memory_order_acquire);
    bool drew = false;
    for (int k = 0; self > 0 && k < Sharing::kBandsPerWorker; ++k) {
      Sharing::Band& band = s.bands[first + k];
      if (band.done >= ready) continue;
      int idle = Sharing::Idle;
      if (!band.state.compare_exchange_strong(idle, Sharing::Streaming, std::memory_order_acquire))
        break;  // frozen: the queue is final
      if (s.clear && !band.cleared) {
        clearRows(band.y0, band.y1);
        band.cleared = true;
      }
      const size_t end = std::min(ready, band.done + Sharing::kBatch);
      for (size_t i = band.done; i < end; ++i) {
        const RowSpan& r = rowsAt(i);
        if (r.y0 < band.y1 && r.y1 > band.y0) raster(cmdAt(i), band.y0, band.y1);
      }
      band.done = end;
      band.state.store(Sharing::Idle, std::memory_order_release);
      drew = true;
    }
    if (drew) {
      idleSince = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - idleSince < std::chrono::milliseconds(2)) {
      cpuRelax();
    } else {
      // A caller that keeps a frame open without queueing does not keep the
      // workers spinning.
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  // Final: freeze each band (waiting for its batch, if one is being drawn)
  // and draw its pieces from where streaming left it.
  const size_t total = s.published.load(std::memory_order_acquire);
  while (s.piecesLeft.load(std::memory_order_acquire) > 0) {
    bool drew = false;
    for (int k = 0; k < s.count; ++k) {
      Sharing::Band& band = s.bands[(first + k) % s.count];
      int st = band.state.load(std::memory_order_acquire);
      if (st == Sharing::Streaming) continue;  // come back when its batch is done
      if (st == Sharing::Idle &&
          !band.state.compare_exchange_strong(st, Sharing::Final, std::memory_order_acq_rel) &&
          st != Sharing::Final)
        continue;
      while (band.nextPiece.load(std::memory_order_relaxed) < Sharing::kPiecesPerBand) {
        const int p = band.nextPiece.fetch_add(1, std::memory_order_relaxed);
        if (p >= Sharing::kPiecesPerBand) break;
        const int h = band.y1 - band.y0;
        const int y0 = band.y0 + h * p / Sharing::kPiecesPerBand;
        const int y1 = band.y0 + h * (p + 1) / Sharing::kPiecesPerBand;
        if (s.clear && !band.cleared) clearRows(y0, y1);
        for (size_t i = band.done; i < total; ++i) {
          const RowSpan& r = rowsAt(i);
          if (r.y0 < y1 && r.y1 > y0) raster(cmdAt(i), y0, y1);
        }
        s.piecesLeft.fetch_sub(1, std::memory_order_acq_rel);
        drew = true;
      }
    }
    if (!drew) cpuRelax();
  }
}

void SoftwareRenderContext::flush() {
  if (sharing_) {
    sharing_->published.store(queued_, std::memory_order_release);
    sharing_->final.store(true, std::memory_order_release);
    drawShared(0);
    workers_->finish();
    sharing_.reset();
  } else if (queued_ > 0 || clearPending_) {
    if (clearPending_) clearRows(0, h_);
    for (size_t i = 0; i < queued_; ++i) raster(cmdAt(i), 0, h_);
  }
  clearPending_ = false;
  // The queue lets go of its textures now, not when a slot is next used.
  for (size_t i = 0; i < queued_; ++i) cmdAt(i).tex = nullptr;
  queued_ = 0;
  queuedRows_ = 0;
}

void SoftwareRenderContext::pushClip(const Affine& world, const Rect& local) {
  const ClipRect c = intersectClip(clipRectFromPixels((toPixel_ * world).applyRect(local), w_, h_), clip_);
  clips_.push_back(clip_);
  clip_ = c;
}

void SoftwareRenderContext::popClip() {
  if (clips_.empty()) {
    logOnce("render:popclip", "render: popClip without pushClip; ignored");
    return;
  }
  clip_ = clips_.back();
  clips_.pop_back();
}

}  // namespace engine
