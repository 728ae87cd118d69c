#include "output_file.h"

#include "host_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

namespace kelvohost {
namespace {

namespace fs = std::filesystem;

// Bytes moved per call when a finished file is copied into a hard-linked one.
constexpr std::size_t copyBlock = 256 * 1024;

LinkedCopyObserver linkedCopyObserver = nullptr;

std::string errnoText() {
    return std::strerror(errno);
}

// Writes all of bytes to fd; the errno of a failure, else 0.
int writeAll(int fd, const char* bytes, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        const ssize_t wrote = ::write(fd, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote < 0) {
            return errno;
        }
        if (wrote == 0) {
            return EIO;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return 0;
}

// Makes to hold from's whole content, from its start and no longer (what lay past its end,
// written or reserved, freed); the errno of a failure, else 0. written names to for the
// observer.
int copyContent(int from, int to, const fs::path& written) {
    if (::lseek(from, 0, SEEK_SET) < 0 || ::lseek(to, 0, SEEK_SET) < 0) {
        return errno;
    }
    const std::unique_ptr<char[]> buffer(new char[copyBlock]);
    off_t length = 0;
    for (;;) {
        const ssize_t got = ::read(from, buffer.get(), copyBlock);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        if (got == 0) {
            break;
        }
        if (const int error = writeAll(to, buffer.get(), static_cast<std::size_t>(got));
            error != 0) {
            return error;
        }
        length += got;
        if (linkedCopyObserver != nullptr) {
            linkedCopyObserver(written);
        }
    }
    return ::ftruncate(to, length) == 0 ? 0 : errno;
}

// The path of a file of this run's own beside destination: its name, then tag, the process id
// and, after the first attempt, the attempt's number. Where that is longer than the folder
// takes (a name of 241 to 255 bytes), the destination's name is shortened, at a character's
// start as UTF-8 counts them, so every name the file system takes has a temporary beside it.
fs::path besideName(const fs::path& destination, const char* tag, int attempt) {
    std::string suffix = tag;
    suffix += std::to_string(::getpid());
    if (attempt > 0) {
        suffix += '-';
        suffix += std::to_string(attempt);
    }
    const fs::path folder = destination.parent_path();
    const long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    std::size_t room = nameMax > 0 ? static_cast<std::size_t>(nameMax) : NAME_MAX;
    // The whole path also stays within PATH_MAX, as the removal on a signal holds it.
    if (const std::size_t folderBytes = folder.native().size() + 1; folderBytes < PATH_MAX) {
        room = std::min<std::size_t>(room, PATH_MAX - 1 - folderBytes);
    }
    std::string name = destination.filename().string();
    if (name.size() + suffix.size() > room) {
        std::size_t kept = room > suffix.size() ? room - suffix.size() : 0;
        while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) {
            --kept; // a UTF-8 continuation byte: the character starts before it
        }
        name.resize(kept);
    }
    return folder / (name + suffix);
}

} // namespace

void observeLinkedCopy(LinkedCopyObserver observer) {
    linkedCopyObserver = observer;
}

OutputFile::Descriptor::~Descriptor() {
    if (fd >= 0) {
        ::close(fd);
    }
}

int OutputFile::Temporary::create(const fs::path& destination, const char* tag, int access,
                                  mode_t mode) {
    // A name is taken when two long names shorten alike, or by what an earlier process of the
    // same id left (ended by SIGKILL): the next number is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path name = besideName(destination, tag, attempt);
        if (name.native().size() > PATH_MAX) {
            errno = ENAMETOOLONG;
            return -1;
        }
        removal.emplace(name); // before the file exists, so no signal can leave it
        const int fd = ::open(name.c_str(), access | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            path = name;
            return fd;
        }
        const int error = errno;
        removal.reset();
        if (error != EEXIST) {
            errno = error;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

void OutputFile::Temporary::keepIt() {
    keep = true;
    removal.reset();
}

OutputFile::Temporary::~Temporary() {
    if (!path.empty() && !keep) {
        ::unlink(path.c_str());
    }
}

OutputFile::OutputFile(const OutputTarget& target) : target_(target) {
    if (target.kind == OutputTarget::Kind::straight) {
        struct stat opened {};
        fd_.fd = ::open(target.requested.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_.fd < 0 || ::fstat(fd_.fd, &opened) != 0) {
            fail("cannot open the output", errnoText());
        }
        // A file behind a descriptor path (/dev/stdout > out.wav) is written from its start.
        if (S_ISREG(opened.st_mode) && ::ftruncate(fd_.fd, 0) != 0) {
            fail("cannot write the output file", errnoText());
        }
        seekable_ = S_ISREG(opened.st_mode) || S_ISBLK(opened.st_mode);
    } else {
        // Beside the destination, so the final rename stays on one file system.
        fd_.fd = temporary_.create(target.destination, ".partial-", O_WRONLY, 0666);
        if (fd_.fd < 0) {
            fail("cannot create the output file", errnoText());
        }
        // The new file takes the permissions of the one it replaces.
        struct stat existing {};
        if (target.kind == OutputTarget::Kind::replace &&
            ::stat(target.destination.c_str(), &existing) == 0) {
            ::fchmod(fd_.fd, existing.st_mode & 07777);
        }
        seekable_ = true;
    }
}

OutputFile::~OutputFile() = default;

void OutputFile::fail(const std::string& what, const std::string& why) const {
    throw InputError(target_.requested.string() + ": " + what + " (" + why + ")");
}

void OutputFile::write(const void* bytes, std::size_t size) {
    if (const int error = writeAll(fd_.fd, static_cast<const char*>(bytes), size); error != 0) {
        fail("cannot write the output file", std::strerror(error));
    }
}

void OutputFile::finish() {
    if (::close(fd_.release()) != 0) {
        fail("cannot write the output file", errnoText());
    }
    finished_ = true;
}

// The file is written in place, as it must stay the file its other names lead to, and so has
// neither its old content nor the new whole while the copy runs. Three things keep it from
// being left that way:
// - its old content is first copied beside it, so a copy that fails part way (a failing disk,
//   a file size limit, a file system that needs new blocks to overwrite old ones) is undone;
// - the room for the new content is taken before the old is touched (FALLOC_FL_KEEP_SIZE, so
//   the file's names show no change), so a full disk stops the commit while nothing has
//   changed, where a file system can reserve room;
// - the ending signals are held from the first byte written into it until it is whole again,
//   old or new: the signal then removes the temporary files and ends the program.
// Only a failure of the undoing itself leaves it broken; its old and new content are kept then.
void OutputFile::copyIntoLinkedFile() {
    Descriptor from{::open(temporary_.path.c_str(), O_RDONLY | O_CLOEXEC)};
    Descriptor to{::open(target_.destination.c_str(), O_RDWR | O_CLOEXEC)};
    struct stat fresh {};
    struct stat old {};
    if (from.fd < 0 || to.fd < 0 || ::fstat(from.fd, &fresh) != 0 || ::fstat(to.fd, &old) != 0) {
        fail("cannot write the output file", errnoText());
    }
    Temporary previous; // readable by the owner only, whoever may read the file itself
    Descriptor saved{previous.create(target_.destination, ".previous-", O_RDWR, 0600)};
    if (saved.fd < 0) {
        fail("cannot write the output file", errnoText());
    }
    if (const int error = copyContent(to.fd, saved.fd, previous.path); error != 0) {
        fail("cannot write the output file", std::strerror(error));
    }
    if (fresh.st_size > 0 && ::fallocate(to.fd, FALLOC_FL_KEEP_SIZE, 0, fresh.st_size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        // What a failed reservation took past the file's end (ext4 keeps it) is given back:
        // cutting a file to its own length frees the blocks past its end.
        const int error = errno;
        [[maybe_unused]] const int released = ::ftruncate(to.fd, old.st_size);
        fail("cannot write the output file", std::strerror(error));
    }

    const SignalsHeld held;
    int error = copyContent(from.fd, to.fd, target_.destination);
    // Some file systems report a failed write only as the data goes to the disk.
    if (error == 0 && ::fdatasync(to.fd) != 0) {
        error = errno;
    }
    if (error == 0) {
        return;
    }
    int undoError = copyContent(saved.fd, to.fd, target_.destination);
    if (undoError == 0 && ::fdatasync(to.fd) != 0) {
        undoError = errno;
    }
    if (undoError != 0) {
        previous.keepIt();
        temporary_.keepIt();
        fail("copying into the hard-linked file failed (" + std::string(std::strerror(error)) +
                 ") and so did putting its old content back; the old content is in " +
                 previous.path.string() + ", the new in " + temporary_.path.string(),
             std::strerror(undoError));
    }
    fail("cannot write the output file", std::strerror(error));
}

void OutputFile::commit() {
    if (!finished_) {
        finish();
    }
    switch (target_.kind) {
    case OutputTarget::Kind::replace:
        if (::rename(temporary_.path.c_str(), target_.destination.c_str()) != 0) {
            fail("cannot put the output file in place", errnoText());
        }
        temporary_.path.clear(); // it is the destination now
        temporary_.removal.reset();
        break;
    case OutputTarget::Kind::linked:
        copyIntoLinkedFile();
        break;
    case OutputTarget::Kind::straight:
        break;
    }
}

void commitTogether(const std::vector<OutputFile*>& files) {
    std::vector<OutputFile*> order = files;
    std::stable_partition(order.begin(), order.end(), [](const OutputFile* file) {
        return file->target().kind == OutputTarget::Kind::linked;
    });
    for (OutputFile* file : order) {
        file->commit();
    }
}

void writeOutputFiles(const std::vector<OutputBytes>& outputs,
                      const std::vector<OutputFile*>& finished) {
    std::vector<std::unique_ptr<OutputFile>> files;
    std::vector<OutputFile*> written = finished;
    for (const OutputBytes& output : outputs) {
        files.push_back(std::make_unique<OutputFile>(output.target));
        files.back()->write(output.bytes.data(), output.bytes.size());
        files.back()->finish();
        written.push_back(files.back().get());
    }
    commitTogether(written);
}

} // namespace kelvohost
