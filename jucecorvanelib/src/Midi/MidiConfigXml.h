#pragma once
// The XML form of MIDI configurations: "midiconfig" elements with their "assignment" children,
// as the configuration files and the plug-in state carry them. The reader is
// MidiConfigManager::GetMidiConfigsFromXmlDocument.
// Threads: any; one document per thread.

#include "jucecorvanelib/src/Midi/MidiAssignmentConfig.h"

#include "basictools/xml_tools.h"

namespace Corvane::JuceCorvaneLib
{

// Appends one "midiconfig" element as the last child of inParent. inEditableOnly writes only
// editable entries (CC entries, then NRPN, then RPN), each marked "editable"; otherwise the CC
// entries that drive a parameter.
void WriteMidiConfigToXml(xml_tools::Document& ioDocument, xml_tools::Node* inParent,
                          const MidiAssignmentConfig& inConfig, bool inEditableOnly);

} // namespace Corvane::JuceCorvaneLib
