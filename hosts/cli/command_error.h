#pragma once

#include <stdexcept>
#include <string>

namespace cli {

// A failure the command reports on one line and ends with exit status 1: an input it cannot
// read, an output it may not replace, a button that failed.
class CommandError : public std::runtime_error {
public:
    explicit CommandError(const std::string& message) : std::runtime_error(message) {}
};

// A command line the command cannot make sense of: exit status 2, with a usage line.
class UsageError : public std::runtime_error {
public:
    UsageError(const std::string& message, std::string verb)
        : std::runtime_error(message), verb_(std::move(verb)) {}
    // The verb whose usage line goes with the message; empty for the command's own.
    const std::string& Verb() const noexcept { return verb_; }

private:
    std::string verb_;
};

}  // namespace cli
