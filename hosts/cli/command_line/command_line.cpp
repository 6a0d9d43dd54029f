/*
 * Turns the arguments after the program's name into a Request for an export, an info listing, a
 * help text or the version, and holds the usage and help texts that go with them. ParseCommandLine
 * picks the verb and hands the remaining arguments to that verb's parser, which walks them once
 * with an ArgumentCursor and checks the paths after the last one. Nothing is printed and no file
 * is touched here: a complaint leaves as a UsageError carrying the verb whose usage line belongs
 * to it. UsageText and HelpText turn such a verb back into text.
 */
#include "hosts/cli/command_line/command_line.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "contract/host_contract.h"
#include "platform/com/com_error.h"
#include "platform/runtime/text_to_number.h"

namespace cli {
namespace {

// Every line fits a terminal of 80 columns.
constexpr const char* kExportUsage =
    "usage: tallowmere export [-f FORMAT] [-b BAND] [--subset XMIN XMAX YMIN YMAX]\n"
    "                         [--layer-name NAME] [--overwrite] [--threads N]\n"
    "                         [--progress | --quiet] INPUT OUTPUT\n";
constexpr const char* kInfoUsage = "usage: tallowmere info INPUT\n";
// Repeats the export and info usage lines word for word under one "usage:", so a new option has to
// be added here as well as in the verb's own text.
constexpr const char* kCommandUsage =
    "usage: tallowmere export [-f FORMAT] [-b BAND] [--subset XMIN XMAX YMIN YMAX]\n"
    "                         [--layer-name NAME] [--overwrite] [--threads N]\n"
    "                         [--progress | --quiet] INPUT OUTPUT\n"
    "       tallowmere info INPUT\n"
    "       tallowmere --help | --version\n";

// Begins with an empty line because HelpText puts it straight after the usage lines. The limits
// and defaults described here are kept by the parsers below, so the two have to change together.
constexpr const char* kExportHelp =
    "\n"
    "Writes the first band of INPUT (or band BAND), any raster GDAL reads, to\n"
    "OUTPUT as a ZMAP grid, a ZMAP XYZ point file or a GXF grid, whole or for a\n"
    "rectangle snapped to whole cells. The add-in's export dialog is answered as a\n"
    "person would answer it; each of its message boxes is printed on stderr as one\n"
    "line.\n"
    "\n"
    "  -f, --format FORMAT   \"ZMAP GRID\" (the default), \"ZMAP XYZ\" or \"GXF ASCII\",\n"
    "                        or zmap-grid, zmap-xyz, gxf, in any letter case\n"
    "  -b, --band BAND       export band BAND (counted from 1; default 1), which the\n"
    "                        add-in sees as the raster's first band\n"
    "  --subset XMIN XMAX YMIN YMAX\n"
    "                        export the cells of this rectangle, in map units:\n"
    "                        numbers with \".\" as the decimal point, no minimum\n"
    "                        above its maximum (equal ones give one cell's width);\n"
    "                        the rectangle is snapped to whole cells and must\n"
    "                        overlap the raster\n"
    "  --layer-name NAME     the name in the file's header (default: INPUT's file\n"
    "                        name without its extension); characters that\n"
    "                        Windows-1252 cannot hold are written as \"?\"\n"
    "  --overwrite           replace OUTPUT when it exists (without it, an existing\n"
    "                        OUTPUT is left alone and the command fails)\n"
    "  --threads N           keep at most N threads busy (default: one for each\n"
    "                        of the machine's cores); 1 does all on one thread.\n"
    "                        The file is the same whatever N is\n"
    "  --progress            show the progress line even when stderr is not a\n"
    "                        terminal\n"
    "  -q, --quiet           show no progress line; warnings and errors still show\n"
    "  -h, --help            show this help\n"
    "\n"
    "The export is written to a new file beside OUTPUT, which takes OUTPUT's place\n"
    "only when the export has succeeded: OUTPUT is either the whole export or just\n"
    "as it was. Ctrl-C, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ, SIGALRM, SIGUSR1 and\n"
    "SIGUSR2 stop the export and remove its file. INPUT and OUTPUT are taken\n"
    "literally: C:\\x.dat is a file name like any other.\n"
    "\n"
    "Exit status: 0 when the export is in place (a warning still gives 0), 1 when\n"
    "it failed or was refused, 2 for wrong usage, 128 + the signal's number when a\n"
    "signal stopped it.\n"
    "\n"
    "Examples, on the sample raster that 'tallowmere-make-sample dem.tif' writes:\n"
    "  tallowmere export dem.tif dem.dat\n"
    "  tallowmere export -f gxf --layer-name Depth dem.tif depth.gxf\n"
    "  tallowmere export -f \"ZMAP XYZ\" --subset 413010 415490 6548010 6549990 \\\n"
    "      dem.tif part.xyz\n";

constexpr const char* kInfoHelp =
    "\n"
    "Prints what the exports see of INPUT's first band: its width and height in\n"
    "cells, the number of bands, its extent and cell size in map units, its pixel\n"
    "type and its no-data value; its scale and offset and its mask band when it\n"
    "has them, which the exports leave aside; and, for a raster the exports cannot\n"
    "take, the reason. A raster of several bands gets a line for each band, which\n"
    "'export -b BAND' exports instead of the first.\n"
    "\n"
    "  -h, --help            show this help\n"
    "\n"
    "Example, on the sample raster that 'tallowmere-make-sample dem.tif' writes:\n"
    "  tallowmere info dem.tif\n";

constexpr const char* kCommandHelp =
    "\n"
    "Exports rasters as ZMAP grid, ZMAP XYZ or GXF text files.\n"
    "\n"
    "  export     write a raster as a ZMAP grid, ZMAP XYZ or GXF file\n"
    "  info       show what the exports see of a raster\n"
    "  --help     show this help; 'tallowmere VERB --help' for a verb's\n"
    "  --version  show the version\n";

// Walks a verb's arguments, handing out option values; every complaint names the verb.
class ArgumentCursor {
public:
    // The span does not own the strings: the caller's arguments must outlive the cursor and the
    // references it hands out.
    ArgumentCursor(std::span<const std::string> arguments, std::string verb)
        : arguments_(arguments), verb_(std::move(verb)) {}

