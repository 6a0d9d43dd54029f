#include "tests/cli/command_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace cli_test {
namespace {

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// In the child only: point a standard stream at a file, or give up on the child.
void Redirect(const std::filesystem::path& path, int stream, int flags) {
    const int fd = open(path.c_str(), flags, 0644);
    if (fd < 0 || dup2(fd, stream) < 0) _exit(127);
    close(fd);
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& arguments, const std::filesystem::path& directory,
                         const Environment& environment) {
    const std::filesystem::path out_path = directory / ".command.out";
    const std::filesystem::path err_path = directory / ".command.err";
    std::vector<std::string> words{TALLOWMERE_COMMAND};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        if (chdir(directory.c_str()) != 0) _exit(127);
        Redirect("/dev/null", STDIN_FILENO, O_RDONLY);
        Redirect(out_path, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
        Redirect(err_path, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
        if (setenv("LC_ALL", "C", 1) != 0) _exit(127);
        for (const auto& [name, value] : environment) {
            if (setenv(name.c_str(), value.c_str(), 1) != 0) _exit(127);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int wait_status = 0;
    if (waitpid(child, &wait_status, 0) != child) throw std::runtime_error("waitpid failed");

    CommandResult result;
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    result.out = ReadWhole(out_path);
    result.err = ReadWhole(err_path);
    std::filesystem::remove(out_path);
    std::filesystem::remove(err_path);
    return result;
}

}  // namespace cli_test
