/*
 * Puts the descriptor calls of the Windows C runtime and of POSIX behind the same four functions,
 * with one set chosen at compile time.
 */
#include "audio/platform.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace orvanta::audio {

#ifdef _WIN32
int OpenForReading(const std::string &path)
{
    // Binary mode stops the runtime from translating line ends and taking a Ctrl-Z byte as the
    // end, either of which would spoil audio data.
    const int fd = ::_open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    struct _stat64 status
    {
    };
    if (fd >= 0 && ::_fstat64(fd, &status) == 0 && (status.st_mode & _S_IFDIR) != 0) {
        ::_close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

void CloseDescriptor(int fd)
{
    ::_close(fd);
}

bool WaitReadable(int /*fd*/, int /*timeoutMs*/)
{
    return true;
}

std::ptrdiff_t ReadSome(int fd, char *buffer, std::size_t size)
{
    // _read() returns an int, so one call asks for at most 1 GiB; a larger request is met in part.
    const unsigned int chunk = size > 0x40000000U ? 0x40000000U : static_cast<unsigned int>(size);
    return ::_read(fd, buffer, chunk);
}
#else
int OpenForReading(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status
    {
    };
    // POSIX lets a folder be opened read-only, so it has to be turned away here.
    if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(fd);
        // Set after the close, which may change errno itself.
        errno = EISDIR;
        return -1;
    }
    return fd;
}

void CloseDescriptor(int fd)
{
    ::close(fd);
}

bool WaitReadable(int fd, int timeoutMs)
{
    pollfd wanted{fd, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&wanted, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    // A failure to wait is left to the read that follows to report.
    return ready != 0;
}

std::ptrdiff_t ReadSome(int fd, char *buffer, std::size_t size)
{
    std::ptrdiff_t got = 0;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}
#endif

} // namespace orvanta::audio
