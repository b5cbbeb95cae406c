// The order of a save, the same on every system: the target behind any
// link; the folder's lock, so that two saves never interleave; the file read
// and edited under it; the new file written beside it; the file read again
// just before the move, and, where another program changed it meanwhile, the
// edit made again from its new text rather than over it.
#include "host/settings_save.h"

#include "host/printable.h"
#include "host/settings_save_files.h"

namespace sim {

SaveSeams saveSeams;

namespace {

// A file that changes again every time it is read is being written by
// another program all the while: after this many reads the save gives way.
constexpr int MOST_READS = 5;

bool sameFile(const InputFile& a, const InputFile& b) { return a.kind == b.kind && a.bytes == b.bytes; }

SettingsSave failed(std::string failure, int reads) { return {SaveOutcome::Failed, std::move(failure), reads}; }

}  // namespace

std::string temporarySettingsName(const std::string& target) {
    // By hand, not std::filesystem: on Windows that would take the name through the ANSI code page.
#ifdef _WIN32
    const std::size_t slash = target.find_last_of("\\/");
#else
    const std::size_t slash = target.rfind('/');
#endif
    const std::size_t leaf = slash == std::string::npos ? 0 : slash + 1;
    return target.substr(0, leaf) + "." + target.substr(leaf) + ".set-new";
}

bool save_files::injectedFailure(SaveStep step, int& error) {
    if (saveSeams.before)
        saveSeams.before(step);
    if (saveSeams.failAt != step)
        return false;
    error = saveSeams.error;
    return true;
}

SettingsSave saveSettingsFile(const std::string& path, const SettingsRewrite& rewrite) {
    std::string target, failure;
    try {
        if (!save_files::targetOf(path, target, failure))
            return failed(failure, 0);
        save_files::FolderLock lock;
        if (!save_files::lockFolder(target, lock, failure))
            return failed(failure, 0);
        struct Unlock {
            save_files::FolderLock& lock;
            ~Unlock() { save_files::unlockFolder(lock); }
        } unlock{lock};
        const std::string temporary = temporarySettingsName(target);
        // Under the lock no other save is writing it: one that is there was left by a save that was killed.
        save_files::removeFile(temporary);

        InputFile file = readInputFile(target);
        for (int reads = 1;; ++reads) {
            if (isInputFileError(file))
                return failed(inputFileProblem(path, file), reads);
            std::string bytes;
            if (!rewrite(file, bytes, failure))
                return failure.empty() ? SettingsSave{SaveOutcome::Unchanged, "", reads} : failed(failure, reads);
            const bool exists = file.kind == InputFileKind::Regular;
            if (exists && !save_files::mayReplace(target, failure))
                return failed(failure, reads);
            if (!save_files::writeTemporary(temporary, target, exists, bytes, failure)) {
                save_files::removeFile(temporary);
                return failed(failure, reads);
            }
            int error = 0;
            InputFile now = save_files::injectedFailure(SaveStep::Compare, error)
                                ? InputFile{InputFileKind::Unreadable, {}, "the test's error"}
                                : readInputFile(target);
            if (sameFile(now, file)) {
                if (!save_files::moveOver(temporary, target, exists, failure)) {
                    save_files::removeFile(temporary);
                    return failed(failure, reads);
                }
                return {SaveOutcome::Saved, "", reads};
            }
            save_files::removeFile(temporary);
            if (reads == MOST_READS)
                return failed(printable(path) + " changed again each time it was read, " + std::to_string(reads) +
                                  " times (another program is writing it): try again once it has finished",
                              reads);
            file = std::move(now);
        }
    } catch (const std::exception& exception) {
        // A name the conversions of std::filesystem refuse, or no memory left.
        return failed("cannot save " + printable(path) + ": " + exception.what(), 0);
    }
}

}  // namespace sim
