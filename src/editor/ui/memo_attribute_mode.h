// The editor control's attribute mode: its attribute object, the attribute parser it
// installs, RTF import at the caret, and RTF paste and drop into attribute mode.
#pragma once

#include <memory>

#include <QByteArray>

#include "editor/view/attribute_parser.h"

namespace editor {

class TCustomDCMemo;

class TMemoAttributeMode : public IAttributeOwner {
public:
    explicit TMemoAttributeMode(TCustomDCMemo& memo);
    ~TMemoAttributeMode();

    // The control's attribute object: formatting set here applies to the selection.
    TMemoAttributes& Attributes() { return attributes_; }
    // The control's parser when it is an attribute parser.
    TAttributeParser* Parser();
    // Switches into attribute mode when the control has no parser; in attribute mode loads
    // the attributes at the selection start (or the caret) into the attribute object.
    void AttributesAtCaret();
    // Inserts RTF at the caret (one change); data that is not RTF goes in as plain lines.
    void ImportRtf(const QByteArray& data);
    // The control may take RTF: no parser, or the attribute parser.
    bool TakesRtf();
    // Pastes the clipboard's RTF; false when the control does not take RTF or the
    // clipboard holds none (the caller pastes plain text).
    bool PasteRtf();
    // Moves or copies the selection to the caret through RTF, keeping its formatting.
    bool DropRtf(bool move);

    // IAttributeOwner
    const TFont& AttrOwnerFont() const override;
    TColor AttrOwnerColor() const override;
    TCustomMemoSource& AttrOwnerSource() override;
    TAttributeParser* AttrOwnerParser() override { return Parser(); }
    TAttributeSet AttrOwnerUrlStyle() const override;
    void AttributesApplied() override;

private:
    void ParseText(const std::string& text, const TFont& font, TColor back, int column);

    TCustomDCMemo& memo_;
    TMemoAttributes attributes_{this};
    std::unique_ptr<TAttributeParser> parser_;
};

} // namespace editor
