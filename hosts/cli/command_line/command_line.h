#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>

#include "contract/host_contract.h"

namespace cli {

// --help on the command (empty topic) or on one of its verbs ("export", "info").
struct HelpRequest {
    std::string topic;
};

struct VersionRequest {};

enum class ProgressMode {
    Auto,   // a progress line when stderr is a terminal
    Shown,  // --progress: a progress line wherever stderr goes
    Quiet,  // --quiet: nothing but errors
};

struct ExportRequest {
    std::string format{tallowmere::kZmapGridFormat};   // one of the dialog's format texts
    std::optional<std::array<std::string, 4>> subset;  // XMIN XMAX YMIN YMAX, as given
    std::optional<std::string> layer_name;
    std::int32_t band = 1;  // -b N: the band exported, counted from 1
    bool overwrite = false;
    std::int32_t threads = 0;  // --threads N; 0: the machine's cores
    ProgressMode progress = ProgressMode::Auto;
    std::string input;
    std::string output;
};

struct InfoRequest {
    std::string input;
};

using Request = std::variant<HelpRequest, VersionRequest, ExportRequest, InfoRequest>;

// A command line the command cannot make sense of: exit status 2, with a usage line.
class UsageError : public std::runtime_error {
public:
    UsageError(const std::string& message, std::string verb) : std::runtime_error(message), verb_(std::move(verb)) {}
    // The verb whose usage line goes with the message; empty for the command's own.
    const std::string& Verb() const noexcept { return verb_; }

private:
    std::string verb_;
};

// What the arguments after the program's name ask for. Raises UsageError for anything else:
// no verb, an unknown verb or option, a missing option value, a FORMAT that is not one of the
// dialog's texts or their short names, a --subset value that is not a finite "."-decimal number
// or a minimum above its maximum, a --layer-name with a control character, a band that is not a
// whole number from 1, --progress with
// --quiet, a wrong number of paths, an empty path, "-" as OUTPUT.
Request ParseCommandLine(std::span<const std::string> arguments);

// The dialog's format text for a FORMAT given on the command line: the text itself ("ZMAP GRID",
// "ZMAP XYZ", "GXF ASCII") or its short name (zmap-grid, zmap-xyz, gxf), in any letter case;
// none for anything else.
std::optional<std::string> FormatText(const std::string& given);

// The usage line(s) of a verb ("export", "info"), or of the whole command for an empty verb.
std::string UsageText(const std::string& verb);

// The help a --help prints: for a verb, or for the whole command.
std::string HelpText(const std::string& verb);

}  // namespace cli