    bool Done() const noexcept { return next_ >= arguments_.size(); }
    // Has no bounds check of its own, so Done() must have been false just before. The reference
    // stays good after later calls, since taking an argument moves the index and leaves the
    // strings alone.
    const std::string& Take() { return arguments_[next_++]; }
    // The next argument is the value whatever it looks like, so a value may start with a minus
    // sign; the other side of this is that "-f --quiet" takes "--quiet" as the format.
    const std::string& TakeValue(const std::string& option) {
        if (Done()) Fail(option + " needs a value");
        return Take();
    }
    // Being noreturn lets callers go on as if the check had passed, for instance dereferencing an
    // optional right after it.
    [[noreturn]] void Fail(const std::string& message) const { throw UsageError(message, verb_); }

private:
    std::span<const std::string> arguments_;
    std::size_t next_ = 0;
    std::string verb_;
};

bool IsHelp(std::string_view argument) { return argument == "-h" || argument == "--help"; }

// "--name=value" gives value for "--name"; anything else gives none.
std::optional<std::string> InlineValue(const std::string& argument, std::string_view option) {
    // The size must be strictly greater so that there is a character after the name to compare
    // with "=". For "--band", "--band=3" gives "3" and "--band=" gives an empty text, which is
    // still a value and is judged by the option's own check; "--bands=3" gives none, as an "s"
    // stands where the "=" should be.
    if (argument.size() > option.size() && argument.compare(0, option.size(), option) == 0 &&
        argument[option.size()] == '=') {
        return argument.substr(option.size() + 1);
    }
    return std::nullopt;
}

// A lone "-" and an empty argument count as paths, which leaves it to the path checks of the verb
// to accept or refuse them.
bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

// Changes A to Z alone and does not ask the C locale, so format names compare the same under any
// user setting.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

// The first control character of a UTF-8 text (C0, DEL or C1) as "U+000A", or none.
std::optional<std::string> ControlCharacterIn(std::string_view text) {
    constexpr char kHex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Through unsigned char, because plain char may be signed and bytes from 0x80 up would
        // then be negative and pass for control codes below 0x20.
        auto code = static_cast<unsigned char>(text[i]);
        if (code >= 0x80) {
            // Of the other characters only C1, U+0080 to U+009F, is control: C2 80 to C2 9F.
            const auto next = static_cast<unsigned char>(i + 1 < text.size() ? text[i + 1] : 0);
            // Going on byte by byte is enough for longer characters: their continuation bytes lie
            // in 80 to BF, so none of them can be taken for the lead byte C2. A C2 at the very end
            // gets 0 as its next byte and is passed over.
            if (code != 0xC2 || next < 0x80 || next > 0x9F) continue;
            code = next;
        }
        // A C1 code from the branch above is at least 0x80 and so always passes this test. A line
        // feed, 0x0A, gives digits 0 and A, hence "U+000A"; the bytes C2 85 give "U+0085".
        if (code < 0x20 || code >= 0x7F) return std::string("U+00") + kHex[code >> 4] + kHex[code & 0xF];
    }
    return std::nullopt;
}

// The four --subset values: each a finite number with "." as its decimal point, as the dialog's
// extent boxes take it, and no minimum above its maximum (equal ones give a window one cell wide).
void CheckSubset(const std::array<std::string, 4>& edges, const ArgumentCursor& cursor) {
    // In the order of the command line, each minimum directly before its maximum; the loop over
    // pairs below relies on it.
    constexpr std::array<const char*, 4> kNames{"XMIN", "XMAX", "YMIN", "YMAX"};
    std::array<double, 4> values{};
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const std::string named = std::string("--subset ") + kNames[i] + " \"" + edges[i] + "\"";
        try {
            values[i] = platform::TextToDouble(edges[i], ".");
        } catch (const platform::ComError& error) {
            // Overflow is told apart because its text is a well-formed number, and advice on how
            // to write one would mislead. Fail does not return, so the second message is for the
            // other conversion errors.
            if (error.Number() == platform::kOverflow) cursor.Fail(named + " is beyond the largest number");
            cursor.Fail(named +
                        " is not a number; write it in digits with \".\" as the decimal point "
                        "(413010.5, -1e3)");
        }
    }
    // Steps by two, comparing XMIN with XMAX and then YMIN with YMAX. The edges 10 5 0 1 fail with
    // "--subset XMIN 10 is above XMAX 5", quoting the texts as they were given.
    for (std::size_t i = 0; i < edges.size(); i += 2) {
        if (values[i] > values[i + 1]) {
            cursor.Fail(std::string("--subset ") + kNames[i] + " " + edges[i] + " is above " + kNames[i + 1] + " " +
                        edges[i + 1]);
        }
    }
}

