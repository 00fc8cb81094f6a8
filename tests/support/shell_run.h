#pragma once

// A program under test run as a process through bash: a command line in a
// folder, with shell variables naming the programs, its standard output and
// error caught in files. POSIX only.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <vector>

namespace orvanta::test {

inline std::string ReadFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path &path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct ProcessResult
{
    int status = -1;
    std::string out;
    std::string err;
};

struct ShellVariable
{
    std::string_view name; // e.g. "P" for the program, used as "$P"
    std::string value;
};

// Runs commandLine from folder after setting the variables; scratch holds
// the script and the caught output, so each test needs a scratch folder of
// its own (ctest runs tests in parallel).
inline ProcessResult RunShell(const std::filesystem::path &folder,
                              const std::vector<ShellVariable> &variables,
                              const std::string &commandLine, const std::filesystem::path &scratch)
{
    const std::filesystem::path out = scratch / "stdout";
    const std::filesystem::path err = scratch / "stderr";
    const std::filesystem::path script = scratch / "command.sh";
    std::string text = "cd '" + folder.string() + "' || exit 99\n";
    for (const ShellVariable &variable : variables) {
        text += std::string(variable.name) + "='" + variable.value + "'\n";
    }
    text += "(" + commandLine + ") >'" + out.string() + "' 2>'" + err.string() + "'\n";
    WriteFile(script, text);
    const int raw = std::system(("bash '" + script.string() + "'").c_str());
    ProcessResult run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
}

} // namespace orvanta::test
