// Worker processes for the preview on POSIX: forked copies of this process,
// each of which plays a contiguous share of the sessions. A worker sends its
// sessions' records through a pipe as it goes, a piece at a time, straight
// into their place in the parent's totals, then the rest of its totals:
// fixed-size records in a few arrays, each array after its length. The
// parent reads every pipe as it fills, so no worker waits on another, and
// each worker counts its sessions in a page shared with the parent, which
// tells them to the progress line. So the cost is the sessions' own: no
// buffer grows in small steps, no worker holds its whole share, and the
// parent holds each record once. A worker lives no longer than its parent:
// the kernel stops it when the parent dies (Linux), and it looks for its
// parent between sessions (every POSIX system), so a preview that is killed
// leaves nothing playing.
#include "cli/preview_workers.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <type_traits>

#include "host/platform.h"

namespace sim {
namespace {

template <typename Record>
void putRecords(std::string& out, const Record* records, std::size_t count) {
    static_assert(std::is_trivially_copyable_v<Record>);
    const std::uint64_t length = count;
    out.append(reinterpret_cast<const char*>(&length), sizeof length);
    if (count > 0)
        out.append(reinterpret_cast<const char*>(records), count * sizeof(Record));
}

template <typename Record>
void putRecords(std::string& out, const std::vector<Record>& records) {
    putRecords(out, records.data(), records.size());
}

struct CountRow {
    std::int32_t count;
    ChanceCounts counts;
};

std::string serialize(const PreviewTotals& totals) {
    std::string out;
    putRecords(out, &totals.clockScale, 1);
    putRecords(out, totals.sessions);
    putRecords(out, totals.minutes);
    putRecords(out, totals.blinksInHour);
    std::vector<CountRow> rows;
    for (const auto& [count, counts] : totals.byCount)
        rows.push_back({count, counts});
    putRecords(out, rows);
    const std::uint64_t samples = totals.sampleCounts.size();
    putRecords(out, &samples, 1);
    for (const std::vector<CountPoint>& sample : totals.sampleCounts)
        putRecords(out, sample);
    return out;
}

// Reads what serialize wrote, refusing a message cut short.
struct MessageReader {
    const std::string& in;
    std::size_t at = 0;

    template <typename Record>
    bool getRecords(std::vector<Record>& records) {
        std::uint64_t length = 0;
        if (in.size() - at < sizeof length)
            return false;
        std::memcpy(&length, in.data() + at, sizeof length);
        at += sizeof length;
        if (length > (in.size() - at) / sizeof(Record))
            return false;
        records.resize(static_cast<std::size_t>(length));
        // An empty array has no storage to copy to (its data() may be null).
        if (!records.empty())
            std::memcpy(static_cast<void*>(records.data()), in.data() + at, records.size() * sizeof(Record));
        at += records.size() * sizeof(Record);
        return true;
    }

