// How a balance report is written: one JSON line per level (read back by the process that
// gathers the workers' reports) and the difficulty curve as a picture.
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/balance.h"

namespace balance {
namespace {

// Turns level reports into JSON lines and back, and draws a list of them as an SVG chart. Writer
// and reader must agree on the keys: the worker's line, the --json output and a kept run all have
// this format. Troops travel as the same placement texts that simulate takes, so reading an army
// parses each text again. The chart places reports by their position in the list and takes them in
// the order given.
nlohmann::ordered_json Places(const Army& army) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& value : army.PlaceValues()) list.push_back(value);
  return list;
}

// Appends to the army it is given, so callers pass an empty one. A hero that is not an integer,
// such as null, leaves the hero cell unset. The spend is stored under a key of its own and is
// filled in by the caller.
bool ReadArmy(const nlohmann::json& places, const nlohmann::json& hero, Army& army) {
  for (const auto& value : places) {
    simulate::Placement p;
    std::string error;
    if (!value.is_string() || !simulate::ParsePlacement(value.get<std::string>(), p, error)) return false;
    army.troops.push_back(p);
  }
  if (hero.is_number_integer()) army.heroCell = hero.get<int>();
  return true;
}

// One decimal is enough for picture coordinates and keeps the point lists short: 103.157 becomes
// "103.2".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

std::vector<std::string> Army::PlaceValues() const {
  std::vector<std::string> values;
  for (const auto& p : troops) values.push_back(simulate::PlacementText(p));
  return values;
}

std::string LevelReport::ToJson() const {
  nlohmann::ordered_json j;
  j["level"] = level;
  j["winnable"] = winnable;
  j["army"] = Places(best);
  // No hero is written as null rather than left out, because the reader requires the key. The
  // cheapest army's three keys below follow the same rule.
  j["hero"] = best.heroCell ? nlohmann::ordered_json(*best.heroCell) : nlohmann::ordered_json(nullptr);
  j["seed"] = seed;
  j["survivors"] = survivors;
  j["placed"] = placed;
  j["spend"] = best.spend;
  j["budget"] = budget;
  j["unlocked"] = unlocked;
  if (cheapest) {
    j["cheapestSpend"] = cheapest->spend;
    j["cheapestArmy"] = Places(*cheapest);
    j["cheapestHero"] =
        cheapest->heroCell ? nlohmann::ordered_json(*cheapest->heroCell) : nlohmann::ordered_json(nullptr);
  } else {
    j["cheapestSpend"] = nullptr;
    j["cheapestArmy"] = nullptr;
    j["cheapestHero"] = nullptr;
  }
  j["winRate"] = winRate;
  j["singleTroopWins"] = singleTroopWins;
  j["singleTroopWinners"] = singleTroopWinners;
  j["indispensable"] = indispensable;
  j["battles"] = battles;
  j["unfinished"] = unfinished;
  j["seconds"] = seconds;
  // dump without an indent puts no line break in the text, which the format relies on: readers
  // take one report per line.
  return j.dump();
}

bool LevelReport::FromJson(const std::string& line, LevelReport& out) {
  // Starts from defaults so that nothing from an earlier use survives. When reading fails, the
  // report may be partly filled and should not be used.
  out = LevelReport{};
  try {
    const auto j = nlohmann::json::parse(line);
    out.level = j.at("level").get<int>();
    out.winnable = j.at("winnable").get<bool>();
    if (!ReadArmy(j.at("army"), j.at("hero"), out.best)) return false;
    out.seed = j.at("seed").get<uint64_t>();
    out.survivors = j.at("survivors").get<int>();
    out.placed = j.at("placed").get<int>();
    out.best.spend = j.at("spend").get<int>();
    out.budget = j.at("budget").get<int>();
    // Reports written before these keys were added lack them.
    out.unlocked = j.value("unlocked", 0);
    out.unfinished = j.value("unfinished", 0);
    // A null spend means that no winning army was recorded, and the optional stays empty.
    if (j.at("cheapestSpend").is_number_integer()) {
      Army cheapest;
      if (!ReadArmy(j.at("cheapestArmy"), j.at("cheapestHero"), cheapest)) return false;
      cheapest.spend = j.at("cheapestSpend").get<int>();
      out.cheapest = cheapest;
    }
    out.winRate = j.at("winRate").get<double>();
    out.singleTroopWins = j.at("singleTroopWins").get<bool>();
    out.singleTroopWinners = j.at("singleTroopWinners").get<std::vector<int>>();
    out.indispensable = j.at("indispensable").get<std::vector<int>>();
    out.battles = j.at("battles").get<int>();
    out.seconds = j.at("seconds").get<double>();
  } catch (const nlohmann::json::exception&) {
    // Malformed text, a missing required key and a value of the wrong type all throw from this one
    // base class, so each becomes a plain false.
    return false;
  }
  return true;
}

