#pragma once
// Charts drawn as SVG text for the simulator's reports: a plot area with two
// labelled axes (linear or logarithmic, with their units in the titles), bars,
// bands, lines and points, and a legend. Self-contained: no script, no font or
// style sheet from outside, so a report opens the same anywhere.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace slot {

struct ChartAxis {
  std::string title;  // with the unit, e.g. "paid spins (log scale)"
  bool log = false;
  double min = 0, max = 1;
  // Tick positions and labels; empty: chosen from the range (1-2-5 steps, or
  // powers of ten on a log axis) and labelled by `format`.
  std::vector<std::pair<double, std::string>> ticks;
  std::function<std::string(double)> format;
};

struct ChartSeries {
  enum class Kind { Bars, Band, Line, Points };
  Kind kind = Kind::Line;
  std::string name;    // legend entry ("" = none)
  std::string colour;  // any SVG colour
  std::vector<double> x, y;
  // Bars: the base of each bar (empty: the bottom of the axis); Band: the lower edge.
  std::vector<double> low;
  double barWidth = 0.8;  // in x units
};

struct Chart {
  std::string title;
  ChartAxis x, y;
  std::vector<ChartSeries> series;
  int width = 920, height = 380;
};

// The chart as one <svg> element.
std::string ChartSvg(const Chart& chart);

// Number formats for tick labels and tables.
std::string FormatNumber(double v, int significant = 3);  // 0.00123, 12.5, 1.2e+06 style
std::string FormatPercent(double share, int decimals = 3);  // 0.95812 -> "95.812 %"
std::string HtmlEscape(const std::string& s);

}  // namespace slot
