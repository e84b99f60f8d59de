// bannerfield balance: the balance search over a range of catalogue levels, one worker process
// per level (the engine keeps its state per process), reports in level order on standard output
// and progress on standard error.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/balance.h"
#include "app/balance_targets.h"
#include "app/command.h"
#include "app/common_options.h"
#include "platform/core/log.h"

namespace bf::app {
namespace {

// Checks the requested range against the catalogue, then gets its reports either by forking
// workers or by reading a kept run. Each worker sends one line through its own pipe, and the
// parent polls the pipes, collects finished lines by level and prints them in order. Both paths
// leave the reports in ascending level order, and the picture and the ladder targets are made from
// that same list. The catalogue is read before any fork, because its size bounds the range and is
// also what the targets are judged against.
struct BalanceArguments {
  balance::Settings settings;
  std::string levels;
  int jobs = 0;
  bool json = false;
  std::string svg;
  bool targets = false;
  std::string report;  // a kept run's reports to read instead of fighting
};

// The number of levels in the catalogue, read from its file without starting an engine, so the
// workers are forked from a process that holds no engine state.
bool CatalogueSize(const std::filesystem::path& assets, int& count, std::string& error) {
  const std::filesystem::path file = assets / "resources" / "Level data.json";
  std::ifstream in(file);
  try {
    // A file that cannot be opened gives the parser empty input, which it rejects by throwing just
    // as it does malformed text. A missing "levels" key throws from at(), so one handler covers
    // all three cases.
    const auto j = nlohmann::json::parse(in);
    count = static_cast<int>(j.at("levels").size());
    return true;
  } catch (const nlohmann::json::exception& e) {
    error = "--assets: resources/Level data.json cannot be read: " + std::string(e.what());
    return false;
  }
}

// "A-B" or "A", level indexes from 0 as `simulate --level` takes them.
bool ReadRange(const std::string& text, int count, int& first, int& last, std::string& error) {
  const std::string usage =
      "--levels " + text + ": expected A-B or A, level indexes from 0 to " + std::to_string(count - 1);
  auto number = [](const std::string& part, int& out) {
    // Digits only, so signs and spaces are refused, and at most six of them, so stoi cannot
    // overflow an int.
    if (part.empty() || part.size() > 6 || part.find_first_not_of("0123456789") != std::string::npos)
      return false;
    out = std::stoi(part);
    return true;
  };
  // A lone "4" is read into both ends. "3-7" splits at the first dash; "-3" fails on its empty
  // left part and "2-5-7" on the dash left in "5-7".
  const size_t dash = text.find('-');
  const bool ok = dash == std::string::npos
                      ? number(text, first) && number(text, last)
                      : number(text.substr(0, dash), first) && number(text.substr(dash + 1), last);
  // The upper end is inclusive, so with 10 levels "0-9" passes and "0-10" is refused. An empty
  // catalogue refuses every range.
  if (!ok || first > last || last >= count) {
    error = usage;
    return false;
  }
  return true;
}

// One readable line per level, showing both the number counted from 1 and the index that --level
// takes: index 4 prints as "Level  5 (--level 4)". A level without a win stops after its battle
// count, since the remaining figures describe a winning army.
std::string Line(const balance::LevelReport& r) {
  std::ostringstream out;
  out << "Level " << std::setw(2) << r.level + 1 << " (--level " << r.level << "): ";
  if (!r.winnable) {
    out << "no win found in " << r.battles << " battles";
    return out.str();
  }
  out << "won; best " << r.survivors << "/" << r.placed << " left, spends " << r.best.spend << "/"
      << r.budget;
  // Integer division rounds the share down: a spend of 50 from a budget of 120 prints 41%. The max
  // keeps a budget of zero from dividing by zero.
  if (r.cheapest)
    out << "; cheapest win " << r.cheapest->spend << " (" << 100 * r.cheapest->spend / std::max(1, r.budget)
        << "%)";
  out << "; win rate " << std::lround(r.winRate * 100) << "%";
  out << "; one type wins: " << (r.singleTroopWins ? "yes" : "no");
  out << "; needs:";
  if (r.indispensable.empty()) out << " none";
  for (int t : r.indispensable) out << " " << t;
  out << "; army";
  for (const auto& p : r.best.PlaceValues()) out << " " << p;
  if (r.best.heroCell) out << " hero " << *r.best.heroCell;
  return out.str();
}

// The parent's record of one child. The descriptor is the read end of the child's pipe; -1 marks a
// worker that has been reaped and is to be removed from the running list. Output gathers the
// pieces read so far.
struct Worker {
  int level = 0;
  pid_t pid = -1;
  int fd = -1;
  std::string output;
};

// Runs in the forked child: one level, its report as one line on the pipe.
[[noreturn]] void RunWorker(int level, const balance::Settings& settings, int fd) {
  Debug::SetEcho(false);
  balance::LevelReport report;
  std::string error;
  std::string line;
  int code = 0;
  try {
    if (balance::SearchLevel(level, settings, report, error)) {
      line = report.ToJson() + "\n";
    } else {
      // The "error " prefix is the protocol with the parent: such a line does not parse as a
      // report, and the parent strips the prefix and prints the rest.
      line = "error " + error + "\n";
      code = 1;
    }
  } catch (const std::exception& e) {
    line = "error level " + std::to_string(level) + ": " + e.what() + "\n";
    code = 1;
  }
  // A pipe may take only part of the line, so writing goes on from where it stopped. An
  // interrupted write is retried; any other failure gives up, and the parent then finds a line
  // that is cut short or empty.
  for (size_t done = 0; done < line.size();) {
    const ssize_t n = write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  // _exit leaves without running the static destructors or flushing the stdio buffers that the
  // child inherited from the parent.
  _exit(code);
}

// Reads a kept run, one JSON report per line, in level order; false with one line naming the
// file and the line that is wrong.
bool ReadReports(const std::string& file, std::vector<balance::LevelReport>& reports, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "--report " + file + ": cannot be read";
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Blank lines are skipped but still counted, so the number in an error message matches the
    // line in the file.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    balance::LevelReport report;
    if (!balance::LevelReport::FromJson(line, report)) {
      error = "--report " + file + ": line " + std::to_string(number) + " is not a balance report";
      return false;
    }
    // Levels must rise strictly, so a repeated level is refused as well; gaps such as 2 followed
    // by 5 are allowed.
    if (!reports.empty() && report.level <= reports.back().level) {
      error = "--report " + file + ": line " + std::to_string(number) + " reports level " +
              std::to_string(report.level) + " out of level order";
      return false;
    }
    reports.push_back(report);
  }
  return true;
}

// The ladder's targets over the run, one line each on standard error; false when one is missed.
bool CheckTargets(const std::vector<balance::LevelReport>& reports, int catalogueSize) {
  const auto targets = balance::JudgeLadder(reports, catalogueSize);
  int missed = 0, judged = 0;
  for (const auto& target : targets) {
    // A target that needs the whole ladder is neither met nor missed on a partial run. It stays
    // out of both counts and cannot fail the command.
    if (!target.judged) {
      std::cerr << "balance: target not judged (it needs a run over every level): " << target.name << std::endl;
      continue;
    }
    ++judged;
    if (target.met()) {
      std::cerr << "balance: target met: " << target.name << std::endl;
      continue;
    }
    ++missed;
    std::cerr << "balance: target missed: " << target.name << ":";
    for (size_t k = 0; k < target.faults.size(); ++k) std::cerr << (k ? "; " : " ") << target.faults[k];
    std::cerr << std::endl;
  }
  if (missed)
    std::cerr << "balance: " << missed << " of " << judged << " ladder targets missed" << std::endl;
  else
    std::cerr << "balance: all " << judged << " ladder targets judged are met" << std::endl;
  return missed == 0;
}

// Fights the levels first to last in worker processes, adding their reports to `reports` in level
// order and printing each as soon as the levels before it are in; `failures` counts the levels
// that could not be searched. False when the workers could not be run at all.
bool RunWorkers(const BalanceArguments& args, int first, int last, std::vector<balance::LevelReport>& reports,
                int& failures) {
  // hardware_concurrency may return 0 when the number of cores is unknown; at least one job is
  // needed or the loop below would never start a worker.
  const int jobs =
      args.jobs > 0 ? args.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  std::cerr << "balance: levels " << first << " to " << last << ", " << args.settings.tries << " tries, "
            << args.settings.seeds << " seeds, " << jobs << " jobs" << std::endl;
  // Keyed by level, because workers finish in any order. A level that failed also gets an entry,
  // so that printing can move past it.
  std::map<int, balance::LevelReport> done;
  std::vector<Worker> running;
  // The later levels field the largest armies and take longest, so they start first: the run
  // then ends soon after its slowest level.
  int next = last, printed = first;
  const auto started = std::chrono::steady_clock::now();
  // fork copies whatever is still buffered into the child, so the buffer is emptied first.
  std::cout.flush();
  while (next >= first || !running.empty()) {
    while (next >= first && static_cast<int>(running.size()) < jobs) {
      int fds[2];
      if (pipe(fds) != 0) {
        PrintError("balance: no pipe for a worker");
        return false;
      }
      const pid_t pid = fork();
      if (pid < 0) {
        PrintError("balance: no worker process could be started");
        return false;
      }
      if (pid == 0) {
        close(fds[0]);
        RunWorker(next, args.settings, fds[1]);
      }
      // The parent must give up its copy of the write end: read reports the end of the output only
      // when no process holds that end open. Closing it here also keeps it from being inherited by
      // workers forked later.
      close(fds[1]);
      running.push_back({next, pid, fds[0], {}});
      --next;
    }
    std::vector<pollfd> polls;
    // Built in the order of the running list, so index k means the same worker in both. Nothing is
    // removed from that list until the loop over the results is done.
    for (const auto& w : running) polls.push_back({w.fd, POLLIN, 0});
    // An interrupted wait is not a failure: no entry is marked ready, the loop below skips them
    // all and the outer loop polls again.
    if (poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) {
      PrintError("balance: waiting for the workers failed");
      return false;
    }
    for (size_t k = 0; k < polls.size(); ++k) {
      // A worker that has closed its pipe with nothing left to read may raise only POLLHUP, so
      // that must lead to the read too; the read then returns 0 and ends the worker.
      if (!(polls[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = running[k];
      char buffer[4096];
      const ssize_t n = read(w.fd, buffer, sizeof buffer);
      if (n > 0) {
        w.output.append(buffer, static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // End of output or a read error: the worker is finished. waitpid reaps it so that no zombie
      // remains, but the exit status is not consulted; the line it sent decides between success
      // and failure.
      close(w.fd);
      w.fd = -1;
      int status = 0;
      waitpid(w.pid, &status, 0);
      balance::LevelReport report;
      const std::string line = w.output.substr(0, w.output.find('\n'));
      const double elapsed =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      if (balance::LevelReport::FromJson(line, report)) {
        done[w.level] = report;
        std::cerr << "balance: level " << w.level << " done in " << std::fixed << std::setprecision(1)
                  << report.seconds << " s, " << report.battles << " battles, "
                  << (report.winnable ? "won" : "no win found") << " (" << done.size() << " of "
                  << last - first + 1 << ", " << elapsed << " s)" << std::endl;
      } else {
        ++failures;
        PrintError(line.rfind("error ", 0) == 0
                       ? line.substr(6)
                       : "level " + std::to_string(w.level) + ": the worker gave no report");
        // An entry with level -1 stands for a failed level. If level 4 fails, the printing loop
        // steps over it to 5; with no entry at all it would wait at 4 and hold back the later
        // levels.
        done[w.level] = balance::LevelReport{};
        done[w.level].level = -1;
      }
    }
    running.erase(std::remove_if(running.begin(), running.end(), [](const Worker& w) { return w.fd < 0; }),
                  running.end());
    // Reports come out in level order, each as soon as those before it are in.
    for (auto it = done.find(printed); it != done.end(); it = done.find(++printed)) {
      if (it->second.level < 0) continue;
      std::cout << (args.json ? it->second.ToJson() : Line(it->second)) << std::endl;
    }
  }

  // The map iterates by rising level, so the reports come out ordered although the highest levels
  // were started first. Failed levels are left out.
  for (const auto& [level, report] : done)
    if (report.level >= 0) reports.push_back(report);
  // The total is the size of the range, so a level whose worker failed counts as not won here.
  const auto won = std::count_if(reports.begin(), reports.end(), [](const auto& r) { return r.winnable; });
  std::cerr << "balance: " << won << " of " << last - first + 1 << " levels won, in " << std::fixed
            << std::setprecision(1)
            << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() << " s"
            << std::endl;
  return true;
}

// Wrong arguments and an unreadable catalogue return the usage code. An empty catalogue, a failed
// run, a bad kept report, an unwritable picture or a missed target return the failure code.
int Balance(BalanceArguments& args) {
  if (args.settings.tries < 0 || args.settings.seeds < 1) {
    PrintError("--tries must be 0 or more and --seeds 1 or more");
    return kExitUsage;
  }
  int count = 0;
  std::string error;
  if (!CatalogueSize(args.settings.assets, count, error)) {
    PrintError(error);
    return kExitUsage;
  }
  // The whole catalogue unless --levels narrows it. With no levels, last is -1 here, and the check
  // on count below stops the run before that range is used.
  int first = 0, last = count - 1;
  if (!args.levels.empty() && !ReadRange(args.levels, count, first, last, error)) {
    PrintError(error);
    return kExitUsage;
  }
  if (count == 0) {
    PrintError("the level catalogue holds no level");
    return kExitFailure;
  }

  std::vector<balance::LevelReport> reports;
  int failures = 0;
  if (!args.report.empty()) {
    std::vector<balance::LevelReport> kept;
    if (!ReadReports(args.report, kept, error)) {
      PrintError(error);
      return kExitFailure;
    }
    // The range filters a kept run too, so --levels 3-7 prints and judges just those levels. No
    // worker runs on this path and the failure count stays 0.
    for (const auto& r : kept)
      if (r.level >= first && r.level <= last) {
        reports.push_back(r);
        std::cout << (args.json ? r.ToJson() : Line(r)) << std::endl;
      }
  } else if (!RunWorkers(args, first, last, reports, failures)) {
    return kExitFailure;
  }

  // Drawn even when some levels failed, from the reports that did arrive; the exit code still
  // tells of the failures.
  if (!args.svg.empty()) {
    std::ofstream out(args.svg);
    out << balance::DifficultyCurveSvg(reports);
    if (!out.good()) {
      PrintError("--svg " + args.svg + ": cannot be written");
      return kExitFailure;
    }
  }
  const bool met = !args.targets || CheckTargets(reports, count);
  return failures || !met ? kExitFailure : 0;
}

const CommandRegistration kBalance(
    {"balance",
     "Search every level for winning armies under the player's own limits and report its difficulty",
     [](CLI::App& cli) -> CommandRun {
       auto args = std::make_shared<BalanceArguments>();
       AddAssetsOption(cli, args->settings.assets);
       cli.add_option("--levels", args->levels,
                      "Level indexes A-B (or one, A), from 0 as simulate --level takes them");
       cli.add_option("--tries", args->settings.tries, "Battles of the local search per level")
           ->check(CLI::NonNegativeNumber);
       // The parser refuses 0, so a value of 0 in the arguments means that the option was not
       // given and the core count is used.
       cli.add_option("--jobs", args->jobs, "Worker processes; all cores without it")
           ->check(CLI::PositiveNumber);
       cli.add_option("--seeds", args->settings.seeds,
                      "Seeds 1 to K the best army is fought on for its win rate")
           ->check(CLI::PositiveNumber);
       cli.add_flag("--json", args->json, "One JSON line per level");
       cli.add_option("--svg", args->svg, "Draw the difficulty curve into this SVG file");
       cli.add_flag("--targets", args->targets,
                    "Judge the ladder's difficulty targets over the run; exit 1 when one is missed");
       cli.add_option("--report", args->report,
                      "Read the reports of a kept run (balance --json output) instead of fighting");
       return [args] { return Balance(*args); };
     }});

}  // namespace
}  // namespace bf::app