    template <typename Record>
    bool getOne(Record& record) {
        std::vector<Record> one;
        if (!getRecords(one) || one.size() != 1)
            return false;
        record = one[0];
        return true;
    }
};

bool deserialize(const std::string& message, PreviewTotals& totals) {
    MessageReader reader{message};
    std::vector<CountRow> rows;
    std::uint64_t samples = 0;
    if (!reader.getOne(totals.clockScale) || !reader.getRecords(totals.sessions) ||
        !reader.getRecords(totals.minutes) || !reader.getRecords(totals.blinksInHour) || !reader.getRecords(rows) ||
        !reader.getOne(samples) || samples > SAMPLE_SESSIONS)
        return false;
    for (const CountRow& row : rows)
        totals.byCount[row.count] = row.counts;
    totals.sampleCounts.resize(static_cast<std::size_t>(samples));
    for (std::vector<CountPoint>& sample : totals.sampleCounts)
        if (!reader.getRecords(sample))
            return false;
    return reader.at == message.size();
}

bool writeSessions(int fd, std::vector<SessionFigures>& sessions) {
    const bool written =
        writeAll(fd, reinterpret_cast<const char*>(sessions.data()), sessions.size() * sizeof sessions[0]);
    sessions.clear();
    return written;
}

// Records a worker sends on at a time: a few pages, few enough writes.
constexpr std::size_t SESSIONS_A_PIECE = 512;

// Each worker's count of the sessions it has played, in memory the parent
// shares with every worker.
using PlayedCount = std::atomic<std::int32_t>;
static_assert(PlayedCount::is_always_lock_free, "shared between processes, so no lock may stand in for it");

// The worker's life: its share of the sessions, one at a time while its
// parent is there, each counted where the parent reads it; their records on
// into the pipe as they pile up, then the rest of its totals.
[[noreturn]] void work(const PreviewOptions& options, const SettingsRecord& settings, int first, int end, pid_t parent,
                       int fd, PlayedCount& played) {
#ifdef __linux__
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    // Ctrl-C at a terminal reaches every process of the group: a worker ends
    // at once, as the parent stops the rest. What the program ignores (nohup's
    // SIGHUP) the workers ignore too.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        struct sigaction now {};
        if (::sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_IGN)
            ::signal(signal, SIG_DFL);
    }
    PreviewTotals part;
    prepareTotals(part, options.hours);
    bool sent = true;
    playSessions(options, settings, first, end, part, [&](int done) {
        // A parent gone before the death signal was asked for, or on a
        // system without one: this process now belongs to another.
        if (::getppid() != parent)
            ::_exit(1);
        played.store(done, std::memory_order_relaxed);
        if (part.sessions.size() >= SESSIONS_A_PIECE)
            sent = writeSessions(fd, part.sessions);
        return sent;
    });
    sent = sent && writeSessions(fd, part.sessions);
    const std::string rest = serialize(part);
    // No exit handlers in a copy of the parent: they are the parent's to run.
    ::_exit(sent && writeAll(fd, rest.data(), rest.size()) ? 0 : 1);
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;                  // -1 once the worker closed its end
    char* figuresAt = nullptr;    // where its next session's record goes, in the totals
    std::size_t figuresLeft = 0;  // bytes of its sessions' records still to come
    std::string rest;             // the rest of its totals
    bool readFailed = false;
};

// What a pipe has for now: the sessions' records into their place, then the
// rest. At the end of the pipe, or on an error, it is closed.
void readSome(Worker& worker) {
    char buffer[1 << 16];
    const bool figures = worker.figuresLeft > 0;
    const ssize_t got = figures
                            ? ::read(worker.fd, worker.figuresAt, std::min<std::size_t>(worker.figuresLeft, 1 << 20))
                            : ::read(worker.fd, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (got <= 0) {
        worker.readFailed = got < 0;
        ::close(worker.fd);
        worker.fd = -1;
        return;
    }
    if (figures) {
        worker.figuresAt += got;
        worker.figuresLeft -= static_cast<std::size_t>(got);
    } else {
        worker.rest.append(buffer, static_cast<std::size_t>(got));
    }
}

// How often the parent looks at the workers' counts when no pipe has news.
constexpr int LOOK_EVERY_MS = 100;

}  // namespace

bool playInWorkers(const PreviewOptions& options, const SettingsRecord& settings, int jobs, PreviewTotals& totals,
                   std::string& failure, const AfterSession& progress) {
    // Nothing buffered may be written twice, once by each process.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const auto countsSize = static_cast<std::size_t>(jobs) * sizeof(PlayedCount);
    void* const shared = ::mmap(nullptr, countsSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        failure = std::string("cannot share memory with the workers: ") + std::strerror(errno);
        return false;
    }
    auto* const played = static_cast<PlayedCount*>(shared);
    for (int job = 0; job < jobs; ++job)
        new (&played[job]) PlayedCount(0);
    // Every record in its place once, the workers' shares side by side: the
    // room taken now, so that the records stay where the workers' pipes
    // read them to, and filled only once the workers are started, so that no
    // worker starts with a copy of it.
    const std::size_t base = totals.sessions.size();
    totals.sessions.reserve(base + static_cast<std::size_t>(options.sessions));
    SessionFigures* const records = totals.sessions.data() + base;

    const pid_t parent = ::getpid();
    std::vector<Worker> workers;
    workers.reserve(static_cast<std::size_t>(jobs));
    for (int job = 0; job < jobs && failure.empty(); ++job) {
        const int first = static_cast<int>(std::int64_t{options.sessions} * job / jobs);
        const int end = static_cast<int>(std::int64_t{options.sessions} * (job + 1) / jobs);
        int fds[2];
        if (::pipe(fds) != 0) {
            failure = std::string("cannot make a pipe: ") + std::strerror(errno);
            break;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            failure = std::string("cannot start a worker process: ") + std::strerror(errno);
            ::close(fds[0]);
            ::close(fds[1]);
            break;
        }
        if (pid == 0) {
            ::close(fds[0]);
            for (const Worker& earlier : workers)
                if (earlier.fd >= 0)
                    ::close(earlier.fd);
            work(options, settings, first, end, parent, fds[1], played[job]);
        }
        ::close(fds[1]);
        Worker& worker = workers.emplace_back();
        worker.pid = pid;
        worker.fd = fds[0];
        worker.figuresAt = reinterpret_cast<char*>(records + first);
        worker.figuresLeft = static_cast<std::size_t>(end - first) * sizeof(SessionFigures);
    }

    totals.sessions.resize(base + static_cast<std::size_t>(options.sessions));

    // Every pipe read as it fills, until each is at its end.
    std::vector<pollfd> waiting;
    std::vector<Worker*> waitingFor;
    while (failure.empty()) {
        waiting.clear();
        waitingFor.clear();
        for (Worker& worker : workers)
            if (worker.fd >= 0) {
                waiting.push_back({worker.fd, POLLIN, 0});
                waitingFor.push_back(&worker);
            }
        if (waiting.empty())
            break;
        const int ready = ::poll(waiting.data(), waiting.size(), LOOK_EVERY_MS);
        if (ready < 0 && errno != EINTR) {
            failure = std::string("cannot wait for the workers: ") + std::strerror(errno);
            break;
        }
        for (std::size_t i = 0; ready > 0 && i < waiting.size(); ++i)
            if (waiting[i].revents != 0)
                readSome(*waitingFor[i]);
        if (progress) {
            std::int64_t sum = 0;
            for (int job = 0; job < static_cast<int>(workers.size()); ++job)
                sum += played[job].load(std::memory_order_relaxed);
            if (!progress(static_cast<int>(sum))) {
                failure = "stopped";
            }
        }
    }

    // A failure or a stop ends every worker at once; the rest have ended.
    for (Worker& worker : workers) {
        if (!failure.empty())
            ::kill(worker.pid, SIGKILL);
        if (worker.fd >= 0)
            ::close(worker.fd);
    }
    std::vector<int> statuses(workers.size(), 0);
    for (std::size_t job = 0; job < workers.size(); ++job)
        while (::waitpid(workers[job].pid, &statuses[job], 0) < 0 && errno == EINTR) {
        }
    ::munmap(shared, countsSize);
    for (std::size_t job = 0; job < workers.size() && failure.empty(); ++job) {
        const Worker& worker = workers[job];
        const int status = statuses[job];
        PreviewTotals part;
        if (worker.readFailed || worker.figuresLeft != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            !deserialize(worker.rest, part) || !part.sessions.empty())
            failure = "worker process " + std::to_string(job + 1) + " of " + std::to_string(jobs) + " failed";
        else
            addLaterSessions(totals, std::move(part));
    }
    if (!failure.empty())
        totals.sessions.resize(base);
    return failure.empty();
}

}  // namespace sim
