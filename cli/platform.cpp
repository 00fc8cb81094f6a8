/*
 * Gives the tools one set of descriptor calls on both platforms. The wrappers neither loop nor
 * retry, so short counts and errno reach the caller as the system left them.
 */
#include "platform.h"

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <csignal>
#include <unistd.h>
#endif

namespace orvanta::cli {

#ifdef _WIN32

namespace {

// The C runtime counts in unsigned int.
unsigned int ChunkSize(std::size_t size)
{
    // _read and _write return an int, so a request for 3 GiB is cut to 2147483647 bytes and the
    // caller has to ask again for the rest.
    return static_cast<unsigned int>(std::min<std::size_t>(size, INT_MAX));
}

} // namespace

int OpenForReading(const std::string &path)
{
    return ::_open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

void CloseFile(int fd)
{
    ::_close(fd);
}

std::ptrdiff_t ReadSome(int fd, char *buffer, std::size_t size)
{
    return ::_read(fd, buffer, ChunkSize(size));
}

std::ptrdiff_t WriteSome(int fd, const char *data, std::size_t size)
{
    return ::_write(fd, data, ChunkSize(size));
}

bool IsRegularFile(int fd)
{
    struct _stat64 status
    {
    };
    // A descriptor whose status can't be read counts as not regular.
    return ::_fstat64(fd, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}

void PrepareStandardStreams()
{
    // Text mode would turn every LF into CR LF and stop reading at a Ctrl-Z.
    for (const int fd : {0, 1, 2}) {
        ::_setmode(fd, _O_BINARY);
    }
}

#else

int OpenForReading(const std::string &path)
{
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

void CloseFile(int fd)
{
    ::close(fd);
}

std::ptrdiff_t ReadSome(int fd, char *buffer, std::size_t size)
{
    return ::read(fd, buffer, size);
}

std::ptrdiff_t WriteSome(int fd, const char *data, std::size_t size)
{
    return ::write(fd, data, size);
}

bool IsRegularFile(int fd)
{
    struct stat status
    {
    };
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

void PrepareStandardStreams()
{
    // By default SIGPIPE would end the process inside write(); ignored, it lets write() return -1
    // with EPIPE, which RunDecodeCommand ends on quietly.
    std::signal(SIGPIPE, SIG_IGN);
}

#endif

} // namespace orvanta::cli
