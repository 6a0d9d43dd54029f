#include "hosts/cli/command_line/command_line.h"

#include <string_view>
#include <vector>

#include "hosts/cli/command_error.h"

namespace cli {
namespace {

// Walks a verb's arguments, handing out option values; every complaint names the verb.
class ArgumentCursor {
public:
    ArgumentCursor(std::span<const std::string> arguments, std::string verb)
        : arguments_(arguments), verb_(std::move(verb)) {}

    bool Done() const noexcept { return next_ >= arguments_.size(); }
    const std::string& Take() { return arguments_[next_++]; }
    const std::string& TakeValue(const std::string& option) {
        if (Done()) Fail(option + " needs a value");
        return Take();
    }
    [[noreturn]] void Fail(const std::string& message) const { throw UsageError(message, verb_); }

private:
    std::span<const std::string> arguments_;
    std::size_t next_ = 0;
    std::string verb_;
};

bool IsHelp(std::string_view argument) { return argument == "-h" || argument == "--help"; }

// "--name=value" gives value for "--name"; anything else gives none.
std::optional<std::string> InlineValue(const std::string& argument, std::string_view option) {
    if (argument.size() > option.size() && argument.compare(0, option.size(), option) == 0 &&
        argument[option.size()] == '=') {
        return argument.substr(option.size() + 1);
    }
    return std::nullopt;
}

bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

Request ParseExport(std::span<const std::string> arguments) {
    ArgumentCursor cursor(arguments, "export");
    ExportRequest request;
    std::vector<std::string> paths;
    bool options_ended = false;
    bool progress_given = false;
    bool quiet_given = false;
    auto set_format = [&](const std::string& given) {
        const std::optional<std::string> text = FormatText(given);
        if (!text) cursor.Fail("unknown format \"" + given + "\" (use \"ZMAP GRID\", \"ZMAP XYZ\" or \"GXF ASCII\")");
        request.format = *text;
    };
    while (!cursor.Done()) {
        const std::string& argument = cursor.Take();
        if (options_ended || !IsOption(argument)) {
            paths.push_back(argument);
        } else if (argument == "--") {
            options_ended = true;
        } else if (IsHelp(argument)) {
            return HelpRequest{"export"};
        } else if (argument == "-f" || argument == "--format") {
            set_format(cursor.TakeValue(argument));
        } else if (const std::optional<std::string> format = InlineValue(argument, "--format")) {
            set_format(*format);
        } else if (argument == "--subset") {
            std::array<std::string, 4> edges;
            // The edges are taken as they stand, a leading minus sign included.
            for (std::string& edge : edges) edge = cursor.TakeValue("--subset (XMIN XMAX YMIN YMAX)");
            request.subset = edges;
        } else if (argument == "--layer-name") {
            request.layer_name = cursor.TakeValue(argument);
        } else if (const std::optional<std::string> name = InlineValue(argument, "--layer-name")) {
            request.layer_name = *name;
        } else if (argument == "--overwrite") {
            request.overwrite = true;
        } else if (argument == "--progress") {
            progress_given = true;
        } else if (argument == "--quiet" || argument == "-q") {
            quiet_given = true;
        } else {
            cursor.Fail("unknown option " + argument);
        }
    }
    if (progress_given && quiet_given) cursor.Fail("--progress and --quiet exclude each other");
    if (progress_given) request.progress = ProgressMode::Shown;
    if (quiet_given) request.progress = ProgressMode::Quiet;
    if (paths.size() < 2) cursor.Fail(paths.empty() ? "INPUT and OUTPUT are missing" : "OUTPUT is missing");
    if (paths.size() > 2) cursor.Fail("too many arguments: " + paths[2]);
    request.input = paths[0];
    request.output = paths[1];
    return request;
}

Request ParseInfo(std::span<const std::string> arguments) {
    ArgumentCursor cursor(arguments, "info");
    std::vector<std::string> paths;
    bool options_ended = false;
    while (!cursor.Done()) {
        const std::string& argument = cursor.Take();
        if (options_ended || !IsOption(argument)) {
            paths.push_back(argument);
        } else if (argument == "--") {
            options_ended = true;
        } else if (IsHelp(argument)) {
            return HelpRequest{"info"};
        } else {
            cursor.Fail("unknown option " + argument);
        }
    }
    if (paths.empty()) cursor.Fail("INPUT is missing");
    if (paths.size() > 1) cursor.Fail("too many arguments: " + paths[1]);
    return InfoRequest{paths[0]};
}

}  // namespace

std::optional<std::string> FormatText(const std::string& given) {
    struct Name {
        std::string_view text;
        std::string_view short_name;
    };
    constexpr Name kFormats[] = {{"ZMAP GRID", "zmap-grid"}, {"ZMAP XYZ", "zmap-xyz"}, {"GXF ASCII", "gxf"}};
    for (const Name& format : kFormats) {
        if (given == format.text || given == format.short_name) return std::string(format.text);
    }
    return std::nullopt;
}

Request ParseCommandLine(std::span<const std::string> arguments) {
    if (arguments.empty()) throw UsageError("no command given", "");
    const std::string& verb = arguments[0];
    const std::span<const std::string> rest = arguments.subspan(1);
    if (verb == "export") return ParseExport(rest);
    if (verb == "info") return ParseInfo(rest);
    if (IsHelp(verb) || verb == "help") {
        if (rest.empty()) return HelpRequest{""};
        if (rest.size() == 1 && (rest[0] == "export" || rest[0] == "info")) return HelpRequest{rest[0]};
        throw UsageError("no help on \"" + rest[0] + "\"", "");
    }
    if (verb == "--version" || verb == "-V") {
        if (!rest.empty()) throw UsageError("--version takes no arguments", "");
        return VersionRequest{};
    }
    if (IsOption(verb)) throw UsageError("unknown option " + verb, "");
    throw UsageError("unknown command \"" + verb + "\"", "");
}

}  // namespace cli
