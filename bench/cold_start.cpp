// Cold start of the application, each launch a new process, as a shopper starts it.
//  - ColdStart: from the start of the process to the home feed's rows laid out (behind the start
//    image), with the shipped settings: the embedded shop server on an existing database (a first
//    launch made it, and the pictures it drew, beforehand; the guide of a first launch has been
//    seen). Counters: rows_ms, budget_ms (300)
//    and ratio = rows_ms / budget_ms (target: below 1); where the time went: to main (loading
//    the program), server_ms (settings and the local server started), launch_ms (the launch
//    sequence and the first screen loaded) and the rest waiting on replies and laying out rows.
//    quit_ms is from asking the application to end to the process being gone (target: below
//    100, quit_ratio below 1); shutdown_ms is its part before the process itself ends. cpu_ms is the processor time the whole launch took (all threads,
//    quit included): on a loaded machine the wall times grow, it does not. cache_files_added is
//    what the timed launches added to the caches the first launch filled (0: they reused it).
// The machine's load weighs on every figure: compare runs made on the same machine state.
// The launches run in child processes of this program (it runs itself with --launch-child).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Launcher.h"
#include "catalogue/HomeLifeViewController.h"
#include "catalogue/MainViewController.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"

extern char** environ;

namespace {

constexpr double kBudgetMs = 300;
constexpr double kQuitBudgetMs = 100;
constexpr int kLaunches = 5;

double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// The rows of the home feed laid out in its table (0 until its first page is shown).
std::size_t homeFeedRows(const std::shared_ptr<kit::Window>& window) {
    auto tabs = std::dynamic_pointer_cast<kit::TabBarController>(window->rootViewController());
    if (!tabs || tabs->viewControllers().empty()) return 0;
    auto stack = std::dynamic_pointer_cast<kit::NavigationController>(tabs->viewControllers()[0]);
    if (!stack || stack->viewControllers().empty()) return 0;
    auto home = std::dynamic_pointer_cast<kelvora::MainViewController>(stack->viewControllers()[0]);
    auto feed = home ? std::dynamic_pointer_cast<kelvora::HomeLifeViewController>(home->vc1()) : nullptr;
    if (!feed || !feed->isViewLoaded()) return 0;
    feed->tableview()->layoutIfNeeded();
    return feed->tableview()->visibleCells().size();
}

// The child: one launch, as the program's main does it. Prints whether the rows were shown and
// the monotonic milliseconds at main, server started, launched, rows shown and quitting. A first
// launch (lingerSeconds > 0) stays a while so that the screen's pictures are fetched and drawn.
int launchChild(const std::string& home, double lingerSeconds) {
    double atMain = monotonicMs();
    kit::RunLoop::main().setMainThread();
    kelvora::LaunchOptions options;
    options.home = home;
    kelvora::Launcher launcher(options);
    std::string error;
    bool prepared = launcher.prepare(error);
    double serverStarted = monotonicMs();
    auto window = prepared ? kelvora::Launcher::makeWindow() : nullptr;
    if (window && !launcher.launchApplication(window)) {
        error = "the storyboard has no first screen";
        window = nullptr;
    }
    if (!window) {
        std::fprintf(stderr, "cold_start: %s\n", error.c_str());
        return 1;
    }
    double launched = monotonicMs();
    bool shown = kit::RunLoop::main().runUntil([&] { return homeFeedRows(window) > 0; }, 30);
    double rows = monotonicMs();
    if (lingerSeconds > 0) kit::RunLoop::main().runUntil([] { return false; }, lingerSeconds);
    std::printf("%d %.3f %.3f %.3f %.3f %.3f\n", shown ? 1 : 0, atMain, serverStarted, launched, rows, monotonicMs());
    std::fflush(stdout);
    launcher.shutDown();
    std::printf("%.3f\n", monotonicMs());  // the application and its server ended; the process goes next
    return shown ? 0 : 1;
}

struct Launch {
    bool shown = false;
    double start = 0, main = 0, server = 0, launched = 0, rows = 0, quitting = 0, shutDown = 0, gone = 0;
    double cpu = 0;  // user and system time of the whole process, all its threads
};

// Runs one launch in a new process and reads its times.
Launch launchOnce(const std::string& home, bool first = false) {
    Launch launch;
    int out[2];
    if (pipe(out) != 0) return launch;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    launch.start = monotonicMs();
    std::string mode = first ? "--first-launch-child" : "--launch-child";
    std::vector<char*> arguments{self.data(), mode.data(), const_cast<char*>(home.c_str()), nullptr};
    pid_t child = 0;
    int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return launch;
    }
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    launch.gone = monotonicMs();
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    launch.cpu = ms(usage.ru_utime) + ms(usage.ru_stime);
    int shown = 0;
    std::istringstream fields(text);
    fields >> shown >> launch.main >> launch.server >> launch.launched >> launch.rows >> launch.quitting >> launch.shutDown;
    launch.shown = fields && shown == 1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return launch;
}

std::string preparedHome() {
    static std::string home = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvora-cold-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        std::string path = made ? made : "";
        if (path.empty()) return path;
        launchOnce(path, true);  // the database and the pictures, as after a first run
        // The guide of the first launch has been seen: later launches show the start image.
        kit::Paths::setHome(path);
        kit::UserDefaults::standard().reload();
        kit::UserDefaults::standard().setObject("everLaunched", true);
        kit::UserDefaults::standard().synchronize();
        kit::Paths::setHome("");
        std::atexit([] { std::filesystem::remove_all(preparedHome()); });
        return path;
    }();
    return home;
}

std::size_t cachedFileCount(const std::string& home) {
    std::size_t count = 0;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(home + "/Library/Caches", error), end; !error && entry != end;
         entry.increment(error)) {
        count += entry->is_regular_file();
    }
    return count;
}

void ColdStart(benchmark::State& state) {
    std::string home = preparedHome();
    std::size_t cachedBefore = cachedFileCount(home);
    double main = 0, server = 0, launch = 0, rows = 0, quit = 0, shutDown = 0, cpu = 0;
    int shown = 0;
    for (auto _ : state) {
        Launch one = launchOnce(home);
        if (!one.shown) continue;
        ++shown;
        main += one.main - one.start;
        server += one.server - one.main;
        launch += one.launched - one.server;
        rows += one.rows - one.start;
        quit += one.gone - one.quitting;
        shutDown += one.shutDown - one.quitting;
        cpu += one.cpu;
    }
    if (shown == 0) {
        state.SkipWithError("the home feed was never shown");
        return;
    }
    state.counters["to_main_ms"] = main / shown;
    state.counters["server_ms"] = server / shown;
    state.counters["launch_ms"] = launch / shown;
    state.counters["rows_ms"] = rows / shown;
    state.counters["budget_ms"] = kBudgetMs;
    state.counters["ratio"] = rows / shown / kBudgetMs;
    state.counters["quit_ms"] = quit / shown;
    state.counters["quit_ratio"] = quit / shown / kQuitBudgetMs;
    state.counters["shutdown_ms"] = shutDown / shown;
    state.counters["cpu_ms"] = cpu / shown;
    state.counters["cache_files_added"] = double(cachedFileCount(home)) - double(cachedBefore);
}

}  // namespace

BENCHMARK(ColdStart)->Unit(benchmark::kMillisecond)->Iterations(kLaunches);

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--launch-child") return launchChild(argv[2], 0);
    if (argc == 3 && std::string(argv[1]) == "--first-launch-child") return launchChild(argv[2], 3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
