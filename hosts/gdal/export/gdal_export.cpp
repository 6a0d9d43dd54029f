// libtallowmere_gdal.so: the exports behind the GDAL drivers. The plugin loads it when the first
// export starts; it runs each CreateCopy as the command runs an export, through the scripted
// export over the source dataset GDAL hands over, with the creation options as the dialog's
// answers and GDAL's progress callback as the progress dialog and its Cancel.
#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/gdal_raster_source.h"
#include "hosts/common/platform_session.h"
#include "hosts/common/scripted_export.h"
#include "hosts/gdal/drivers/export_library.h"
#include "platform/com/com_error.h"
#include "platform/com/registration_store.h"
#include "platform/runtime/user_locale.h"
#include "platform/runtime/windows1252.h"

namespace gdal_host {
namespace {

// A creation option that cannot be answered, or an export that cannot start, in one line.
class Refusal : public std::exception {
public:
    explicit Refusal(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

constexpr std::int32_t kMostThreads = 1024;

bool HoldsControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) return true;
        // C1 controls, U+0080 to U+009F, are C2 80 to C2 9F in UTF-8.
        if (byte == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

std::optional<double> FiniteNumber(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// SUBSET=xmin,xmax,ymin,ymax: four finite numbers with "." as the decimal point, each minimum
// below its maximum, typed into the extent boxes with the user's decimal separator.
std::array<std::string, 4> SubsetBoxes(const std::string& given) {
    const CPLStringList pieces(CSLTokenizeString2(given.c_str(), ",", CSLT_STRIPLEADSPACES | CSLT_STRIPENDSPACES));
    const std::string usage = "SUBSET=" + given + " is not xmin,xmax,ymin,ymax";
    if (pieces.size() != 4) throw Refusal(usage + ": it needs four numbers");
    std::array<std::string, 4> boxes;
    std::array<double, 4> values{};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> value = FiniteNumber(pieces[i]);
        if (!value) throw Refusal(usage + ": \"" + pieces[i] + "\" is not a finite number");
        values[static_cast<std::size_t>(i)] = *value;
        boxes[static_cast<std::size_t>(i)] = pieces[i];
    }
    if (!(values[0] < values[1])) throw Refusal(usage + ": xmin is not below xmax");
    if (!(values[2] < values[3])) throw Refusal(usage + ": ymin is not below ymax");
    const std::string& separator = platform::CurrentUserLocale().decimal_separator;
    if (separator != ".") {
        for (std::string& box : boxes) {
            if (const std::size_t point = box.find('.'); point != std::string::npos) box.replace(point, 1, separator);
        }
    }
    return boxes;
}

// A thread limit as GDAL's options give it: a whole number from 1, or ALL_CPUS (the platform's
// own limit, the cores the process may run on); none when `given` is not one.
std::optional<std::int32_t> ThreadCount(std::string_view given) {
    if (EQUAL(std::string(given).c_str(), "ALL_CPUS")) return 0;
    std::int32_t count = 0;
    const auto [stop, error] = std::from_chars(given.data(), given.data() + given.size(), count);
    if (error != std::errc() || stop != given.data() + given.size() || count < 1 || count > kMostThreads) {
        return std::nullopt;
    }
    return count;
}

// THREADS, else GDAL's GDAL_NUM_THREADS (ignored when it is not a thread count, as GDAL's own
// drivers ignore it), else none: the platform's limit.
std::optional<std::int32_t> ThreadLimitOf(CSLConstList options) {
    if (const char* threads = CSLFetchNameValue(options, "THREADS")) {
        const std::optional<std::int32_t> count = ThreadCount(threads);
        if (!count) {
            throw Refusal(std::string("THREADS=") + threads + " is not ALL_CPUS or a whole number from 1 to " +
                          std::to_string(kMostThreads));
        }
        return count;
    }
    const char* configured = CPLGetConfigOption("GDAL_NUM_THREADS", nullptr);
    return configured != nullptr ? ThreadCount(configured) : std::nullopt;
}

host::ExportOrder OrderOf(const ExportCall& call) {
    host::ExportOrder order;
    const char* description = GDALGetDescription(call.source);
    order.input = description != nullptr && *description != '\0' ? description : "the source raster";
    order.format = call.format;
    order.output = call.output;
    // GDAL replaces an existing output (gdal_translate, Python's Translate), and GDAL itself
    // removes one that a driver of its own recognises before the driver is called.
    order.overwrite = true;
    order.subset_name = "SUBSET";
    if (const char* subset = CSLFetchNameValue(call.options, "SUBSET")) order.subset = SubsetBoxes(subset);
    const char* layer_name = CSLFetchNameValue(call.options, "LAYER_NAME");
    order.layer_name = layer_name != nullptr ? layer_name : std::filesystem::path(order.output).stem().string();
    if (HoldsControlCharacter(order.layer_name)) {
        throw Refusal("LAYER_NAME holds a control character; a layer name is one line of text");
    }
    order.threads = ThreadLimitOf(call.options);
    return order;
}

// GDAL's caller as the scripted export's door: the progress callback for the whole job, whose
// FALSE presses Cancel; warnings as CPLError warnings, error boxes kept for the failure's line.
class CallbackDoor final : public host::ExportDoor {
public:
    explicit CallbackDoor(const ExportCall& call) : call_(call) {}

    void Box(const std::string& text, bool warning) override {
        if (warning) {
            CPLError(CE_Warning, CPLE_AppDefined, "%s: %s", call_.driver,
                     host::OneLine(host::PlainBoxText(text)).c_str());
        } else {
            boxes_.push_back(host::OneLine(host::PlainBoxText(text)));
        }
    }
    void Progress(double done, const std::string& message) override { Report(done, message.c_str()); }
    bool Stopped() override { return stopped_; }

    // Tells the callback of `done`; its FALSE stops the run.
    void Report(double done, const char* message) {
        if (!stopped_ && call_.progress(done, message, call_.progress_data) == FALSE) stopped_ = true;
    }
    const std::vector<std::string>& Boxes() const noexcept { return boxes_; }

private:
    const ExportCall& call_;
    std::vector<std::string> boxes_;
    bool stopped_ = false;
};

// The platform as the command sets it up, for a program that runs none: a registration store in
// memory and the environment's locale with "." as the decimal separator, as GDAL's users write
// numbers.
void StartSessionUnlessRunning(std::optional<host::PlatformSession>& session) {
    if (host::PlatformSession::Running()) return;
    platform::UserLocale locale = platform::ReadUserLocale("");
    locale.decimal_separator = ".";
    session.emplace(std::make_shared<platform::MemoryRegistrationStore>(), locale);
}

void Fail(const ExportCall& call, CPLErrorNum number, const std::string& line) {
    CPLError(CE_Failure, number, "%s: %s", call.driver, line.c_str());
}

bool Export(const ExportCall& call) {
    if (std::string_view(call.output).starts_with("/vsi")) {
        throw Refusal(std::string(call.output) + " is not a file of this system: the exports write files only");
    }
    if (host::PlatformSession::Running() && !host::PlatformSession::RunningOnThisThread()) {
        throw Refusal(
            "Tallowmere runs on another thread of this program (its QGIS plugin, say): its exports run on that "
            "thread only, or in a program of their own such as gdal_translate");
    }
    // Started before the order is read: a subset's boxes take the session's decimal separator.
    std::optional<host::PlatformSession> session;
    StartSessionUnlessRunning(session);
    host::ExportOrder order = OrderOf(call);
    const std::string layer_name = order.layer_name;
    const std::string input = order.input;
    CallbackDoor door(call);
    host::ScriptedExport job(std::move(order), door);
    const bool replaces = job.Replaces();
    const std::shared_ptr<host::GdalRasterSource> source = host::GdalRasterSource::OverDataset(call.source, input);
    if (!source->Refusal().empty()) throw Refusal(input + ": " + source->Refusal());
    const host::ExportInput export_input{source, source->Files(), [&source] { return source->ReadFailed(); }};
    job.CheckInput(export_input);
    const std::string written = platform::ToWindows1252(layer_name);
    if (std::count(written.begin(), written.end(), '?') > std::count(layer_name.begin(), layer_name.end(), '?')) {
        CPLError(CE_Warning, CPLE_AppDefined,
                 "%s: the layer name \"%s\" holds characters that Windows-1252, the files' code page, cannot hold; "
                 "they are written as \"?\"",
                 call.driver, layer_name.c_str());
    }

    door.Report(0.0, "");
    host::ExportOutcome outcome;
    outcome.result = host::ExportOutcome::Result::Stopped;
    if (!door.Stopped()) outcome = job.Run(export_input);
    const std::string left = std::string(call.output) + (replaces ? " was left as it was" : " was not written");
    if (outcome.result == host::ExportOutcome::Result::Stopped) {
        Fail(call, CPLE_UserInterrupt, "stopped: the export did not finish and " + left);
        return false;
    }
    if (outcome.result != host::ExportOutcome::Result::Written) {
        std::vector<std::string> parts;
        if (!outcome.message.empty()) parts.push_back(outcome.message);
        parts.insert(parts.end(), door.Boxes().begin(), door.Boxes().end());
        parts.insert(parts.end(), outcome.problems.begin(), outcome.problems.end());
        if (parts.empty()) parts.emplace_back("the export failed");
        std::string line;
        for (const std::string& part : parts) line += (line.empty() ? "" : ": ") + part;
        Fail(call, CPLE_AppDefined, line + "; " + left);
        return false;
    }
    job.Commit();
    return true;
}

// One export at a time in this library: the check for a running session and the start of one
// are one step.
std::mutex exporting;

}  // namespace
}  // namespace gdal_host

extern "C" int TallowmereGdalExport(const gdal_host::ExportCall* call) {
    using namespace gdal_host;
    try {
        const std::unique_lock lock(exporting, std::try_to_lock);
        if (!lock.owns_lock()) throw Refusal(host::ExportSlot::kBusy);
        return Export(*call) ? TRUE : FALSE;
    } catch (const Refusal& refusal) {
        Fail(*call, CPLE_AppDefined, refusal.what());
    } catch (const host::ExportRefused& refusal) {
        Fail(*call, CPLE_AppDefined, refusal.what());
    } catch (const platform::ComError& error) {
        Fail(*call, CPLE_AppDefined, error.Description() + " (error " + std::to_string(error.Number()) + ")");
    } catch (const std::exception& error) {
        Fail(*call, CPLE_AppDefined, error.what());
    }
    return FALSE;
}
