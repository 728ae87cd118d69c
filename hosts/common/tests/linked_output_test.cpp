// A file with other hard links is copied into, as it must stay the file its other names lead
// to. Whatever stops the copy (a full disk, a failed write, an ending signal), every name shows
// the old content whole or the new whole, and no temporary file is left.

#include "host_error.h"
#include "output_file.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

namespace kelvohost {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kibibyte = 1024;

// Contents that tell one another apart at any length.
std::string oldContent(std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) {
        text += "old " + std::to_string(text.size()) + "\n";
    }
    return text.substr(0, bytes);
}

std::string newContent(std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) {
        text += "NEW " + std::to_string(text.size()) + "\n";
    }
    return text.substr(0, bytes);
}

std::string contentOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// How a child process ended, and what it reported.
struct ChildRun {
    int signal = 0; // the signal that ended it, if one did
    std::string report;
};

// Runs body in a child process, which may be ended by a signal or change its own limits and
// mounts; what body returns is the report.
ChildRun inChild(const std::function<std::string()>& body) {
    int ends[2];
    if (::pipe(ends) != 0) {
        return {0, "no pipe"};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const rlimit noCore{0, 0}; // SIGQUIT would leave a core file
        ::setrlimit(RLIMIT_CORE, &noCore);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            ::signal(signal, SIG_DFL);
        }
        std::string report;
        try {
            report = body();
        } catch (const std::exception& error) {
            report = std::string("threw: ") + error.what();
        }
        for (std::size_t done = 0; done < report.size();) {
            const ssize_t wrote = ::write(ends[1], report.data() + done, report.size() - done);
            if (wrote <= 0) {
                break;
            }
            done += static_cast<std::size_t>(wrote);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    ChildRun run;
    char buffer[4096];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno != EINTR) {
            break;
        }
        run.report.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    }
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

bool writeText(const char* path, const std::string& text) {
    std::ofstream file(path);
    file << text;
    return file.good();
}

// [in a child] Mounts a tmpfs of bytes on folder, in a mount namespace of the process's own
// (where it lacks the privilege, inside a user namespace too, as its root). Why not, if not.
std::string mountSmallDisk(const fs::path& folder, std::size_t bytes) {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t user = ::getuid();
        const gid_t group = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return std::string("no mount namespace of the test's own (") + std::strerror(errno) +
                   ")";
        }
        if (!writeText("/proc/self/setgroups", "deny") ||
            !writeText("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") ||
            !writeText("/proc/self/gid_map", "0 " + std::to_string(group) + " 1")) {
            return "no user namespace to mount in";
        }
    }
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        return std::string("cannot mount a tmpfs (") + std::strerror(errno) + ")";
    }
    return {};
}

std::size_t freeBytes(const fs::path& folder) {
    struct statvfs room {};
    ::statvfs(folder.c_str(), &room);
    return static_cast<std::size_t>(room.f_bavail) * room.f_frsize;
}

class LinkedOutput : public TemporaryFolder {
protected:
    // An existing file of oldBytes under name and other-name.wav.
    void makeLinkedFile(const std::string& name, std::size_t oldBytes) const {
        std::ofstream(path(name), std::ios::binary) << oldContent(oldBytes);
        fs::create_hard_link(path(name), path("other-name.wav"));
    }

    // Every name in the folder with what it shows: "old", "new" or how many other bytes.
    std::string folderState(std::size_t oldBytes, std::size_t newBytes) const {
        std::vector<std::string> lines;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string content = contentOf(entry.path());
            std::string shows = std::to_string(content.size()) + " other bytes";
            if (content == oldContent(oldBytes)) {
                shows = "old";
            } else if (content == newContent(newBytes)) {
                shows = "new";
            }
            lines.push_back(entry.path().filename().string() + ": " + shows);
        }
        std::sort(lines.begin(), lines.end());
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\n";
        }
        return text;
    }

    // Writes newBytes into the file under name and puts it in place, after prepare (in the
    // child that does it); the message of a failure, then the folder's state.
    std::string writeAndCommit(const std::string& name, std::size_t oldBytes, std::size_t newBytes,
                               const std::function<void()>& prepare) {
        std::string error;
        {
            OutputFile file(resolveOutputTarget(path(name)));
            const std::string bytes = newContent(newBytes);
            file.write(bytes.data(), bytes.size());
            file.finish();
            prepare();
            try {
                file.commit();
            } catch (const InputError& failure) {
                error = failure.what();
            }
        }
        return error + "\n" + folderState(oldBytes, newBytes);
    }
};

