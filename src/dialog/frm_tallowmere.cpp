/*
 * Lays out the export dialog, keeps its controls in step with the whole-grid or subset choice, and
 * starts the exports. Design builds the controls and ties their clicks to the handlers; Form_Load
 * then puts in the starting choices. An export gets the dialog itself plus one settings object,
 * and reaches back through the overridden methods for the extent texts and the host references.
 * Those references are shared state: init sets the application and clears the document, so the
 * document has to be refreshed from the application before the reverse step can work.
 */
#include "dialog/frm_tallowmere.h"

#include "contract/host_contract.h"

#include "export/gxf/gxf_format.h"
#include "export/number_text/number_text.h"
#include "export/run/export_run.h"
#include "export/zmap_grid/zmap_grid_format.h"
#include "export/zmap_xyz/zmap_xyz_format.h"
#include "platform/runtime/user_locale.h"

namespace tallowmere {

frmTallowmere& frmTallowmere::Instance() {
    // Lives as long as the library is loaded; nothing destroys it before then.
    static frmTallowmere instance;
    return instance;
}

void frmTallowmere::init(platform::ComPtr<platform::IApplication> app) {
    m_pApp = std::move(app);
    m_pMxDoc = nullptr;
}

// Each frame is created before the controls that name it as their container. The handlers come
// last and capture this, which stays valid because the controls are members of the form they call.
void frmTallowmere::Design() {
    // One control to a line, as a design table reads.
    // clang-format off
    PutCaption("Tallowmere Conversion Tool");
    PutClientWidth(8670);
    PutClientHeight(3405);
    Create(framDataType, {.name = "framDataType", .left = 3000, .top = 120, .width = 4695, .height = 615, .tab_index = 17})
        .PutCaption("Data Type");
    Create(comboDataType, {.name = "comboDataType", .container = &framDataType, .left = 960, .top = 240, .width = 3375,
                           .height = 315, .tab_index = 18});
    Create(framExportType,
           {.name = "framExportType", .left = 240, .top = 120, .width = 2415, .height = 615, .tab_index = 14})
        .PutCaption("Export Type");
    // Index 2 is the subset and index 1 the whole grid; optExportType_Click and cmdConvert_Click
    // test these same numbers, so they must change together.
    Create(optExportType, 2, {.name = "optExportType", .container = &framExportType, .left = 1440, .top = 240,
                              .width = 855, .height = 255, .tab_index = 16})
        .PutCaption("Subset");
    Create(optExportType, 1, {.name = "optExportType", .container = &framExportType, .left = 120, .top = 240,
                              .width = 1095, .height = 255, .tab_index = 15})
        .PutCaption("Whole Grid");
    Create(dlgCommon, {.name = "dlgCommon"});
    // The two Y boxes name no container, so their positions count from the form. Less framSubset's
    // corner (240, 840), this one sits at 3600, 960, directly below txtXmax with its left of 3600.
    Create(txtYmax, {.name = "txtYmax", .left = 3840, .top = 1800, .width = 1935, .height = 375, .tab_index = 8});
    Create(txtYmin, {.name = "txtYmin", .left = 1080, .top = 1800, .width = 1935, .height = 375, .tab_index = 7});
    Create(cmdCancel, {.name = "cmdCancel", .left = 1800, .top = 2760, .width = 1095, .height = 375, .tab_index = 2})
        .PutCaption("Cancel");
    Create(cmdConvert, {.name = "cmdConvert", .left = 240, .top = 2760, .width = 1095, .height = 375, .tab_index = 1})
        .PutCaption("Convert");
    Create(framSubset, {.name = "framSubset", .left = 240, .top = 840, .width = 7455, .height = 1695, .tab_index = 0})
        .PutCaption("Subset Extent");
    Create(cmdInteractive, {.name = "cmdInteractive", .container = &framSubset, .left = 5880, .top = 360,
                            .width = 1215, .height = 375, .tab_index = 13})
        .PutCaption("Interactive ");
    Create(txtXmax, {.name = "txtXmax", .container = &framSubset, .left = 3600, .top = 360, .width = 1935,
                     .height = 375, .tab_index = 6});
    Create(txtXmin, {.name = "txtXmin", .container = &framSubset, .left = 840, .top = 360, .width = 1935,
                     .height = 375, .tab_index = 4});
    Create(Label4, {.name = "Label4", .container = &framSubset, .left = 3120, .top = 1080, .width = 495, .height = 255,
                    .tab_index = 12})
        .PutCaption("YMax:");
    Create(Label3, {.name = "Label3", .container = &framSubset, .left = 360, .top = 1080, .width = 495, .height = 255,
                    .tab_index = 11})
        .PutCaption("YMin:");
    Create(Label2, {.name = "Label2", .container = &framSubset, .left = 3120, .top = 480, .width = 495, .height = 255,
                    .tab_index = 5})
        .PutCaption("XMax:");
    Create(Label1, {.name = "Label1", .container = &framSubset, .left = 360, .top = 480, .width = 495, .height = 255,
                    .tab_index = 3})
        .PutCaption("XMin:");
    // clang-format on

    optExportType.OnClick([this](std::int16_t index) { optExportType_Click(index); });
    cmdConvert->OnClick([this] { cmdConvert_Click(); });
    cmdCancel->OnClick([this] { cmdCancel_Click(); });
    cmdInteractive->OnClick([this] { cmdInteractive_Click(); });
}

// Sets the boxes and the Interactive button itself, so the starting state does not depend on
// whether PutValue raises a click.
void frmTallowmere::Form_Load() {
    optExportType(1).PutValue(true);
    ClearExtentBoxes();
    SetExtentBoxesEnabled(false);
    cmdInteractive->PutEnabled(false);
    // The text must equal one of the format constants exactly, since cmdConvert_Click compares it
    // and does nothing on a mismatch.
    comboDataType->PutText(std::string(kZmapGridFormat));
    comboDataType->AddItem(std::string(kZmapGridFormat));
    comboDataType->AddItem(std::string(kZmapXyzFormat));
    comboDataType->AddItem(std::string(kGxfFormat));
}

// Going back to the whole grid discards any extent entered; choosing the subset only unlocks the
// boxes and leaves their texts alone.
void frmTallowmere::optExportType_Click(std::int16_t index) {
    if (index == 1) {
        SetExtentBoxesEnabled(false);
        ClearExtentBoxes();
        cmdInteractive->PutEnabled(false);
    } else if (index == 2) {
        SetExtentBoxesEnabled(true);
        cmdInteractive->PutEnabled(true);
    }
}

// Hides without resetting the export type or format, so both are still chosen at the next showing.
// With the application dropped, init has to run again before another export can refresh the
// document.
void frmTallowmere::cmdCancel_Click() {
    ClearExtentBoxes();
    m_pApp = nullptr;
    m_pMxDoc = nullptr;
    Hide();
}

// Unlike Cancel, this keeps the host references and the box texts, so the extent can be supplied
// through FillExtentBoxes while the dialog is out of sight.
void frmTallowmere::cmdInteractive_Click() { Hide(); }

void frmTallowmere::SetExtentBoxesEnabled(bool enabled) {
    txtXmin->PutEnabled(enabled);
    txtXmax->PutEnabled(enabled);
    txtYmin->PutEnabled(enabled);
    txtYmax->PutEnabled(enabled);
}

void frmTallowmere::ClearExtentBoxes() {
    txtXmin->PutText("");
    txtXmax->PutText("");
    txtYmin->PutText("");
    txtYmax->PutText("");
}

// DoubleText rounds to 15 significant digits, so an edge of 1/3 appears as 0.333333333333333 and
// the box may differ slightly from the envelope.
void frmTallowmere::FillExtentBoxes(platform::IEnvelope& rectangle) {
    const std::string& separator = platform::CurrentUserLocale().decimal_separator;
    txtXmin->PutText(DoubleText(rectangle.XMin(), separator));
    txtXmax->PutText(DoubleText(rectangle.XMax(), separator));
    txtYmin->PutText(DoubleText(rectangle.YMin(), separator));
    txtYmax->PutText(DoubleText(rectangle.YMax(), separator));
}

// Hands back the text as it stands, without parsing or checking it; an untouched box gives an
// empty string.
std::string frmTallowmere::ExtentText(ExtentBox box) {
    switch (box) {
        case ExtentBox::XMin: return txtXmin->Text();
        case ExtentBox::XMax: return txtXmax->Text();
        case ExtentBox::YMin: return txtYmin->Text();
        case ExtentBox::YMax: return txtYmax->Text();
    }
    // Reached only for a value outside the four enumerators. Leaving out a default lets the
    // compiler warn when an enumerator is added but not handled.
    return {};
}

platform::ComPtr<platform::IMxDocument> frmTallowmere::RefreshDocumentFromApplication() {
    m_pMxDoc = m_pApp->Document().As<platform::IMxDocument>();
    return m_pMxDoc;
}

platform::ComPtr<platform::IApplication> frmTallowmere::RefreshApplicationFromDocument() {
    m_pApp = m_pMxDoc.As<platform::IDocument>()->Parent();
    return m_pApp;
}

// The six exports: a format, for the whole grid or for the subset in the extent boxes.
void frmTallowmere::ExportZmapGrid() { RunExport(*this, kZmapGridExport); }
// ExportDialog is a private base, so the conversion of *this happens inside members such as these.
void frmTallowmere::ExportZmapXyz() { RunExport(*this, kZmapXyzExport); }
void frmTallowmere::ExportGxf() { RunExport(*this, kGxfExport); }
void frmTallowmere::ExportZmapGridSubset() { RunExport(*this, kZmapGridSubsetExport); }
void frmTallowmere::ExportZmapXyzSubset() { RunExport(*this, kZmapXyzSubsetExport); }
void frmTallowmere::ExportGxfSubset() { RunExport(*this, kGxfSubsetExport); }

}  // namespace tallowmere
