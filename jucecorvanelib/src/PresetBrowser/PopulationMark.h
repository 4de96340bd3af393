#pragma once

// Who holds the database's update mark (its Status row "DBUpdate" at "1"): the instances that share
// one database file leave the start-up population to the one holding it. A start killed while it
// populated leaves the mark behind; knowing its holder, the next start takes it over at once
// instead of trusting it for minutes. Any thread.

#include <string>

namespace Corvane::JuceCorvaneLib
{

// This process as the mark names it: "<pid>@<host>".
std::string GetPopulationMarkHolder();

// Whether the holder is gone for certain: a process of this host that no longer runs, or this
// process while none of its populations holds the mark. A holder not known (empty, another host's,
// a text of an older version) is not.
bool IsPopulationMarkAbandoned(const std::string& holder);

// A population of this process took the mark, or gave it back (the calls pair).
void NotePopulationMarkTaken();
void NotePopulationMarkReleased();

} // namespace Corvane::JuceCorvaneLib
