#pragma once

// The operating-system calls of the command-line tools, for POSIX and for the
// Windows C runtime. Files are plain descriptors read and written as bytes;
// failures come back as -1 or false with errno set.

#include <cstddef>
#include <string>

namespace orvanta::cli {

// A descriptor open for reading, or -1.
int OpenForReading(const std::string &path);
void CloseFile(int fd);

// Up to size bytes; the count read or written, 0 at the end, -1 on failure.
std::ptrdiff_t ReadSome(int fd, char *buffer, std::size_t size);
std::ptrdiff_t WriteSome(int fd, const char *data, std::size_t size);

// A regular file rather than a pipe or a terminal.
bool IsRegularFile(int fd);

// Once at start: a closed output pipe becomes EPIPE on write instead of a
// signal, and on Windows the standard streams pass bytes unchanged.
void PrepareStandardStreams();

} // namespace orvanta::cli
