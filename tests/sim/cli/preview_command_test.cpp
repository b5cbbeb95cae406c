// The preview's command line: every numeric option read whole, held to its
// range before any arithmetic and refused with a message that says what is
// wrong (not whole, too large, not a number); the settings files asked about
// before they are read; and the worker processes giving exactly what one
// process gives.
#include <CLI/CLI.hpp>

#include <sys/stat.h>

#include <limits>

#include "cli/option_numbers.h"
#include "cli/preview_command.h"
#include "cli/preview_workers.h"
#include "host/input_file.h"
#include "support/preview_support.h"
#include "support/sim_fixture.h"
#include "views/preview_json.h"

namespace {

using PreviewCommand = SimTest;

// The preview command's options parsed from `arguments`: "" and the
// command's record, or the usage error's message.
std::string parsePreview(const std::vector<std::string>& arguments, sim::PreviewCommand& command) {
    CLI::App app;
    sim::addPreviewOptions(*app.add_subcommand("preview"), command);
    // CLI11 takes the arguments of a vector from its back, so they go in reversed, and the
    // subcommand name pushed last is the first one read. In the given order, an option's value
    // would be met before its name.
    std::vector<std::string> reversed{arguments.rbegin(), arguments.rend()};
    reversed.push_back("preview");
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        // ParseError is the base of CLI11's parse errors, so a refusal by an option's own check
        // and an unknown argument both come back as text here, and neither ends the test by an
        // exception.
        return error.what();
    }
    return "";
}

// Each option at and past the ends of its range, and the texts that are no
// numbers at all: NaN, infinities, fractions, signs, hexadecimal, overflow.
TEST_F(PreviewCommand, NumericOptionsAreReadWholeAndHeldToTheirRanges) {
    // One command line and the part of the message it must bring. A row with the full sentence
    // pins the option's name and the number shown as well; a shorter one pins only the reason.
    struct Row {
        std::vector<std::string> arguments;
        const char* problem;  // "" when accepted
    };
    // Most ranges are tried on both sides of an end, such as 1000000 and 1000001 sessions. The
    // 23-digit number must still be told as out of range, not as no number, and 1e3 is refused
    // although 1000 is taken. 35791395 hours are 2147483700 minutes, past a 32-bit int's
    // 2147483647, and are accepted all the same.
    const Row rows[] = {
        {{"--sessions", "1"}, ""},
        {{"--sessions", "1000000"}, ""},
        {{"--sessions", "+7"}, ""},
        {{"--sessions", "0"}, "--sessions: 0 is not from 1 to 1000000"},
        {{"--sessions", "1000001"}, "--sessions: 1000001 is not from 1 to 1000000"},
        {{"--sessions", "99999999999999999999999"}, "is not from 1 to 1000000"},
        {{"--sessions", "-5"}, "is not from 1 to 1000000"},
        {{"--sessions", "2.5"}, "--sessions: 2.5 is not a whole number"},
        {{"--sessions", "0x10"}, "'0x10' is not a number"},
        {{"--sessions", ""}, "is not a number"},
        {{"--hours", "1000"}, ""},
        {{"--hours", "0.5"}, "--hours: 0.5 is not a whole number; write one from 1 to 1000"},
        {{"--hours", "1001"}, "--hours: 1001 is not from 1 to 1000"},
        {{"--hours", "nan"}, "'nan' is not a number"},
        {{"--hours", "inf"}, "'inf' is not a number"},
        {{"--hours", "1e3"}, "1e3 is not a whole number"},
        {{"--seed", "0"}, ""},
        {{"--seed", "4294967295"}, ""},
        {{"--seed", "4294967296"}, "--seed: 4294967296 is not from 0 to 4294967295"},
        {{"--seed", "-1"}, "is not from 0 to 4294967295"},
        {{"--start", "-2147483648"}, ""},
        {{"--start", "2147483647"}, ""},
        {{"--start", "2147483648"}, "--start: 2147483648 is not from -2147483648 to 2147483647"},
        {{"--start", "-2147483649"}, "is not from -2147483648 to 2147483647"},
        {{"--jobs", "1024"}, ""},
        {{"--jobs", "0"}, "--jobs: 0 is not from 1 to 1024"},
        {{"--busy", "0"}, ""},
        {{"--busy", "1"}, ""},
        {{"--busy", "0.25"}, ""},
        {{"--busy", "1e-300"}, ""},
        {{"--busy", "1.5"}, "--busy: '1.5' is not a number from 0 to 1"},
        {{"--busy", "-0.1"}, "is not a number from 0 to 1"},
        {{"--busy", "nan"}, "--busy: 'nan' is not a number from 0 to 1"},
        {{"--busy", "NaN"}, "is not a number from 0 to 1"},
        {{"--busy", "inf"}, "is not a number from 0 to 1"},
        {{"--busy", "-inf"}, "is not a number from 0 to 1"},
        {{"--busy", "1e400"}, "is not a number from 0 to 1"},
        {{"--busy", "half"}, "is not a number from 0 to 1"},
        {{"--sleep-every", "4:10"}, ""},
        {{"--sleep-every", "35791395:1"}, ""},
        {{"--sleep-every", "2147483647:2147483647"}, ""},
        {{"--sleep-every", "2147483648:1"}, "--sleep-every: '2147483648:1' is not H:M"},
        {{"--sleep-every", "4"}, "is not H:M"},
        {{"--sleep-every", "0:10"}, "is not H:M"},
        {{"--sleep-every", "4:0"}, "is not H:M"},
        {{"--sleep-every", "4:"}, "is not H:M"},
        {{"--sleep-every", ":10"}, "is not H:M"},
        {{"--sleep-every", "1.5:10"}, "is not H:M"},
        {{"--sleep-every", "nan:1"}, "is not H:M"},
        {{"--sleep-every", "4:10x"}, "is not H:M"},
    };
    for (const Row& row : rows) {
        std::string shown;
        for (const std::string& argument : row.arguments)
            shown += argument + " ";
        SCOPED_TRACE(shown);
        // A new record for each row, so that no value set by an earlier row is still there when
        // the next one is parsed.
        sim::PreviewCommand command;
        const std::string problem = parsePreview(row.arguments, command);
        // An accepted row must give exactly "", while a refused one is searched for its phrase. An
        // option wrongly accepted fails there too, as no phrase is found in an empty message.
        if (row.problem[0] == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(row.problem), std::string::npos) << problem;
    }
}

