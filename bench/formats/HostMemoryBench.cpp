// Memory as a host sees it: the resident memory (and the allocator's heap in use) that a host
// process gains from MIVEX, loaded through each deliverable, MIVEX.clap and MIVEX.so:
//
//   build/bench/mivex_bench --benchmark_filter=GoalHostMemory
//
// Each measurement runs the memory host of tools/memoryhost (a plain host of tools/hosting with
// the default allocator) in a fresh process, with HOME pointed at a temporary folder that holds
// the demo banks (installed there by mivex-demo-banks), never the user's own documents. The host
// makes six instances one after the other; each is created, activated at 48 kHz / 256 with the
// sequencer and every effect on and run for 6.7 s (the spring's whole input history written),
// and in the editor rows its editor is then opened and drawn while it plays. Counters, in MB:
//
// - first_create_rss_mb: the first instance, create + init, over the loaded module (goal < 50).
// - first_active_rss_mb: the first instance once activated and processing, over the module.
// - further_rss_mb_max / _mean: each further instance once activated and processing, over the
//   instances before it, the largest and the mean of five (goal < 10); further_heap_mb_max the
//   same in the allocator's heap (the spring's input history, taken straight from the system,
//   shows only in the resident figure).
// - editor rows: first_editor_rss_mb and further_editor_rss_mb_max with each instance's editor
//   open. They need an X display: the benchmark starts its own Xvfb for every row, and skips the
//   editor rows with a message when it cannot.
//
// MIVEX_MEMORY_CLAP and MIVEX_MEMORY_VST2 measure other builds of the deliverables (an earlier
// commit's, for a before-and-after) instead of the ones built with the benchmark.

#ifdef MIVEX_MEMORY_HOST

#include "tools/windowhost/VirtualDisplay.h"

#include <benchmark/benchmark.h>