// Both limits have at most five digits, which PositiveCount counts on; a larger one needs its
// length check changed too.
constexpr std::int32_t kMostThreads = 1024;
constexpr std::int32_t kMostBands = 65535;

// A count given on the command line: decimal digits only, from 1 to `most`; 0 when the text is no
// such number.
std::int32_t PositiveCount(std::string_view text, std::int32_t most) {
    // Five digits make at most 99999, so the sum below cannot overflow. Leading zeros count
    // towards the length: "00012" is 12, but "000012" is refused.
    if (text.empty() || text.size() > 5) return 0;
    std::int32_t count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        count = count * 10 + (c - '0');
    }
    // 0 can stand for failure because it is no valid count itself: "0", "+5", "2x" and, with a
    // limit of 1024, "2000" all end up as 0.
    return count <= most ? count : 0;
}

// Reads the arguments in order and stores each option as it comes, so the last of a repeated
// option wins: "-b 2 -b 3" exports band 3. Complaints about options come before those about paths,
// which wait until the loop has ended.
Request ParseExport(std::span<const std::string> arguments) {
    ArgumentCursor cursor(arguments, "export");
    ExportRequest request;
    std::vector<std::string> paths;
    bool options_ended = false;
    bool progress_given = false;
    bool quiet_given = false;
    // The setters are shared by the two spellings of an option, "--format X" and "--format=X", so
    // both get the same checks.
    auto set_format = [&](const std::string& given) {
        const std::optional<std::string> text = FormatText(given);
        if (!text) cursor.Fail("unknown format \"" + given + "\" (use \"ZMAP GRID\", \"ZMAP XYZ\" or \"GXF ASCII\")");
        // Stores the full format name that FormatText returns, not what was typed: "gxf" and "GXF
        // ascii" leave the same text in the request.
        request.format = *text;
    };
    auto set_layer_name = [&](const std::string& name) {
        if (const std::optional<std::string> control = ControlCharacterIn(name)) {
            cursor.Fail("--layer-name holds a control character (" + *control + "); a layer name is one line of text");
        }
        request.layer_name = name;
    };
    auto set_threads = [&](const std::string& given) {
        request.threads = PositiveCount(given, kMostThreads);
        if (request.threads == 0) {
            cursor.Fail("--threads \"" + given + "\" is not a whole number from 1 to " + std::to_string(kMostThreads));
        }
    };
    auto set_band = [&](const std::string& given) {
        request.band = PositiveCount(given, kMostBands);
        if (request.band == 0) {
            cursor.Fail("--band \"" + given + "\" is not a whole number from 1 to " + std::to_string(kMostBands));
        }
    };
    while (!cursor.Done()) {
        const std::string& argument = cursor.Take();
        // Comes first so that after "--" even "-x.dat" or "--help" is a path. Options and paths
        // may otherwise be mixed in any order.
        if (options_ended || !IsOption(argument)) {
            paths.push_back(argument);
        } else if (argument == "--") {
            options_ended = true;
        } else if (IsHelp(argument)) {
            // Returns at once, so help is given even when the paths are missing or later arguments
            // are wrong; a mistake before it has already been thrown.
            return HelpRequest{"export"};
        } else if (argument == "-b" || argument == "--band") {
            set_band(cursor.TakeValue(argument));
        } else if (const std::optional<std::string> band = InlineValue(argument, "--band")) {
            set_band(*band);
        } else if (argument == "-f" || argument == "--format") {
            set_format(cursor.TakeValue(argument));
        } else if (const std::optional<std::string> format = InlineValue(argument, "--format")) {
            set_format(*format);
        } else if (argument == "--subset") {
            std::array<std::string, 4> edges;
            // The edges are taken as they stand, a leading minus sign included.
            for (std::string& edge : edges) edge = cursor.TakeValue("--subset (XMIN XMAX YMIN YMAX)");
            CheckSubset(edges, cursor);
            // The texts go into the request rather than the numbers, which CheckSubset used for
            // its checks alone.
            request.subset = edges;
        } else if (argument == "--layer-name") {
            set_layer_name(cursor.TakeValue(argument));
        } else if (const std::optional<std::string> name = InlineValue(argument, "--layer-name")) {
            set_layer_name(*name);
        } else if (argument == "--overwrite") {
            request.overwrite = true;
        } else if (argument == "--threads") {
            set_threads(cursor.TakeValue(argument));
        } else if (const std::optional<std::string> threads = InlineValue(argument, "--threads")) {
            set_threads(*threads);
        } else if (argument == "--progress") {
            progress_given = true;
        } else if (argument == "--quiet" || argument == "-q") {
            quiet_given = true;
        } else {
            // Also reached by "-b=3" and "--subset=1", since the "=" form is looked for with the
            // long names of the single-value options and nowhere else.
            cursor.Fail("unknown option " + argument);
        }
    }
    // Checked after the loop so that the order of the two does not matter. With neither given, the
    // request keeps its default progress mode.
    if (progress_given && quiet_given) cursor.Fail("--progress and --quiet exclude each other");
    if (progress_given) request.progress = ProgressMode::Shown;
    if (quiet_given) request.progress = ProgressMode::Quiet;
    if (paths.size() < 2) cursor.Fail(paths.empty() ? "INPUT and OUTPUT are missing" : "OUTPUT is missing");
    if (paths.size() > 2) cursor.Fail("too many arguments: " + paths[2]);
    if (paths[0].empty()) cursor.Fail("INPUT is empty");
    if (paths[1].empty()) cursor.Fail("OUTPUT is empty");
    // Refused even after "--". A file of that name can still be written as "./-".
    if (paths[1] == "-") cursor.Fail("OUTPUT is \"-\", but the command writes files only, not standard output");
    request.input = paths[0];
    request.output = paths[1];
    return request;
}

