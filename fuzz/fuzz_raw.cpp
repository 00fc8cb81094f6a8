// Any bytes as the raw 16-bit samples of orvanta-cw --raw, at a rate taken
// from the first byte: never crash, exit 0 with nothing on standard error,
// and the output is whole lines of printable ASCII.
#include "cli/cw_command.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

int MemoryFile(std::string_view content)
{
    const int fd = memfd_create("fuzz", 0);
    if (fd < 0 ||
        write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
        std::abort();
    }
    lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string ReadAll(int fd)
{
    lseek(fd, 0, SEEK_SET);
    std::string text;
    std::array<char, 65536> buffer{};
    for (ssize_t n; (n = read(fd, buffer.data(), buffer.size())) > 0;) {
        text.append(buffer.data(), static_cast<std::size_t>(n));
    }
    return text;
}

void Check(bool ok)
{
    if (!ok) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    static constexpr std::array<std::string_view, 4> Rates = {"8000", "12000", "44100", "48000"};
    const std::vector<std::string_view> arguments = {"--raw", Rates[data[0] & 3U]};
    const int in = MemoryFile(std::string_view(reinterpret_cast<const char *>(data) + 1, size - 1));
    const int out = MemoryFile({});
    const int err = MemoryFile({});
    const int status = orvanta::cli::RunCwCommand(arguments, {in, out, err});
    const std::string output = ReadAll(out);
    const std::string errors = ReadAll(err);
    close(in);
    close(out);
    close(err);

    Check(status == 0);
    Check(errors.empty());
    Check(output.empty() || output.back() == '\n');
    for (const char c : output) {
        Check(c == '\n' || (c >= ' ' && c <= '~'));
    }
    return 0;
}
