// The input-file question on every kind of thing a name can stand for, made
// for real in the test's folder: what it answers, that it answers at once
// (a FIFO would hang a plain read, and ctest's timeout is the net), and the
// sentence a player reads. Also the one escaper of bytes for showing.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "host/input_file.h"
#include "host/printable.h"
#include "support/sim_fixture.h"

namespace {

using InputFileTest = SimTest;
using sim::InputFileKind;

// One row of the table: make builds the node, and kind and what are the exact answer expected. The
// reason in what is filled only in the NotRegular and Unreadable rows; the other kinds must leave
// it empty.
struct NodeCase {
    const char* name;
    // A plain function pointer, so a row's lambda can capture nothing and has to work out its
    // other paths, such as a link's target, from at.
    void (*make)(const std::filesystem::path& at);  // makes the thing called "input" in the folder
    InputFileKind kind;
    const char* what;
};

// Binary mode and a counted write keep the bytes exact, zero bytes included. A failed ASSERT_NE
// returns from this helper alone: the calling test runs on without the file.
void makeFile(const std::filesystem::path& at, const std::string& bytes) {
    FILE* out = std::fopen(at.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

const NodeCase NODE_CASES[] = {
    {"RegularFile", [](const auto& at) { makeFile(at, "[TIMERS]\n"); }, InputFileKind::Regular, ""},
    {"EmptyFile", [](const auto& at) { makeFile(at, ""); }, InputFileKind::Regular, ""},
    {"Nothing", [](const auto&) {}, InputFileKind::Missing, ""},
    {"LinkToAFile",
     [](const auto& at) {
         makeFile(at.parent_path() / "target", "[TIMERS]\n");
         std::filesystem::create_symlink("target", at);
     },
     InputFileKind::Regular, ""},
    {"LinkToNothing", [](const auto& at) { std::filesystem::create_symlink("gone", at); }, InputFileKind::Missing, ""},
    {"Folder", [](const auto& at) { std::filesystem::create_directory(at); }, InputFileKind::NotRegular, "a folder"},
    {"Fifo", [](const auto& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, InputFileKind::NotRegular,
     "a FIFO (named pipe)"},
    {"Device", [](const auto& at) { std::filesystem::create_symlink("/dev/zero", at); }, InputFileKind::NotRegular,
     "a device"},
    // A block device, made here by root as CI runs (a loop device's numbers),
    // else the first loop device of the machine.
    {"BlockDevice",
     [](const auto& at) {
         if (mknod(at.c_str(), S_IFBLK | 0600, makedev(7, 0)) != 0)
             std::filesystem::create_symlink("/dev/loop0", at);
     },
     InputFileKind::NotRegular, "a device"},
    {"LinkLoop",
     [](const auto& at) {
         std::filesystem::create_symlink("other", at);
         std::filesystem::create_symlink(at.filename(), at.parent_path() / "other");
     },
     InputFileKind::NotRegular, "a loop of symbolic links"},
    {"Socket",
     [](const auto& at) {
         const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         const std::string path = at.string();
         ASSERT_LT(path.size(), sizeof address.sun_path);
         path.copy(address.sun_path, path.size());
         ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         close(listener);
     },
     InputFileKind::NotRegular, "a socket"},
    // A regular file whose every read fails: there, but it cannot be read,
    // which must never come out as "not found".
    {"ReadFails", [](const auto& at) { std::filesystem::create_symlink("/proc/self/mem", at); },
     InputFileKind::Unreadable, "input/output error"},
    // A folder on the way that is a file: nothing of that name.
    {"FileAsFolder",
     [](const auto& at) {
         makeFile(at.parent_path() / "plain", "");
         std::filesystem::create_symlink("plain/inside", at);
     },
     InputFileKind::Missing, ""},
    {"AtTheLimit", [](const auto& at) { makeFile(at, std::string(sim::INPUT_FILE_LIMIT, ';')); },
     InputFileKind::Regular, ""},
    {"PastTheLimit", [](const auto& at) { makeFile(at, std::string(sim::INPUT_FILE_LIMIT + 1, ';')); },
     InputFileKind::TooLarge, ""},
};

// GoogleTest finds this by the type of its argument and shows the row's name; without it a failing
// row would be printed as raw bytes.
void PrintTo(const NodeCase& row, std::ostream* out) { *out << row.name; }

// The parameter interface adds GetParam to the usual fixture, so each row runs and is reported as
// a test of its own.
class InputFileKinds : public SimTest, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(InputFileKinds, AnswersWhatTheNameStandsFor) {
    const NodeCase& row = GetParam();
    row.make(directory / "input");
    // The node was made by its full path but is asked for by its bare name, which relies on the
    // working directory being the test's folder.
    const sim::InputFile file = sim::readInputFile("input");
    // Compared as ints so that a mismatch prints two plain numbers.
    EXPECT_EQ(static_cast<int>(file.kind), static_cast<int>(row.kind));
    EXPECT_EQ(file.what, row.what);
    if (file.kind != InputFileKind::Regular) {
        EXPECT_EQ(file.bytes, "") << "only a file read whole hands out bytes";
    }
}

// GoogleTest builds test names from these, so a new row's name must be unique and hold no spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, InputFileKinds, ::testing::ValuesIn(NODE_CASES),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(InputFileTest, AFileIsReadWholeWhateverItsSizeClaims) {
    const std::string bytes = std::string(70000, 'x') + std::string("\r\n\0end", 6) + std::string(3, '\0');
    makeFile(directory / "big.ini", bytes);
    EXPECT_EQ(sim::readInputFile("big.ini").bytes, bytes);
    // Files under /proc say they are empty and are not.
    const sim::InputFile status = sim::readInputFile("/proc/self/status");
    EXPECT_EQ(static_cast<int>(status.kind), static_cast<int>(InputFileKind::Regular));
    EXPECT_NE(status.bytes.find("Pid:"), std::string::npos);
}

// Root reads every file, and CI runs as root: there the case runs again in
// a process of this test program as a user without privileges.
void runAsUnprivilegedUser(const char* test) {
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    const std::string command = "setpriv --reuid=65534 --regid=65534 --clear-groups '" + std::string(self) +
                                "' --gtest_filter=" + test + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
    EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

TEST_F(InputFileTest, AFileWithoutReadPermissionCannotBeRead) {
    if (geteuid() == 0) {
        runAsUnprivilegedUser("InputFileTest.AFileWithoutReadPermissionCannotBeRead");
        return;
    }
    makeFile(directory / "locked.ini", "[TIMERS]\n");
    std::filesystem::permissions(directory / "locked.ini", std::filesystem::perms::none);
    const sim::InputFile file = sim::readInputFile("locked.ini");
    EXPECT_EQ(static_cast<int>(file.kind), static_cast<int>(InputFileKind::Unreadable));
    EXPECT_EQ(file.what, "permission denied");
}

TEST_F(InputFileTest, TheSentenceNamesTheFileAsGivenAndWhy) {
    struct Row {
        const char* path;
        sim::InputFile file;
        const char* sentence;
    };
    const Row rows[] = {
        {"Torporline.ini", {InputFileKind::Regular, "x", ""}, ""},
        {"Torporline.ini", {InputFileKind::Missing, "", ""}, ""},
        {"Torporline.ini",
         {InputFileKind::NotRegular, "", "a FIFO (named pipe)"},
         "Torporline.ini is a FIFO (named pipe), not a file"},
        {"bad\xFF.ini", {InputFileKind::NotRegular, "", "a folder"}, "bad\\xFF.ini is a folder, not a file"},
        {"Torporline.dat",
         {InputFileKind::Unreadable, "", "permission denied"},
         "Torporline.dat cannot be read: permission denied"},
        {"huge.ini",
         {InputFileKind::TooLarge, "", ""},
         "huge.ini is larger than 1 MiB, far more than any settings or state file: it is not read"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(sim::inputFileProblem(row.path, row.file), row.sentence) << row.path;
}

TEST(Printable, KeepsWhatAReaderCanSeeAndEscapesTheRest) {
    struct Row {
        const char* bytes;
        const char* shown;
    };
    const Row rows[] = {
        {"MINUTES_UNTIL_TIRED = 30", "MINUTES_UNTIL_TIRED = 30"},
        {"C:\\Games\\RDR2", "C:\\Games\\RDR2"},
        {"R\xC3\xA9glages \xE2\x82\xAC \xF0\x9F\x98\xB4", "R\xC3\xA9glages \xE2\x82\xAC \xF0\x9F\x98\xB4"},
        {"tab\there", "tab\\x09here"},
        {"\x1B[31mred", "\\x1B[31mred"},
        {"del\x7F", "del\\x7F"},
        {"latin-1 \xE9t\xE9", "latin-1 \\xE9t\\xE9"},
        {"\xFF\xFE", "\\xFF\\xFE"},
        {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
        {"overlong \xE0\x9F\xBF", "overlong \\xE0\\x9F\\xBF"},
        {"overlong \xF0\x8F\xBF\xBF", "overlong \\xF0\\x8F\\xBF\\xBF"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
        {"cut \xE2\x82", "cut \\xE2\\x82"},
        {"past U+10FFFF \xF4\x90\x80\x80", "past U+10FFFF \\xF4\\x90\\x80\\x80"},
        {"C1 control \xC2\x85", "C1 control \\xC2\\x85"},
        {"no-break space \xC2\xA0", "no-break space \xC2\xA0"},
        // Names of players' folders as they are, beside what is still escaped in them.
        {"C:\\Users\\Zo\xC3\xAB\\Games", "C:\\Users\\Zo\xC3\xAB\\Games"},
        {"\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9\t\xCE\x96\xCF\x89\xCE\xAE",
         "\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9\\x09\xCE\x96\xCF\x89\xCE\xAE"},
        {"\xE5\xB0\x8F\xE6\x9E\x97\xE7\xBE", "\xE5\xB0\x8F\xE6\x9E\x97\\xE7\\xBE"},
        {"Zo\xEB, Zo\xC3\xAB\x1B[2J", "Zo\\xEB, Zo\xC3\xAB\\x1B[2J"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(sim::printable(row.bytes), row.shown) << row.bytes;
    EXPECT_EQ(sim::printable(std::string("a\0b", 3)), "a\\x00b");
}

}  // namespace
