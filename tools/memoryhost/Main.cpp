// mivex-memory-host: the memory a host process gains from a plug-in, measured from inside a
// plain host of the host library (tools/hosting), the way a host sees it.
//
//   mivex-memory-host clap|vst2 PLUGIN [options]
//
// The host loads the module, then makes the instances one after the other: each is created and
// initialised and given time to read its banks, then activated at 48 kHz for blocks of 256 and
// run on the host's one audio thread for as many blocks (1250, 6.7 s: every slot of the spring's
// input history has been written by then), and with --editor its editor is opened in a window
// of the host and drawn while the instance plays at the pace of real time. After each step the
// host prints one line with its resident memory and the allocator's heap in use, in kilobytes:
//
//   module RSS HEAP                   (the line "start RSS HEAP" comes first, before loading)
//   instance I created RSS HEAP
//   instance I active RSS HEAP
//   instance I editor RSS HEAP        (with --editor)
//
// Options:
//   --instances N      instances to make (3)
//   --blocks N         blocks each instance runs once activated (1250)
//   --param ID=VALUE   a parameter set before activation, normalised (repeatable), e.g.
//                      --param SpringEnable=1
//   --editor           open each instance's editor (needs an X display)
//   --editor-ms MS     how long each editor draws while its instance plays (1500)
//   --settle MS        the main thread's idle time after each step (500)
//   --trim             malloc_trim before each figure: what is left is memory in use
//   --maps             after each figure, the resident kilobytes of every mapping of 256 kB or more
//   --no-teardown      leave without destroying anything, so that a heap profiler lists
//                      whatever the instances hold as still allocated
//
// Run it in a fresh process for each measurement: what one run leaves in the allocator is not
// the next run's.

#include "hosting/PluginModule.h"
#include "hosting/ResidentMemory.h"
#include "windowhost/HostWindow.h"

#include <malloc.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace mivex::hosting;
using Clock = std::chrono::steady_clock;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

struct Options
{
    int instances = 3;
    int blocks = 1250;
    int settleMs = 500;
    int editorMs = 1500;
    bool editor = false;
    bool trim = false;
    bool maps = false;
    bool teardown = true;
    std::vector<std::pair<std::string, float>> parameters;
};

long heapKilobytes()
{
    const auto info = mallinfo2();
    return (long) ((info.uordblks + info.hblkhd) / 1024);
}

/** The resident kilobytes of /proc/self/smaps, summed by the mapping's file (or "[anonymous]"). */
void printMappings()
{
    std::FILE* smaps = std::fopen ("/proc/self/smaps", "r");
    if (smaps == nullptr)
        return;

    std::map<std::string, long> byName;
    std::string name;
    char line[4096];

    while (std::fgets (line, sizeof (line), smaps) != nullptr)
    {
        unsigned long from = 0, to = 0;
        long kb = 0;
        char path[4096] = {};

        // A mapping's line starts with its address range; the lines of its figures with a name.
        if (std::sscanf (line, "%lx-%lx %*s %*s %*s %*s %4095s", &from, &to, path) >= 2)
            name = path[0] != 0 ? path : "[anonymous]";
        else if (std::sscanf (line, "Rss: %ld kB", &kb) == 1)
            byName[name] += kb;
    }

    std::fclose (smaps);

    for (const auto& [mapping, kb] : byName)
        if (kb >= 256)
            std::cout << "  map " << kb << " " << mapping << "\n";
}

void report (const Options& options, const std::string& step)
{
    if (options.trim)
        malloc_trim (0);

    std::cout << step << " " << residentKilobytes() << " " << heapKilobytes() << std::endl;

    if (options.maps)
        printMappings();
}

/** The host's one audio thread: every instance's blocks run on it, as in a host's engine,
    while the main thread waits. */
class AudioThread
{
public:
    AudioThread() : thread ([this] { loop(); }) {}

    ~AudioThread()
    {
        run ({});
        thread.join();
    }