// Follows the same rules for "--", help and a lone "-" as ParseExport, but knows no other options
// and wants exactly one path.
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
    if (paths[0].empty()) cursor.Fail("INPUT is empty");
    return InfoRequest{paths[0]};
}

}  // namespace

// Accepts the full or the short name in any ASCII letter case and returns the full one in the
// spelling of its constant: "Zmap-Grid" gives the text of kZmapGridFormat. An unknown name gives
// none, leaving the complaint to the caller.
std::optional<std::string> FormatText(const std::string& given) {
    struct Name {
        std::string_view text;
        std::string_view short_name;
    };
    constexpr Name kFormats[] = {{tallowmere::kZmapGridFormat, "zmap-grid"},
                                 {tallowmere::kZmapXyzFormat, "zmap-xyz"},
                                 {tallowmere::kGxfFormat, "gxf"}};
    for (const Name& format : kFormats) {
        if (SameIgnoringCase(given, format.text) || SameIgnoringCase(given, format.short_name)) {
            return std::string(format.text);
        }
    }
    return std::nullopt;
}

Request ParseCommandLine(std::span<const std::string> arguments) {
    // Has to come first: taking the first element and the rest of an empty span would be
    // undefined. The first argument is the verb, so the caller must have dropped the program's
    // name.
    if (arguments.empty()) throw UsageError("no command given", "");
    const std::string& verb = arguments[0];
    const std::span<const std::string> rest = arguments.subspan(1);
    if (verb == "export") return ParseExport(rest);
    if (verb == "info") return ParseInfo(rest);
    // "help export" and "--help export" give the same request as "export --help". The bare word
    // "help" is understood here alone; after a verb it is a path.
    if (IsHelp(verb) || verb == "help") {
        if (rest.empty()) return HelpRequest{""};
        if (rest.size() == 1 && (rest[0] == "export" || rest[0] == "info")) return HelpRequest{rest[0]};
        throw UsageError("no help on \"" + rest[0] + "\"", "");
    }
    if (verb == "--version" || verb == "-V") {
        if (!rest.empty()) throw UsageError("--version takes no arguments", "");
        return VersionRequest{};
    }
    // Told apart from an unknown command so that a misplaced option, as in "--quiet export", is
    // named as an option.
    if (IsOption(verb)) throw UsageError("unknown option " + verb, "");
    throw UsageError("unknown command \"" + verb + "\"", "");
}

// Any verb other than the two, the empty one included, gets the usage of the whole command.
std::string UsageText(const std::string& verb) {
    if (verb == "export") return kExportUsage;
    if (verb == "info") return kInfoUsage;
    return kCommandUsage;
}

// The constants are C strings, so the first is made a std::string before the + can join them.
std::string HelpText(const std::string& verb) {
    if (verb == "export") return std::string(kExportUsage) + kExportHelp;
    if (verb == "info") return std::string(kInfoUsage) + kInfoHelp;
    return std::string(kCommandUsage) + kCommandHelp;
}

}  // namespace cli
