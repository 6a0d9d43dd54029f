/*
 * Writes class registrations as sectioned text and reads that text back. RegistrationText escapes
 * each text value, so that a value stays on one line. ParseRegistrationText hands the whole text
 * to a Parser, which cuts it into lines, opens a record at each section header and stores the
 * following fields in the newest record. The first malformed line ends the reading with an
 * exception, so a caller gets the complete list or none of it.
 */
#include "platform/com/registration_text.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/com/com_error.h"

namespace platform {
namespace {

// Each enumerator's value is also its bit position in Parser::fields_seen_, so there may be no
// more fields than an unsigned has bits.
enum class Field { LibraryPath, ProgId, ThreadingModel, TypeLib, TypeLibVersion, TypeLibPath };

constexpr std::array<std::pair<Field, std::string_view>, 6> kFieldNames{{
    {Field::LibraryPath, "LibraryPath"},
    {Field::ProgId, "ProgID"},
    {Field::ThreadingModel, "ThreadingModel"},
    {Field::TypeLib, "TypeLib"},
    {Field::TypeLibVersion, "TypeLibVersion"},
    {Field::TypeLibPath, "TypeLibPath"},
}};

// Matches the exact spelling, case included: "ProgID" is found, "ProgId" is not.
std::optional<Field> FieldNamed(std::string_view name) {
    for (const auto& [field, field_name] : kFieldNames) {
        if (field_name == name) return field;
    }
    return std::nullopt;
}

std::string Escaped(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        switch (c) {
            // Doubling the backslash keeps it apart from an escape: C:\new is written C:\\new,
            // while a single backslash before the n would be read back as a line feed.
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

std::optional<std::string> Unescaped(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += value[i];
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the value has none
        // and makes the whole value invalid.
        if (++i == value.size()) return std::nullopt;
        switch (value[i]) {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return std::nullopt;
        }
    }
    return out;
}

// Reads the text line by line, raising the error for the line it stands on.
class Parser {
public:
    explicit Parser(std::string_view source) : source_(source) {}

    std::vector<ClassRegistration> Parse(std::string_view text) {
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            // Drops the line and its line feed: "ab\ncd" has end 2 and loses 3 characters. A last
            // line without a line feed gives npos and takes all that is left.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            // Counted before parsing, blank and comment lines included, so that Fail names the
            // line as an editor numbers it, from 1.
            ++line_number_;
            // Accepts CRLF line ends. A carriage return that belongs to a value is not lost, since
            // Escaped writes it as a backslash and an r.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            ParseLine(line);
        }
        return std::move(records_);
    }

private:
    void ParseLine(std::string_view line) {
        if (line.empty() || line.front() == '#') return;
        if (line.front() == '[') {
            BeginSection(line);
            return;
        }
        // The first '=' ends the name, so a value may hold more of them. Nothing is trimmed:
        // "ProgID = A" has the unknown name "ProgID ".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) Fail("expected \"[{CLSID}]\" or \"Name=value\"");
        // Store writes to records_.back(), which needs a section to have been opened.
        if (records_.empty()) Fail("a field before the first \"[{CLSID}]\"");
        const std::string_view name = line.substr(0, equals);
        const std::optional<Field> field = FieldNamed(name);
        if (!field) Fail("unknown field \"" + std::string(name) + "\"");
        const auto bit = 1u << static_cast<unsigned>(*field);
        // ProgId is 1, so its bit is 2; after LibraryPath and ProgID the mask is 3, and a second
        // ProgID finds its bit set.
        if ((fields_seen_ & bit) != 0) Fail("field \"" + std::string(name) + "\" given twice");
        fields_seen_ |= bit;
        const std::optional<std::string> value = Unescaped(line.substr(equals + 1));
        if (!value) Fail("a backslash that is not \"\\\\\", \"\\n\" or \"\\r\"");
        Store(*field, *value);
    }

    void BeginSection(std::string_view line) {
        if (line.size() < 2 || line.back() != ']') Fail("a section header that does not end in ']'");
        // Takes off the square brackets only; the braces stay part of the text that is read as a
        // GUID.
        const std::optional<GUID> clsid = GuidFromString(line.substr(1, line.size() - 2));
        if (!clsid) Fail("\"" + std::string(line) + "\" does not name a CLSID");
        const bool seen = std::any_of(records_.begin(), records_.end(),
                                      [&clsid](const ClassRegistration& r) { return r.clsid == *clsid; });
        if (seen) Fail("class " + GuidToString(*clsid) + " appears twice");
        records_.emplace_back().clsid = *clsid;
        // The mask covers one section, so the next class may give the same fields again.
        fields_seen_ = 0;
    }

    void Store(Field field, std::string value) {
        ClassRegistration& record = records_.back();
        switch (field) {
            case Field::LibraryPath: record.library_path = std::move(value); break;
            case Field::ProgId: record.progid = std::move(value); break;
            case Field::ThreadingModel: record.threading_model = std::move(value); break;
            // Converted before anything is assigned, and the text is not moved from, so that the
            // error can still quote it.
            case Field::TypeLib: {
                const std::optional<GUID> id = GuidFromString(value);
                if (!id) Fail("TypeLib \"" + value + "\" is not a GUID");
                record.type_library_id = *id;
                break;
            }
            case Field::TypeLibVersion: record.type_library_version = std::move(value); break;
            case Field::TypeLibPath: record.type_library_path = std::move(value); break;
        }
    }

    [[noreturn]] void Fail(const std::string& why) const {
        throw ComError(REGDB_E_INVALIDVALUE, "The registration file \"" + std::string(source_) +
                                                 "\" is malformed at line " + std::to_string(line_number_) + ": " +
                                                 why + ".");
    }

    // A view, not a copy: the name passed in must outlive the Parser.
    std::string_view source_;
    std::size_t line_number_ = 0;
    std::vector<ClassRegistration> records_;
    unsigned fields_seen_ = 0;
};

}  // namespace

// Keeps the order of the records and writes all six fields even when they are empty. Each CLSID
// should occur once, because the parser refuses a second section for the same class.
std::string RegistrationText(const std::vector<ClassRegistration>& records) {
    std::string text = "# Classes registered with the object model, one section per CLSID.\n";
    for (const ClassRegistration& r : records) {
        text += "\n[" + GuidToString(r.clsid) + "]\n";
        text += "LibraryPath=" + Escaped(r.library_path) + "\n";
        text += "ProgID=" + Escaped(r.progid) + "\n";
        text += "ThreadingModel=" + Escaped(r.threading_model) + "\n";
        text += "TypeLib=" + GuidToString(r.type_library_id) + "\n";
        text += "TypeLibVersion=" + Escaped(r.type_library_version) + "\n";
        text += "TypeLibPath=" + Escaped(r.type_library_path) + "\n";
    }
    return text;
}

std::vector<ClassRegistration> ParseRegistrationText(std::string_view text, std::string_view source) {
    return Parser(source).Parse(text);
}

}  // namespace platform
