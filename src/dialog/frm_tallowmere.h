#pragma once

#include <cstdint>

#include "export/run/export_dialog.h"
#include "platform/carto/application.h"
#include "platform/com/com_ptr.h"
#include "platform/forms/common_dialog.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/option_button.h"
#include "platform/geometry/envelope.h"

namespace tallowmere {

// The export dialog: the output format, whole grid or subset, the subset's extent, and Convert.
// One instance serves the whole library (Instance); it is hidden between uses, so its choices
// survive from one showing to the next.
class frmTallowmere final : public platform::Form, private ExportDialog {
public:
    // The one shared instance, created on first use.
    static frmTallowmere& Instance();

    // Hands the dialog the host application, and lets go of the document of an earlier one;
    // neither loads nor shows it.
    void init(platform::ComPtr<platform::IApplication> app);

    // The host's application and document as the dialog holds them between showings: an export
    // refreshes both, Cancel lets go of both.
    const platform::ComPtr<platform::IApplication>& Application() const noexcept { return m_pApp; }
    const platform::ComPtr<platform::IMxDocument>& Document() const noexcept { return m_pMxDoc; }

    // Writes the edges of `rectangle` into the four extent boxes, each number as the user's
    // locale writes it; loads the dialog when it is not loaded. The chosen export type, and so
    // whether the boxes can be used, stays as it is.
    void FillExtentBoxes(platform::IEnvelope& rectangle);

    platform::ControlSlot<platform::Frame> framDataType{*this};
    platform::ControlSlot<platform::ComboBox> comboDataType{*this};
    platform::ControlSlot<platform::Frame> framExportType{*this};
    platform::OptionButtonArray optExportType{*this};
    platform::ControlSlot<platform::CommonDialog> dlgCommon{*this};
    platform::ControlSlot<platform::TextBox> txtYmax{*this};
    platform::ControlSlot<platform::TextBox> txtYmin{*this};
    platform::ControlSlot<platform::CommandButton> cmdCancel{*this};
    platform::ControlSlot<platform::CommandButton> cmdConvert{*this};
    platform::ControlSlot<platform::Frame> framSubset{*this};
    platform::ControlSlot<platform::CommandButton> cmdInteractive{*this};
    platform::ControlSlot<platform::TextBox> txtXmax{*this};
    platform::ControlSlot<platform::TextBox> txtXmin{*this};
    platform::ControlSlot<platform::Label> Label4{*this};
    platform::ControlSlot<platform::Label> Label3{*this};
    platform::ControlSlot<platform::Label> Label2{*this};
    platform::ControlSlot<platform::Label> Label1{*this};

private:
    frmTallowmere() = default;

    void Design() override;
    void Form_Load() override;

    void optExportType_Click(std::int16_t index);
    void cmdConvert_Click();
    void cmdCancel_Click();
    void cmdInteractive_Click();
    void SetExtentBoxesEnabled(bool enabled);
    void ClearExtentBoxes();

    void ExportZmapGrid();
    void ExportZmapXyz();
    void ExportGxf();
    void ExportZmapGridSubset();
    void ExportZmapXyzSubset();
    void ExportGxfSubset();

    // What the exports reach of the dialog.
    platform::ComPtr<platform::IMxDocument> RefreshDocumentFromApplication() override;
    platform::ComPtr<platform::IApplication> RefreshApplicationFromDocument() override;
    platform::CommonDialog& SaveDialog() override { return *dlgCommon; }
    std::string ExtentText(ExtentBox box) override;

    // Counted references the dialog holds between showings.
    platform::ComPtr<platform::IApplication> m_pApp;
    platform::ComPtr<platform::IMxDocument> m_pMxDoc;
};

}  // namespace tallowmere
