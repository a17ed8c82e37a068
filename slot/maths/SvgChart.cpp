/*
 * Draws a chart by appending SVG elements to one string. Data values become fractions of an axis,
 * then pixels inside fixed margins, so whatever lies outside the axis range lands on the plot's
 * edge. SVG paints later elements over earlier ones, which fixes the order: background, grid,
 * series, frame, legend. Ticks are worked out from the range only when the axis brings none, and
 * texts are escaped before they go in. The number formatters serve the tick labels and can be used
 * on their own.
 */
#include "slot/maths/SvgChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace slot {
namespace {

// Margins in pixels around the plot area: the default 920 x 380 chart leaves 920 - 84 - 24 = 812
// by 380 - 56 - 62 = 262. The left one holds the y labels and the turned title, the top one the
// title and the legend.
constexpr int kLeft = 84, kRight = 24, kTop = 56, kBottom = 62;

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Position of v along an axis, 0 at min and 1 at max, clamped to [0, 1].
double along(const ChartAxis& a, double v) {
  double t;
  if (a.log) {
    const double lo = std::log10(a.min), hi = std::log10(a.max);
    // Equal ratios take equal space: on an axis from 1 to 10000, 100 sits at 2 / 4 = 0.5. Zero and
    // negative values have no logarithm and go to the low end; the axis minimum itself must be
    // above 0.
    t = v > 0 ? (std::log10(v) - lo) / (hi - lo) : 0.0;
  } else {
    t = (v - a.min) / (a.max - a.min);
  }
  // An axis with min equal to max divides by zero above. The finite test has to come before the
  // clamp, because clamp hands a NaN straight through.
  return std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.0;
}

std::vector<std::pair<double, std::string>> autoTicks(const ChartAxis& a) {
  std::vector<std::pair<double, std::string>> t;
  auto label = [&a](double v) { return a.format ? a.format(v) : FormatNumber(v); };
  if (a.log) {
    // The 1e-9 slack here and below keeps a limit that is itself a power of ten when log10 comes
    // out a hair off the whole number.
    const int lo = static_cast<int>(std::ceil(std::log10(a.min) - 1e-9));
    const int hi = static_cast<int>(std::floor(std::log10(a.max) + 1e-9));
    const int span = hi - lo;
    // Rounds up: a span of 30 gives 41 / 12 = 3, so every third power is labelled, 11 in all.
    const int every = span > 12 ? (span + 11) / 12 : 1;  // at most a dozen labels
    for (int e = lo; e <= hi; e += every) t.push_back({std::pow(10.0, e), label(std::pow(10.0, e))});
    if (span < 2)  // a short range also gets 2 and 5 times each power
      for (int e = lo - 1; e <= hi; ++e)
        for (double m : {2.0, 5.0}) {
          // Starts one power below `lo` because the range may begin between powers: 3 to 40 has lo
          // = hi = 1 and gets 10, then 5 and 20. The ticks are therefore not sorted, which is
          // harmless as each is drawn by its own position.
          const double v = m * std::pow(10.0, e);
          if (v >= a.min && v <= a.max) t.push_back({v, label(v)});
        }
    return t;
  }
  const double raw = (a.max - a.min) / 6;
  // Written as a negation so that a NaN range also ends here with a single tick, before log10 and
  // the division by the step.
  if (!(raw > 0)) return {{a.min, label(a.min)}};
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  double step = mag;
  // Takes the first round step not below a sixth of the range: 0 to 100 gives raw 16.67 and mag
  // 10, so 10 is too small and 20 is chosen, for ticks 0, 20 up to 100.
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * mag >= raw) {
      step = m * mag;
      break;
    }
  // Repeated adding gathers rounding error, so the end gets a sliver of slack to keep the last
  // tick, and a value that should be 0 is set to 0 lest its label show a tiny remainder.
  for (double v = std::ceil(a.min / step) * step; v <= a.max + step * 1e-9; v += step)
    t.push_back({std::fabs(v) < step * 1e-9 ? 0.0 : v, label(std::fabs(v) < step * 1e-9 ? 0.0 : v)});
  return t;
}

}  // namespace