#include <juce_core/juce_core.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace
{
    constexpr int instances = 6;
    constexpr int childTimeoutMs = 180000;

    const char* const playingParameters[] = { "SequencerEnable=1", "EchoEnable=1", "OctaveEnable=1", "PhaserEnable=1",
                                              "SpringEnable=1" };

    struct Figure
    {
        double rssMb = 0.0, heapMb = 0.0;
    };

    using Steps = std::map<std::string, Figure>;

    /** Runs a program with HOME replaced; its standard output, or nothing when it failed. */
    std::optional<std::string> runProgram (const std::vector<std::string>& arguments, const std::string& home)
    {
        std::vector<std::string> environment;
        for (char** e = environ; *e != nullptr; ++e)
            if (std::string (*e).rfind ("HOME=", 0) != 0)
                environment.emplace_back (*e);
        environment.push_back ("HOME=" + home);

        std::vector<char*> argv, envp;
        for (const auto& a : arguments)
            argv.push_back (const_cast<char*> (a.c_str()));
        argv.push_back (nullptr);
        for (const auto& e : environment)
            envp.push_back (const_cast<char*> (e.c_str()));
        envp.push_back (nullptr);

        int output[2];
        if (::pipe (output) != 0)
            return std::nullopt;

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose (&actions, output[0]);

        pid_t child = -1;
        const int spawned = posix_spawn (&child, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy (&actions);
        ::close (output[1]);

        if (spawned != 0)
        {
            ::close (output[0]);
            return std::nullopt;
        }

        std::string text;
        char buffer[4096];
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) childTimeoutMs;
        pollfd p { output[0], POLLIN, 0 };

        while (juce::Time::getMillisecondCounter() < deadline && ::poll (&p, 1, 1000) >= 0)
        {
            if ((p.revents & (POLLIN | POLLHUP)) == 0)
                continue;
            const auto n = ::read (output[0], buffer, sizeof (buffer));
            if (n <= 0)
                break;
            text.append (buffer, (size_t) n);
        }
        ::close (output[0]);

        // The output ends when the child does, or at the deadline: then it is ended.
        int status = 0;
        while (::waitpid (child, &status, WNOHANG) == 0)
        {
            if (juce::Time::getMillisecondCounter() >= deadline)
            {
                ::kill (child, SIGKILL);
                ::waitpid (child, &status, 0);
                return std::nullopt;
            }
            juce::Thread::sleep (10);
        }

        if (! WIFEXITED (status) || WEXITSTATUS (status) != 0)
            return std::nullopt;

        return text;
    }

    /** A temporary HOME holding the demo banks where the plug-in looks for them, for the whole run. */
    class DemoBanksHome
    {
    public:
        static const DemoBanksHome& get()
        {
            static const DemoBanksHome home;
            return home;
        }

        bool isValid() const { return valid; }
        std::string path() const { return folder.getFullPathName().toStdString(); }

    private:
        DemoBanksHome()
        {
            valid = folder.createDirectory() && runProgram ({ MIVEX_DEMO_BANKS }, path()).has_value();
        }

        ~DemoBanksHome() { folder.deleteRecursively(); }

        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("mivex-memory-home", "", false);
        bool valid = false;
    };

    /** The host's lines "instance 2 active RSS HEAP" (kilobytes) by their step. */
    Steps parseSteps (const std::string& text)
    {
        Steps steps;
        std::istringstream lines (text);

        for (std::string line; std::getline (lines, line);)
        {
            const auto words = juce::StringArray::fromTokens (juce::String (line), " ", "");
            if (words.size() < 3)
                continue;

            const auto step = words.joinIntoString (" ", 0, words.size() - 2).toStdString();
            steps[step] = { words[words.size() - 2].getDoubleValue() / 1024.0, words[words.size() - 1].getDoubleValue() / 1024.0 };
        }

        return steps;
    }

    std::string instanceStep (int n, const char* step) { return "instance " + std::to_string (n) + " " + step; }

    void GoalHostMemory (benchmark::State& state, const char* format, const char* builtPlugin, bool editor)
    {
        const char* other = std::getenv (std::string (format) == "clap" ? "MIVEX_MEMORY_CLAP" : "MIVEX_MEMORY_VST2");
        const std::string plugin = other != nullptr && *other != 0 ? other : builtPlugin;

        const auto& home = DemoBanksHome::get();
        if (! home.isValid())
        {
            state.SkipWithError ("the demo banks could not be installed in a temporary HOME");
            return;
        }

        // One display of our own for every row (JUCE opens one even without an editor, and a
        // stray one that goes away would end the host); its server goes with the benchmark.
        static const auto display = std::make_unique<mivex::test::VirtualDisplay>();

        if (editor && ! display->isValid())
        {
            state.SkipWithError ("no X display for the editor rows: Xvfb did not start (tools/setup.sh installs it)");
            return;
        }

        std::vector<std::string> arguments { MIVEX_MEMORY_HOST, format, plugin, "--instances", std::to_string (instances) };
        for (const char* p : playingParameters)
            arguments.insert (arguments.end(), { "--param", p });
        if (editor)
            arguments.emplace_back ("--editor");

        Steps steps;
        for (auto _ : state)
        {
            const auto output = runProgram (arguments, home.path());
            if (! output.has_value())
            {
                state.SkipWithError ("the memory host failed");
                return;
            }
            steps = parseSteps (*output);
        }

        const char* last = editor ? "editor" : "active";
        for (int n = 1; n <= instances; ++n)
            if (steps.count (instanceStep (n, "created")) == 0 || steps.count (instanceStep (n, last)) == 0)
            {
                state.SkipWithError ("the memory host's output misses a step");
                return;
            }

        const auto module = steps["module"];
        state.counters["first_create_rss_mb"] = steps[instanceStep (1, "created")].rssMb - module.rssMb;
        state.counters["first_create_heap_mb"] = steps[instanceStep (1, "created")].heapMb - module.heapMb;
        state.counters[editor ? "first_editor_rss_mb" : "first_active_rss_mb"] = steps[instanceStep (1, last)].rssMb - module.rssMb;

        double largest = 0.0, sum = 0.0, largestHeap = 0.0;
        for (int n = 2; n <= instances; ++n)
        {
            const auto before = steps[instanceStep (n - 1, last)], after = steps[instanceStep (n, last)];
            largest = std::max (largest, after.rssMb - before.rssMb);
            largestHeap = std::max (largestHeap, after.heapMb - before.heapMb);
            sum += after.rssMb - before.rssMb;
        }

        const std::string further = editor ? "further_editor" : "further";
        state.counters[further + "_rss_mb_max"] = largest;
        state.counters[further + "_rss_mb_mean"] = sum / (instances - 1);
        state.counters[further + "_heap_mb_max"] = largestHeap;
    }
}

BENCHMARK_CAPTURE (GoalHostMemory, clap, "clap", MIVEX_CLAP_PATH, false)->Iterations (1)->Repetitions (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (GoalHostMemory, vst2, "vst2", MIVEX_VST2_PATH, false)->Iterations (1)->Repetitions (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (GoalHostMemory, clap_editor, "clap", MIVEX_CLAP_PATH, true)->Iterations (1)->Repetitions (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (GoalHostMemory, vst2_editor, "vst2", MIVEX_VST2_PATH, true)->Iterations (1)->Repetitions (1)->Unit (benchmark::kMillisecond);

#endif // MIVEX_MEMORY_HOST
