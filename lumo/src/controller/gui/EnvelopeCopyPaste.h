#pragma once
// The copy of one envelope onto another (element "envelope_copy_paste" of the actions node): the
// numbered copy and paste requests of the envelope copy selector made into writes. Its "envelope"
// children list, in the envelopes' numbering (0 ..), each envelope's parameters by role (the
// "multiple_params" titles) and name it ("name"). "Copy" (int) takes an envelope as the source;
// "Paste" (int) then writes every role of the source that the destination also has onto the
// destination, as one undo step "Copy <source> into <destination>", and emits "PastedAtIndex"
// (int) with the destination. A role only one of the two envelopes has is left as it is.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "lumo/src/controller/gui/ProductElements.h"

#include <map>
#include <string>
#include <vector>

namespace Corvane::Lumo
{

class EnvelopeCopyPaste : public JuceCorvaneLib::DeclarativeUI::IViewControlled,
                          public JuceCorvaneLib::DeclarativeUI::ISmartComponentListener,
                          public JuceCorvaneLib::DeclarativeUI::Signals,
                          public JuceCorvaneLib::DeclarativeUI::Slots
{
public:
    struct Envelope
    {
        std::string mName;
        std::map<std::string, uint32_t> mRoles;   // the parameter of each role
    };

    // CException "[Envelope Copy Paste] ..." for no envelope, an envelope without a name or
    // without parameters, a role without a title, or a parameter the view does not know.
    static EnvelopeCopyPaste* Create(const ProductElementContext& inContext);

    EnvelopeCopyPaste(const std::string& inName, JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator* inGenerator,
                      std::vector<Envelope> inEnvelopes);
    ~EnvelopeCopyPaste() override;

    void ParameterValueChanged(int32_t) override {}
    void onSmartComponentClicked(JuceCorvaneLib::DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

    // An index outside the envelopes takes none.
    void Copy(int inEnvelope);
    // Nothing without a source taken, for an index outside the envelopes or for the source itself;
    // the source is then given up, so a second paste needs a new copy.
    void Paste(int inEnvelope);

private:
    static constexpr int kNone = -1;

    std::vector<Envelope> mEnvelopes;
    int mSource = kNone;
    JuceCorvaneLib::DeclarativeUI::Signal<void(int)> mPasted;
};

} // namespace Corvane::Lumo
