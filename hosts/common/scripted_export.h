#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/staged_output.h"
#include "platform/raster/raster_source.h"

// One export run without a person at the dialog, as every door but the QGIS button runs it (the
// command, the GDAL drivers, the Processing algorithms): the add-in's button clicked over a map
// whose one layer is the given raster, its export dialog answered from an order, its file
// written aside and put in place only when the export ran without an error box.
namespace host {

// What to export, and where.
struct ExportOrder {
    std::string input;                                 // the raster as the user named it, for messages
    std::string format;                                // typed into the dialog's format box (contract's names)
    std::optional<std::array<std::string, 4>> subset;  // XMin, XMax, YMin, YMax, typed as given
    std::string subset_name = "--subset";              // how the door's user gives a subset, for messages
    std::string layer_name;                            // the layer's name, which the files' headers carry
    std::string output;                                // the file to write, as the user named it
    bool overwrite = false;                            // whether an existing OUTPUT may be replaced
    std::optional<std::int32_t> threads;               // the exports' thread limit for this run; none: as set
};

// The raster an export reads.
struct ExportInput {
    std::shared_ptr<platform::RasterSource> source;
    std::vector<std::string> files;     // every file read for it: none of them may be OUTPUT
    std::function<bool()> read_failed;  // whether a read of `source` has failed; none: never
};

// What a door shows of a run and how its user stops it. Called on the thread of the run.
class ExportDoor : public AsideFileWatch {
public:
    // A message box of the add-in as it is shown: an error report, or a warning after which the
    // export goes on. Boxes that follow a refusal of the save-file dialog are not passed on.
    virtual void Box(const std::string& text, bool warning) = 0;
    // The whole job's progress: the share of its steps done (0 to 1, never going back, 1 only
    // once the last cell is written) and the progress dialog's message.
    virtual void Progress(double done, const std::string& message) = 0;
    // The progress dialog has gone.
    virtual void ProgressEnded() {}
    // Whether the user has stopped the run. Asked at every change of the progress dialog; the
    // first true presses its Cancel, and the export stops at its next step.
    virtual bool Stopped() = 0;
};

// How a run ended.
struct ExportOutcome {
    enum class Result {
        Written,  // the file is written aside and whole; Commit puts it in place
        Stopped,  // the user stopped it (ExportDoor::Stopped)
        Refused,  // it could not start: the read plan or the save-file dialog refused it
        Failed,   // an error box, or the dialog could not be answered
    };
    Result result = Result::Failed;
    // What the answers to the dialog could not do, one line each, in order.
    std::vector<std::string> problems;
    // Why it was refused or failed, in one line after the boxes and problems, naming the files;
    // empty when the problems say it.
    std::string message;
};

// One export, from the check of OUTPUT to the file in place.
//
// The platform session must run on the calling thread for the run's life (PlatformSession). One
// scripted export or button click runs at a time in a process (ExportSlot).
class ScriptedExport {
public:
    // Looks at OUTPUT before anything is opened. Raises ExportRefused when OUTPUT may not be
    // written (see StagedOutput).
    ScriptedExport(ExportOrder order, ExportDoor& door);
    // Removes the file written aside unless it was committed.
    ~ScriptedExport();
    ScriptedExport(const ScriptedExport&) = delete;
    ScriptedExport& operator=(const ScriptedExport&) = delete;

    // Raises ExportRefused when OUTPUT is one of the files read for `input`.
    void CheckInput(const ExportInput& input) const;

    // Checks `input` as CheckInput does. Then creates the
    // button through the add-in's entry points over a map whose selected layer is `input`'s
    // raster, named by the order's layer name, clicks it and answers the export dialog: the extent option, the format,
    // a subset's four boxes, Convert; the save-file dialog once the add-in has laid its window on the raster, refused
    // when the read plan refuses what it would read; then Cancel. Runs once.
    ExportOutcome Run(const ExportInput& input);

    // Puts the written file in OUTPUT's place (after Run gave Written). Raises ExportRefused,
    // after removing the file, when it cannot.
    void Commit();

    // What the door's user should know before the run, one line each: OUTPUT's other names (hard
    // links) keep the earlier file; the layer name is longer than the format's header holds and
    // is cut there (LongestLayerNameOf).
    std::vector<std::string> Warnings() const;

    // Whether OUTPUT existed when it was looked at: a failed run leaves it as it was.
    bool Replaces() const noexcept { return output_.Replaces(); }

private:
    ExportOrder order_;
    ExportDoor& door_;
    StagedOutput output_;
};

// The process's one place for an export: a scripted export or a click of the button in a
// host. While one holds it, another is refused.
class ExportSlot {
public:
    ExportSlot() noexcept;
    ~ExportSlot();
    ExportSlot(const ExportSlot&) = delete;
    ExportSlot& operator=(const ExportSlot&) = delete;

    // Whether this one holds the place (no other did when it was made).
    bool Held() const noexcept { return held_; }

    // The refusal a door gives when the place is taken.
    static constexpr const char* kBusy = "another Tallowmere export is running in this program; try again when it ends";

private:
    bool held_;
};

// Whether a message box of the add-in only warns: the export goes on after it.
bool IsWarningText(const std::string& text);

// An error box as one plain message for the user: its number and description ("76: Path not
// found"), whatever heading and separator the format's report lays out; a host's failure (a
// negative number, an object-model result) by its description alone. Any other text as it is.
std::string PlainBoxText(const std::string& text);

// `text` as one line: its line breaks become ": " (empty lines left out), other control
// characters '?', so that no text of a box can break a door's message or move a terminal's cursor.
std::string OneLine(std::string_view text);

}  // namespace host