    /** Runs job on the audio thread and returns when it is done; an empty job ends the thread. */
    void run (std::function<void()> job)
    {
        std::unique_lock<std::mutex> lock (mutex);
        pending = std::move (job);
        hasJob = true;
        changed.notify_all();
        changed.wait (lock, [this] { return ! hasJob; });
    }

private:
    void loop()
    {
        for (;;)
        {
            std::unique_lock<std::mutex> lock (mutex);
            changed.wait (lock, [this] { return hasJob; });
            auto job = std::move (pending);
            if (job)
                job();
            hasJob = false;
            changed.notify_all();
            if (! job)
                return;
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> pending;
    bool hasJob = false;
    std::thread thread;
};

/** One instance with its output, its transport and, once opened, the window of its editor. */
struct Instance
{
    std::unique_ptr<mivex::windowhost::HostWindow> window;   // declared first: it outlives the editor in it
    std::unique_ptr<PluginSession> session;
    std::vector<float> left = std::vector<float> ((size_t) blockSize), right = std::vector<float> ((size_t) blockSize);
    Transport transport;

    void renderBlocks (int count)
    {
        float* outputs[] = { left.data(), right.data() };

        for (int b = 0; b < count; ++b)
        {
            ProcessBlock block;
            block.outputs = outputs;
            block.numOutputs = 2;
            block.numFrames = blockSize;
            block.transport = &transport;
            session->process (block);

            transport.samples += blockSize;
            transport.seconds = (double) transport.samples / sampleRate;
            transport.beats = transport.seconds * transport.bpm / 60.0;
        }
    }
};

/** The main thread's services of every instance: its editor window, its idle work; what the
    plug-in told the host is not kept (a host that kept it would grow by it). */
void service (std::vector<Instance>& instances)
{
    for (auto& i : instances)
    {
        if (i.window != nullptr)
            i.window->processEvents();
        i.session->idle();
        i.session->takeNotices();
    }
}

/** The main thread's own work for a while: every instance's idle services and editor windows. */
void settle (std::vector<Instance>& instances, int milliseconds)
{
    const auto end = Clock::now() + std::chrono::milliseconds (milliseconds);
    do
    {
        service (instances);
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    while (Clock::now() < end);
}

/** The newest instance plays at the pace of real time while every editor's loop runs. */
void playPaced (std::vector<Instance>& instances, AudioThread& audio, int milliseconds)
{
    auto& playing = instances.back();
    const auto period = std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (4 * blockSize / sampleRate));
    const auto start = Clock::now();

    for (auto due = start; Clock::now() < start + std::chrono::milliseconds (milliseconds); due += period)
    {
        audio.run ([&] { playing.renderBlocks (4); });
        service (instances);

        std::this_thread::sleep_until (due + period);
    }
}

int usage()
{
    std::cerr << "usage: mivex-memory-host clap|vst2 PLUGIN [--instances N] [--blocks N] [--param ID=VALUE]...\n"
                 "       [--editor] [--editor-ms MS] [--settle MS] [--trim] [--maps] [--no-teardown]\n";
    return 2;
}

int fail (const std::string& message)
{
    std::cerr << "mivex-memory-host: " << message << "\n";
    return 1;
}
}

int main (int argc, char** argv)
{
    if (argc < 3)
        return usage();

    const auto format = formatFromName (argv[1]);
    if (! format.has_value() || *format == PluginFormat::aax)
        return usage();

    const std::string path = argv[2];
    Options options;

    for (int i = 3; i < argc; ++i)
    {
        const std::string option = argv[i];

        if (option == "--editor")           { options.editor = true; continue; }
        if (option == "--trim")             { options.trim = true; continue; }
        if (option == "--maps")             { options.maps = true; continue; }
        if (option == "--no-teardown")      { options.teardown = false; continue; }

        if (i + 1 >= argc)
            return usage();

        const std::string text = argv[++i];

        if (option == "--param")
        {
            const auto equals = text.find ('=');
            if (equals == std::string::npos)
                return usage();
            options.parameters.emplace_back (text.substr (0, equals), (float) std::atof (text.c_str() + equals + 1));
            continue;
        }

        // Counts and times: none is negative.
        const int value = std::atoi (text.c_str());
        if (value < 0)
            return usage();

        if (option == "--instances")        options.instances = value;
        else if (option == "--blocks")      options.blocks = value;
        else if (option == "--settle")      options.settleMs = value;
        else if (option == "--editor-ms")   options.editorMs = value;
        else
            return usage();
    }

    AudioThread audio;
    report (options, "start");

    std::string error;
    auto module = openPluginModule (*format, path, error);
    if (module == nullptr)
        return fail (error);

    report (options, "module");

    std::vector<Instance> instances;
    instances.reserve ((size_t) options.instances);

    for (int n = 1; n <= options.instances; ++n)
    {
        const std::string name = "instance " + std::to_string (n);
        Instance made;
        made.session = module->createSession (error);
        if (made.session == nullptr)
            return fail (error);

        instances.push_back (std::move (made));
        auto& instance = instances.back();
        settle (instances, options.settleMs);
        report (options, name + " created");

        for (const auto& [id, value] : options.parameters)
        {
            const int index = instance.session->findParameter (id);
            if (index < 0)
                return fail ("no parameter " + id);
            instance.session->setParameter (index, value);
        }

        if (! instance.session->prepare (sampleRate, blockSize, error))
            return fail (error);

        audio.run ([&] { instance.renderBlocks (options.blocks); });
        settle (instances, options.settleMs);
        report (options, name + " active");

        if (options.editor)
        {
            instance.window = std::make_unique<mivex::windowhost::HostWindow>();
            if (! instance.window->isValid())
                return fail ("no X display for the editor");

            if (! instance.session->openEditor (instance.window->getWindow(), error))
                return fail (error);

            playPaced (instances, audio, options.editorMs);
            report (options, name + " editor");
        }
    }

    if (! options.teardown)
        std::_Exit (0);

    instances.clear();
    return 0;
}
