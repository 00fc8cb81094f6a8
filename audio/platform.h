#pragma once

// The operating-system calls of the audio input, for POSIX and for the
// Windows C runtime: plain descriptors read as bytes. Failures come back as
// -1 or false with errno set.

#include <cstddef>
#include <string>

namespace orvanta::audio {

// A descriptor open for reading, or -1; a folder fails with EISDIR.
int OpenForReading(const std::string &path);
void CloseDescriptor(int fd);
// Up to size bytes: the count read, 0 at the end, -1 on failure (EINTR retried).
std::ptrdiff_t ReadSome(int fd, char *buffer, std::size_t size);
// Waits up to timeoutMs for fd to have bytes (or its end) to read; false
// when the time ran out. Where it cannot wait, true at once.
bool WaitReadable(int fd, int timeoutMs);

} // namespace orvanta::audio