// What the accepted extremes leave in the options, each within its type.
TEST_F(PreviewCommand, AcceptedExtremesReachTheOptionsUnchanged) {
    sim::PreviewCommand command;
    // All the options go through one parse, so a value stored in another option's field shows
    // below. The assertion ends the test on a refusal, since the fields would then say nothing.
    ASSERT_EQ(parsePreview({"--seed", "4294967295", "--start", "-2147483648", "--sleep-every", "2147483647:3", "--busy",
                            "1", "--hours", "1000", "--sessions", "+12", "--jobs", "3"},
                           command),
              "");
    // The largest unsigned 32-bit value; a way through a signed 32-bit int could not hold it.
    EXPECT_EQ(command.options.seed, 4294967295u);
    EXPECT_EQ(command.options.startCount, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(command.options.sleepEveryHours, std::numeric_limits<int>::max());
    EXPECT_EQ(command.options.sleepMinutes, 3);
    // Exact comparison is right here, as 1 has an exact double.
    EXPECT_EQ(command.options.busyFraction, 1.0);
    EXPECT_EQ(command.options.hours, 1000);
    EXPECT_EQ(command.options.sessions, 12);
    EXPECT_EQ(command.jobs, 3);
}

// A missing file is an error only when it was named; otherwise it reads as the defaults with
// `found` false. A folder, a FIFO or a file over the limit is refused even when it was not named.
TEST_F(PreviewCommand, SettingsFilesAreAskedAboutBeforeTheyAreRead) {
    writeFile("good.ini", "[TIMERS]\nMINUTES_UNTIL_TIRED=7\n");
    std::filesystem::create_directory("folder.ini");
    // Opening a FIFO for reading waits for a writer, and none comes here. A reader that opened the
    // file before asking what it is would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo("fifo.ini", 0600), 0);
    // One byte over the limit, and all of it a comment, so only the size can be the reason for the
    // refusal.
    writeFile("huge.ini", std::string(sim::INPUT_FILE_LIMIT + 1, ';'));
    struct Row {
        const char* file;
        bool named;
        const char* problem;  // "" when it reads
        bool found;
    };
    const Row rows[] = {
        {"good.ini", true, "", true},
        {"missing.ini", false, "", false},
        {"missing.ini", true, "the settings file missing.ini is not there", false},
        {"folder.ini", false, "folder", false},
        {"fifo.ini", false, "FIFO", false},
        {"huge.ini", true, "1 MiB", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        std::vector<sim::PreviewSettings> settings;
        std::string problem;
        // The two lists run in parallel: each file has its own flag at the same index.
        const bool read = sim::readPreviewSettings({row.file}, {row.named}, settings, problem);
        EXPECT_EQ(read, row.problem[0] == '\0');
        if (!read) {
            EXPECT_NE(problem.find(row.problem), std::string::npos) << problem;
            continue;
        }
        ASSERT_EQ(settings.size(), 1u);
        EXPECT_EQ(settings[0].found, row.found);
        // 7 is the value written in good.ini, and 36 is the default that stands in for the missing
        // file.
        EXPECT_EQ(settings[0].settings.MINUTES_UNTIL_TIRED, row.found ? 7 : 36);
    }
}

// Cuts the JSON from the "speed" key to its end, so whatever stands after that key is not compared
// either. The result is no longer whole JSON and serves only for comparing. Without the key, the
// text comes back unchanged.
std::string withoutSpeed(const std::string& json) {
    const auto at = json.find("\"speed\"");
    return at == std::string::npos ? json : json.substr(0, at);
}

// Any number of workers gives what one process gives, each session's record
// in its place: more workers than sessions, shares that do not divide
// evenly, and shares long enough to be sent on in several pieces.
TEST_F(PreviewCommand, WorkersGiveWhatOneProcessGives) {
    struct Row {
        int sessions;
        int hours;
        std::vector<int> jobs;
    };
    // 23 sessions over 4 workers leave 3 over after 5 each, 23 workers get one each, and 40 are
    // more than there are sessions. 1300 sessions split evenly over 2 workers, but over 3 they
    // leave one after 433 each.
    const Row rows[] = {{23, 3, {4, 23, 40}}, {1300, 2, {2, 3}}};
    // The files differ in their pass-out threshold, the default against 70, so the two runs are
    // not interchangeable and a record put under the wrong file can show.
    const std::vector<sim::PreviewSettings> files{{"first.ini", false, sim::settingsOfIni("")},
                                                  {"other.ini", true,
                                                   sim::settingsOfIni("[TIMERS]\nMINUTES_UNTIL_PASS_OUT=70\n")}};
    for (const Row& row : rows) {
        sim::PreviewOptions options;
        options.sessions = row.sessions;
        options.hours = row.hours;
        options.sleepEveryHours = 2;
        options.sleepMinutes = 5;
        options.busyFraction = 0.2;
        std::string oneJson;
        std::vector<sim::SessionFigures> oneSessions;
        // The single process must come first: its JSON and sessions are what the later job counts
        // are compared with.
        std::vector<int> jobs{1};
        jobs.insert(jobs.end(), row.jobs.begin(), row.jobs.end());
        for (const int job : jobs) {
            SCOPED_TRACE(std::to_string(row.sessions) + " sessions, " + std::to_string(job) + " jobs");
            sim::PreviewReport report;
            std::string failure;
            ASSERT_TRUE(sim::playPreviewOnCores(options, files, job, report, failure)) << failure;
            ASSERT_EQ(report.runs.size(), 2u);
            // No worker is expected without a session: 40 jobs for 23 sessions make 23 processes.
            // Where worker processes are not available, one process plays everything, whatever
            // number was asked for.
            EXPECT_EQ(report.processes, sim::WORKER_PROCESSES ? std::min(job, row.sessions) : 1);
            const std::vector<sim::SessionFigures>& sessions = report.runs[1].totals.sessions;
            ASSERT_EQ(sessions.size(), static_cast<std::size_t>(row.sessions));
            if (job == 1) {
                oneJson = sim::previewJson(report);
                // A copy, because `sessions` refers into a report that ends with this pass of the
                // loop.
                oneSessions = sessions;
                continue;
            }
            // Compared one by one, in order, so that a record in the wrong place is caught even if
            // the totals agree. The assertion stops at the first difference instead of reporting
            // up to 1300 of them.
            for (std::size_t i = 0; i < sessions.size(); ++i)
                ASSERT_TRUE(sessions[i] == oneSessions[i]) << "session " << i;
            // Covers both files' runs, while the loop above looks only at the second. The process
            // count differs between these reports, so it may not appear in the JSON before
            // "speed".
            EXPECT_EQ(withoutSpeed(sim::previewJson(report)), withoutSpeed(oneJson));
        }
        // The sessions met what the totals must carry over: blinks, pass-outs, sleep.
        int blinks = 0, passOuts = 0;
        // Guards against an empty success: sessions in which nothing happened would be equal for
        // any number of workers. Summing the single process's sessions is enough, as the others
        // were found equal to them.
        for (const sim::SessionFigures& session : oneSessions) {
            blinks += session.heavyBlinks;
            passOuts += session.passOuts;
        }
        EXPECT_GT(blinks, 0);
        EXPECT_GT(passOuts, 0);
        EXPECT_NE(oneJson.find("\"passOutsPerSession\""), std::string::npos);
    }
}

}  // namespace