std::string FormatNumber(double v, int significant) {
  char buf[48];
  const double a = std::fabs(v);
  if (v == 0)
    return "0";
  else if (a >= 1e6 || a < 1e-6)
    std::snprintf(buf, sizeof buf, "%.*g", significant, v);
  else {
    // Fixed notation with `significant` digits, trailing zeros dropped.
    const int digits = std::max(0, significant - 1 - static_cast<int>(std::floor(std::log10(a))));
    // For 3 significant digits 12.5 gets 3 - 1 - 1 = 1 decimal and 0.00123 gets 3 - 1 + 3 = 5.
    // Whole digits are never cut: 1234 gets 0 decimals and stays 1234.
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    std::string s = buf;
    // Without a decimal point the zeros belong to the number: stripping them would turn 100 into
    // 1.
    if (s.find('.') != std::string::npos) {
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
  }
  return buf;
}

std::string FormatPercent(double share, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f %%", decimals, 100 * share);
  return buf;
}

std::string HtmlEscape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  // A single pass over the input means the "&" of an entity just written is not escaped again.
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string ChartSvg(const Chart& c) {
  const double w = c.width - kLeft - kRight, h = c.height - kTop - kBottom;
  auto px = [&](double v) { return kLeft + along(c.x, v) * w; };
  // SVG's y grows downward, so the fraction is turned over: at the default height the axis minimum
  // lies at 56 + 262 = 318 and the maximum at 56.
  auto py = [&](double v) { return kTop + (1.0 - along(c.y, v)) * h; };
  std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(c.width) +
                  "\" height=\"" + std::to_string(c.height) + "\" viewBox=\"0 0 " +
                  std::to_string(c.width) + " " + std::to_string(c.height) +
                  "\" font-family=\"sans-serif\" role=\"img\">\n";
  s += "<title>" + HtmlEscape(c.title) + "</title>\n";
  s += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  s += "<text x=\"" + num(c.width / 2.0) + "\" y=\"22\" text-anchor=\"middle\" font-size=\"16\" "
       "font-weight=\"bold\">" + HtmlEscape(c.title) + "</text>\n";

  // Grid and tick labels.
  const auto xt = c.x.ticks.empty() ? autoTicks(c.x) : c.x.ticks;
  // Ticks given by the caller replace the automatic ones entirely; one outside the range is drawn
  // at the edge, not dropped.
  const auto yt = c.y.ticks.empty() ? autoTicks(c.y) : c.y.ticks;
  for (const auto& [v, label] : xt) {
    const double x = px(v);
    s += "<line x1=\"" + num(x) + "\" y1=\"" + num(kTop) + "\" x2=\"" + num(x) + "\" y2=\"" +
         num(kTop + h) + "\" stroke=\"#e4e4e4\"/>\n";
    // Labels at the ends stay inside the chart.
    const char* anchor = x > kLeft + w - 40 ? "end" : (x < kLeft + 20 ? "start" : "middle");
    s += "<text x=\"" + num(x) + "\" y=\"" + num(kTop + h + 17) + "\" text-anchor=\"" + anchor +
         "\" font-size=\"12\">" + HtmlEscape(label) + "</text>\n";
  }
  for (const auto& [v, label] : yt) {
    const double y = py(v);
    s += "<line x1=\"" + num(kLeft) + "\" y1=\"" + num(y) + "\" x2=\"" + num(kLeft + w) +
         "\" y2=\"" + num(y) + "\" stroke=\"#e4e4e4\"/>\n";
    s += "<text x=\"" + num(kLeft - 6) + "\" y=\"" + num(y + 4) +
         "\" text-anchor=\"end\" font-size=\"12\">" + HtmlEscape(label) + "</text>\n";
  }

  // Series, in order (later ones on top).
  for (const ChartSeries& ser : c.series) {
    // Points without a partner in the other list are ignored.
    const size_t n = std::min(ser.x.size(), ser.y.size());
    switch (ser.kind) {
      case ChartSeries::Kind::Bars: {
        const double half = ser.barWidth / 2;
        for (size_t i = 0; i < n; ++i) {
          // Bars beyond the end of `low` stand on the bottom of the plot.
          const double base = i < ser.low.size() ? py(ser.low[i]) : kTop + h;
          const double top = py(ser.y[i]);
          // A bar at or below its base has no height to draw, and SVG does not allow a negative
          // one.
          if (!(base - top > 0)) continue;
          // The edges are mapped separately, so on a log axis the two halves differ in pixels. The
          // width is held at 0.6 or more to keep very narrow bars visible.
          const double x0 = px(ser.x[i] - half), x1 = px(ser.x[i] + half);
          s += "<rect x=\"" + num(x0) + "\" y=\"" + num(top) + "\" width=\"" +
               num(std::max(0.6, x1 - x0)) + "\" height=\"" + num(base - top) + "\" fill=\"" +
               ser.colour + "\"/>\n";
        }
        break;
      }
      case ChartSeries::Kind::Band: {
        // A band needs a lower value for every point; with fewer it is left out altogether.
        if (n == 0 || ser.low.size() < n) break;
        std::string pts;
        for (size_t i = 0; i < n; ++i) pts += num(px(ser.x[i])) + "," + num(py(ser.y[i])) + " ";
        // Goes back along the lower edge so that the outline closes without crossing itself. The
        // index is tested before it is lowered, which lets an unsigned counter reach 0 and stop.
        for (size_t i = n; i-- > 0;) pts += num(px(ser.x[i])) + "," + num(py(ser.low[i])) + " ";
        s += "<polygon points=\"" + pts + "\" fill=\"" + ser.colour +
             "\" fill-opacity=\"0.25\" stroke=\"none\"/>\n";
        break;
      }
      case ChartSeries::Kind::Line: {
        std::string pts;
        for (size_t i = 0; i < n; ++i) pts += num(px(ser.x[i])) + "," + num(py(ser.y[i])) + " ";
        s += "<polyline points=\"" + pts + "\" fill=\"none\" stroke=\"" + ser.colour +
             "\" stroke-width=\"2\"/>\n";
        break;
      }
      case ChartSeries::Kind::Points:
        for (size_t i = 0; i < n; ++i)
          s += "<circle cx=\"" + num(px(ser.x[i])) + "\" cy=\"" + num(py(ser.y[i])) +
               "\" r=\"2.6\" fill=\"" + ser.colour + "\"/>\n";
        break;
    }
  }

  // Axes and their titles.
  s += "<rect x=\"" + num(kLeft) + "\" y=\"" + num(kTop) + "\" width=\"" + num(w) + "\" height=\"" +
       num(h) + "\" fill=\"none\" stroke=\"#333333\"/>\n";
  s += "<text x=\"" + num(kLeft + w / 2) + "\" y=\"" + num(c.height - 14.0) +
       "\" text-anchor=\"middle\" font-size=\"13\">" + HtmlEscape(c.x.title) + "</text>\n";
  // The text is turned about its own origin and then moved into place, so it reads upward along
  // the left side.
  s += "<text transform=\"translate(18," + num(kTop + h / 2) +
       ") rotate(-90)\" text-anchor=\"middle\" font-size=\"13\">" + HtmlEscape(c.y.title) +
       "</text>\n";

  // Legend, right-aligned above the plot.
  double lx = kLeft + w;
  // Runs from last to first because `lx` moves left from the right edge; the names then read in
  // series order.
  for (size_t i = c.series.size(); i-- > 0;) {
    const ChartSeries& ser = c.series[i];
    if (ser.name.empty()) continue;
    // The text width is an estimate of 7 pixels per byte. "exact" takes 35, plus 30 for its colour
    // mark and the gaps, so `lx` moves by 65.
    const double textW = 7.0 * static_cast<double>(ser.name.size());
    lx -= textW + 30;
    const bool block = ser.kind == ChartSeries::Kind::Bars || ser.kind == ChartSeries::Kind::Band;
    s += "<rect x=\"" + num(lx) + "\" y=\"" + num(kTop - 19.0) + "\" width=\"14\" height=\"" +
         (block ? "10" : "3") + "\" fill=\"" + ser.colour + "\"" +
         (ser.kind == ChartSeries::Kind::Band ? " fill-opacity=\"0.35\"" : "") + "/>\n";
    s += "<text x=\"" + num(lx + 19) + "\" y=\"" + num(kTop - 10.0) + "\" font-size=\"12\">" +
         HtmlEscape(ser.name) + "</text>\n";
  }
  s += "</svg>\n";
  return s;
}

}  // namespace slot
