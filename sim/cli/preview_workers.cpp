// Worker processes for the preview on POSIX: forked copies of this process,
// each of which plays a contiguous share of the sessions and writes its
// totals through a pipe, fixed-size records in a few arrays, each array after
// its length. A worker lives no longer than its parent: the kernel stops it
// when the parent dies (Linux), and it looks for its parent between sessions
// (every POSIX system), so a preview that is killed leaves nothing playing.
#include "cli/preview_workers.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <type_traits>

namespace sim {
namespace {

template <typename Record>
void putRecords(std::string& out, const Record* records, std::size_t count) {
    static_assert(std::is_trivially_copyable_v<Record>);
    const std::uint64_t length = count;
    out.append(reinterpret_cast<const char*>(&length), sizeof length);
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

bool writeAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool readAll(int fd, std::string& bytes) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

// The worker's life: its share of the sessions, one at a time while its
// parent is there, then its totals into the pipe.
[[noreturn]] void work(const PreviewOptions& options, const SettingsRecord& settings, int first, int end, pid_t parent,
                       int fd) {
#ifdef __linux__
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    PreviewTotals part;
    prepareTotals(part, options.hours);
    for (int session = first; session < end; ++session) {
        // A parent gone before the death signal was asked for, or on a
        // system without one: this process now belongs to another.
        if (::getppid() != parent)
            ::_exit(1);
        playSessions(options, settings, session, session + 1, part);
    }
    // No exit handlers in a copy of the parent: they are the parent's to run.
    ::_exit(writeAll(fd, serialize(part)) ? 0 : 1);
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
};

}  // namespace

bool playInWorkers(const PreviewOptions& options, const SettingsRecord& settings, int jobs, PreviewTotals& totals,
                   std::string& failure) {
    // Nothing buffered may be written twice, once by each process.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t parent = ::getpid();
    std::vector<Worker> workers;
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
                ::close(earlier.fd);
            work(options, settings, first, end, parent, fds[1]);
        }
        ::close(fds[1]);
        workers.push_back({pid, fds[0]});
    }
    for (std::size_t job = 0; job < workers.size(); ++job) {
        std::string message;
        const bool read = readAll(workers[job].fd, message);
        ::close(workers[job].fd);
        int status = 0;
        while (::waitpid(workers[job].pid, &status, 0) < 0 && errno == EINTR) {
        }
        PreviewTotals part;
        if (!failure.empty())
            continue;
        if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !deserialize(message, part))
            failure = "worker process " + std::to_string(job + 1) + " of " + std::to_string(jobs) + " failed";
        else
            addLaterSessions(totals, std::move(part));
    }
    return failure.empty();
}

}  // namespace sim
