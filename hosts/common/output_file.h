#pragma once
// The one way a host program writes a file: audio, a picture, a state chunk. Where the bytes
// go follows the target's kind (output_target.h):
//
//     OutputFile file(resolveOutputTarget(path));
//     file.write(bytes, size);             // as often as needed
//     file.finish();                       // every byte written
//     file.commit();                       // only now does the file appear
//
// Until commit() a replaced or linked target is untouched: the bytes go to a temporary file
// beside it, which the destructor (a failed run) or SIGINT, SIGTERM, SIGHUP or SIGQUIT removes.
// It is named after the target, "out.wav.partial-PID", with the target's name shortened where
// the whole would be longer than the folder takes. A linked target holds its old content whole
// or the new whole, whatever stops the copy into it (copyIntoLinkedFile says how).
// A straight target (a pipe, a device, /dev/stdout) takes the bytes as they come. A program that
// writes several files finishes them all, then commits them together (commitTogether), so a
// failure in any leaves every one as it was.

#include "output_target.h"
#include "removal_on_signal.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kelvohost {

class OutputFile {
public:
    // Opens where the bytes go: a straight target itself (a regular file behind a descriptor
    // path is emptied first), else a new temporary file beside the destination, with the
    // permissions of the file it replaces. Throws InputError naming the requested path when it
    // cannot; nothing is left behind then. [main thread]
    explicit OutputFile(const OutputTarget& target);
    // Without commit(): the temporary file is removed and the target left as it was.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const OutputTarget& target() const { return target_; }
    // Open until finish().
    int descriptor() const { return fd_.fd; }
    // Whether the descriptor can be written anywhere (a file, a block device) rather than
    // only in order, as a pipe takes it.
    bool seekable() const { return seekable_; }

    // All size bytes, in order. Throws InputError. [any thread, one at a time]
    void write(const void* bytes, std::size_t size);
    // Closes the descriptor: every byte is written (some file systems report a failed write
    // only here). Throws InputError. [main thread]
    void finish();
    // After finish(): puts the file in place. Throws InputError when that fails; the target is
    // then as it was. Only when a linked file's copy failed part way and its old content could
    // not be put back either (a failing disk) is it not: the message then names the files that
    // hold its old and its new content, which are kept.
    // [main thread]
    void commit();

    // "PATH: what (why)", as an InputError.
    [[noreturn]] void fail(const std::string& what, const std::string& why) const;

private:
    struct Descriptor {
        int fd = -1;
        ~Descriptor();
        int release() { return std::exchange(fd, -1); }
    };
    // A file of this run's own beside a destination: removed by an ending signal while it
    // exists, and when it goes unless kept.
    struct Temporary {
        std::filesystem::path path; // none until created
        std::optional<RemovalOnSignal> removal;
        bool keep = false;

        // Creates it, empty, named after destination with tag ("out.wav.previous-PID") and
        // with mode, open with access (O_WRONLY, O_RDWR). The descriptor, or -1 with errno.
        int create(const std::filesystem::path& destination, const char* tag, int access,
                   mode_t mode);
        // Left in place: the signals no longer remove it either.
        void keepIt();
        ~Temporary(); // removed before its removal on a signal goes
    };

    void copyIntoLinkedFile();

    OutputTarget target_;
    Temporary temporary_; // no path for straight targets
    Descriptor fd_;
    bool seekable_ = false;
    bool finished_ = false;
};

// For tests: called after each block copied while a linked target is put in place, with the
// file the block went to (the copy of the old content, then the target itself).
using LinkedCopyObserver = void (*)(const std::filesystem::path& written);
void observeLinkedCopy(LinkedCopyObserver observer);

// Puts finished files in place, those whose placing can still fail part way (a copy into a
// hard-linked file) first, then the renames, which leave a file either old or new. Throws
// InputError at the first that fails; those not reached are left as they were. [main thread]
void commitTogether(const std::vector<OutputFile*>& files);

// A file's whole content, for writeOutputFiles.
struct OutputBytes {
    OutputTarget target;
    std::span<const std::uint8_t> bytes;
};

// Writes each content to its target and puts them all in place, with the files already
// finished, only when every one is written: a failure leaves every file as it was (a straight
// target takes its bytes as they come). Throws InputError. [main thread]
void writeOutputFiles(const std::vector<OutputBytes>& outputs,
                      const std::vector<OutputFile*>& finished = {});

} // namespace kelvohost