// The full disk and the failing write happen on a small tmpfs of the test's own, whose free room
// is the test's alone: a failed copy gives back all it took.
TEST_F(LinkedOutput, AFullDiskOrAFailedWriteLeavesTheOldContentWholeUnderEveryName) {
    // The new content, 512 KiB, is in its temporary file before the copy starts; the copy then
    // needs room for a copy of the old content and for what the file grows by. A file size
    // limit of 300 KiB makes the copy into the file fail after its first block.
    struct Case {
        const char* what;
        std::size_t oldBytes;
        std::size_t diskBytes;
        std::size_t sizeLimit; // none: 0
        const char* error;     // after the path; empty: none
        const char* shows;
    };
    const Case cases[] = {
        {"no room for the old content's copy", 256 * kibibyte, 900 * kibibyte, 0,
         ": cannot write the output file (No space left on device)", "old"},
        {"no room for what the file grows by", 128 * kibibyte, 900 * kibibyte, 0,
         ": cannot write the output file (No space left on device)", "old"},
        {"a write that fails part way", 128 * kibibyte, 4096 * kibibyte, 300 * kibibyte,
         ": cannot write the output file (File too large)", "old"},
        {"room for all", 128 * kibibyte, 1400 * kibibyte, 0, "", "new"},
    };
    const std::size_t newBytes = 512 * kibibyte;
    for (const Case& c : cases) {
        const ChildRun run = inChild([&]() -> std::string {
            if (const std::string why = mountSmallDisk(folder_, c.diskBytes); !why.empty()) {
                return "skip: " + why;
            }
            makeLinkedFile("linked.wav", c.oldBytes);
            const std::size_t roomBefore = freeBytes(folder_);
            const std::string report = writeAndCommit("linked.wav", c.oldBytes, newBytes, [&] {
                if (c.sizeLimit > 0) {
                    ::signal(SIGXFSZ, SIG_IGN); // the write fails instead (EFBIG)
                    const rlimit limit{c.sizeLimit, c.sizeLimit};
                    ::setrlimit(RLIMIT_FSIZE, &limit);
                }
            });
            const std::size_t taken = roomBefore - freeBytes(folder_);
            return report + "room taken: " + std::to_string(taken / kibibyte) + " KiB\n";
        });
        if (run.report.starts_with("skip: ")) {
            GTEST_SKIP() << run.report;
        }
        const std::string error = *c.error == '\0' ? "" : path("linked.wav").string() + c.error;
        const std::size_t grown = *c.error == '\0' ? newBytes - c.oldBytes : 0;
        EXPECT_EQ(run.report, error + "\nlinked.wav: " + c.shows + "\nother-name.wav: " + c.shows +
                                  "\nroom taken: " + std::to_string(grown / kibibyte) + " KiB\n")
            << c.what;
    }
}

// The signal the copy sends itself, at the first block written to the file it names: the copy
// of the old content set aside, or the linked file itself.
int signalToSend = 0;
bool sendWhileSettingAside = false;

void sendTheSignal(const fs::path& written) {
    const bool aside = written.filename().string().find(".previous-") != std::string::npos;
    if (signalToSend != 0 && aside == sendWhileSettingAside) {
        ::kill(::getpid(), std::exchange(signalToSend, 0));
    }
}

TEST_F(LinkedOutput, AnEndingSignalActsOnlyOnceTheFileIsWhole) {
    // Before the linked file is touched, the signal removes the temporary files at once; once
    // the copy into it has begun, it waits until the copy is done. Each copy takes two blocks.
    const std::string longest = std::string(251, 'x') + ".wav";
    struct Case {
        int signal;
        bool whileSettingAside;
        std::string name;
        const char* shows;
    };
    const Case cases[] = {
        {SIGINT, true, "linked.wav", "old"}, {SIGTERM, true, longest, "old"},
        {SIGHUP, true, "linked.wav", "old"}, {SIGQUIT, true, longest, "old"},
        {SIGINT, false, longest, "new"},     {SIGTERM, false, "linked.wav", "new"},
        {SIGHUP, false, longest, "new"},     {SIGQUIT, false, "linked.wav", "new"},
    };
    const std::size_t oldBytes = 300 * kibibyte;
    const std::size_t newBytes = 600 * kibibyte;
    for (const Case& c : cases) {
        for (const auto& entry : fs::directory_iterator(folder_)) {
            fs::remove(entry.path());
        }
        makeLinkedFile(c.name, oldBytes);
        const ChildRun run = inChild([&] {
            return writeAndCommit(c.name, oldBytes, newBytes, [&] {
                signalToSend = c.signal;
                sendWhileSettingAside = c.whileSettingAside;
                observeLinkedCopy(sendTheSignal);
            });
        });
        const std::string what = std::string(strsignal(c.signal)) +
                                 (c.whileSettingAside ? " while the old content is set aside"
                                                      : " while the file is copied into");
        EXPECT_EQ(run.signal, c.signal) << what << ": " << run.report;
        std::vector<std::string> names{c.name, "other-name.wav"};
        std::sort(names.begin(), names.end());
        EXPECT_EQ(folderState(oldBytes, newBytes),
                  names[0] + ": " + c.shows + "\n" + names[1] + ": " + c.shows + "\n")
            << what;
    }
}

} // namespace
} // namespace kelvohost
