#pragma once

// A PulseAudio server of the test's own, so that live listening is tested
// through a real sound server rather than a mock: started with a fresh
// XDG_RUNTIME_DIR (mode 700) for this process and the clients it starts,
// killed at the end. Pipe sources on it read what is written into their FIFO,
// and Qt lists them as inputs. POSIX only.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orvanta::test {

class PulseServer
{
  public:
    PulseServer()
    {
        if (std::system("command -v pulseaudio >/dev/null && command -v pactl >/dev/null") != 0) {
            m_error = "pulseaudio or pactl is not installed: scripts/install-deps.sh --test "
                      "installs them (pulseaudio pulseaudio-utils)";
            return;
        }
        std::string folder = (std::filesystem::temp_directory_path() / "orvanta-pulse-XXXXXX");
        if (mkdtemp(folder.data()) == nullptr || chmod(folder.c_str(), S_IRWXU) != 0) {
            m_error = "no folder for the sound server";
            return;
        }
        m_folder = folder;
        setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
        unsetenv("PULSE_SERVER");
        const std::string start = "pulseaudio -D -n --exit-idle-time=-1 "
                                  "--load=module-native-protocol-unix --log-target=file:" +
                                  (m_folder / "server.log").string() + " 2>/dev/null";
        if (std::system(start.c_str()) != 0 || !run("pactl info >/dev/null 2>&1")) {
            m_error = "the PulseAudio server did not start (see " +
                      (m_folder / "server.log").string() + ")";
        }
    }

    ~PulseServer()
    {
        std::ifstream pidFile(m_folder / "pulse" / "pid");
        pid_t pid = 0;
        if (pidFile >> pid && pid > 0) {
            kill(pid, SIGTERM);
            for (int i = 0; i < 50 && kill(pid, 0) == 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        if (!m_folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }

    PulseServer(const PulseServer &) = delete;
    PulseServer &operator=(const PulseServer &) = delete;

    // Empty while the server runs.
    [[nodiscard]] const std::string &error() const { return m_error; }

    // A source named name reading 16-bit mono samples at rateHz from a FIFO
    // the module creates (it fails on an existing one); the FIFO's path, or
    // empty when the module did not load.
    [[nodiscard]] std::string addPipeSource(const std::string &name, int rateHz)
    {
        const std::string fifo = (m_folder / (name + ".fifo")).string();
        const std::string load = "pactl load-module module-pipe-source source_name=" + name +
                                 " file=" + fifo + " format=s16le rate=" + std::to_string(rateHz) +
                                 " channels=1";
        FILE *output = popen(load.c_str(), "r");
        if (output == nullptr) {
            return {};
        }
        unsigned module = 0;
        const bool loaded = std::fscanf(output, "%u", &module) == 1;
        if (pclose(output) != 0 || !loaded) {
            return {};
        }
        m_modules[name] = module;
        return fifo;
    }

    // Stops the source named name, as a device that goes away.
    [[nodiscard]] bool removeSource(const std::string &name)
    {
        const auto found = m_modules.find(name);
        if (found == m_modules.end()) {
            return false;
        }
        const unsigned module = found->second;
        m_modules.erase(found);
        return std::system(("pactl unload-module " + std::to_string(module)).c_str()) == 0;
    }

  private:
    static bool run(const std::string &command)
    {
        // The server may take a moment to answer.
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (std::system(command.c_str()) == 0) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    std::filesystem::path m_folder;
    std::string m_error;
    std::map<std::string, unsigned> m_modules; // the pipe sources' modules by source name
};

// Writes samples (full scale +-1) into a pipe source's FIFO as 16-bit
// little-endian values, blocking while the FIFO is full; false on failure.
inline bool WriteToFifo(const std::string &fifo, std::span<const float> samples)
{
    const int descriptor = open(fifo.c_str(), O_WRONLY);
    if (descriptor < 0) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(samples.size() * 2);
    for (const float sample : samples) {
        const auto value =
            static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0F, 1.0F) * 32767.0F));
        const auto bits = static_cast<std::uint16_t>(value);
        bytes.push_back(static_cast<std::uint8_t>(bits & 0xFFU));
        bytes.push_back(static_cast<std::uint8_t>(bits >> 8U));
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            close(descriptor);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return close(descriptor) == 0;
}

} // namespace orvanta::test