std::string DifficultyCurveSvg(const std::vector<LevelReport>& reports) {
  // The margins leave a plot of 820 by 290. Three reports stand at x 60, 470 and 880; a single one
  // stands in the middle at 470, which also avoids dividing by zero.
  constexpr double kWidth = 900, kHeight = 380, kLeft = 60, kRight = 20, kTop = 40, kBottom = 50;
  const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
  const size_t n = reports.size();
  auto x = [&](size_t k) {
    return kLeft + (n > 1 ? plotW * static_cast<double>(k) / static_cast<double>(n - 1) : plotW / 2);
  };
  // SVG counts y downwards, so the share is turned over: 1 lands at 40, 0.5 at 185 and 0 at 330.
  // Shares outside 0 to 1 are held at the edge of the plot.
  auto y = [&](double share) { return kTop + plotH * (1 - std::clamp(share, 0.0, 1.0)); };

  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
      << "\" viewBox=\"0 0 " << kWidth << " " << kHeight
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg << "<text x=\"" << kLeft << "\" y=\"22\" font-size=\"15\">Difficulty by level</text>\n";
  for (int pct = 0; pct <= 100; pct += 25) {
    const double gy = y(pct / 100.0);
    svg << "<line x1=\"" << kLeft << "\" y1=\"" << gy << "\" x2=\"" << kLeft + plotW << "\" y2=\"" << gy
        << "\" stroke=\"#ddd\"/>\n<text x=\"" << kLeft - 8 << "\" y=\"" << gy + 4 << "\" text-anchor=\"end\">"
        << pct << "%</text>\n";
  }
  for (size_t k = 0; k < n; ++k) {
    // Above 20 reports, every fifth is labelled and so is the last: with 23 of them, positions 0,
    // 5, 10, 15, 20 and 22. The label is the report's own level counted from 1, not its position.
    if (n > 20 && k % 5 != 0 && k + 1 != n) continue;
    svg << "<text x=\"" << x(k) << "\" y=\"" << kTop + plotH + 18 << "\" text-anchor=\"middle\">"
        << reports[k].level + 1 << "</text>\n";
  }
  svg << "<text x=\"" << kLeft + plotW / 2 << "\" y=\"" << kHeight - 10
      << "\" text-anchor=\"middle\">Level</text>\n";

  // Draws one curve with a dot per value. Reports without a value are passed over, so the line
  // joins the neighbours on either side of the gap. The share is asked for only after `has` has
  // agreed.
  auto line = [&](const char* colour, auto share, auto has) {
    std::string points;
    for (size_t k = 0; k < n; ++k)
      if (has(reports[k])) points += Number(x(k)) + "," + Number(y(share(reports[k]))) + " ";
    svg << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" points=\"" << points
        << "\"/>\n";
    for (size_t k = 0; k < n; ++k)
      if (has(reports[k]))
        svg << "<circle cx=\"" << Number(x(k)) << "\" cy=\"" << Number(y(share(reports[k])))
            << "\" r=\"3\" fill=\"" << colour << "\"/>\n";
  };
  // The share dereferences the optional cheapest army, so the second function has to rule out
  // reports without one.
  line(
      "#c0392b",
      [](const LevelReport& r) {
        return r.budget > 0 ? static_cast<double>(r.cheapest->spend) / r.budget : 0.0;
      },
      [](const LevelReport& r) { return r.cheapest.has_value(); });
  line(
      "#2471a3",
      [](const LevelReport& r) { return r.placed > 0 ? static_cast<double>(r.survivors) / r.placed : 0.0; },
      [](const LevelReport& r) { return r.winnable; });
  // A level without a win has no point on the survivors' curve; a red cross just above the plot
  // marks its place instead.
  for (size_t k = 0; k < n; ++k)
    if (!reports[k].winnable)
      svg << "<text x=\"" << Number(x(k)) << "\" y=\"" << kTop - 4
          << "\" text-anchor=\"middle\" fill=\"#c0392b\">"
          << "&#x2717;</text>\n";

  const double legendY = kTop + 8;
  svg << "<rect x=\"" << kLeft + 10 << "\" y=\"" << legendY
      << "\" width=\"14\" height=\"4\" fill=\"#c0392b\"/>"
      << "<text x=\"" << kLeft + 30 << "\" y=\"" << legendY + 6
      << "\">cheapest winning spend / budget</text>\n";
  svg << "<rect x=\"" << kLeft + 260 << "\" y=\"" << legendY
      << "\" width=\"14\" height=\"4\" fill=\"#2471a3\"/>"
      << "<text x=\"" << kLeft + 280 << "\" y=\"" << legendY + 6 << "\">survivors of the best army</text>\n";
  svg << "<text x=\"" << kLeft + 480 << "\" y=\"" << legendY + 6
      << "\" fill=\"#c0392b\">&#x2717; no win found</text>\n";
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace balance
