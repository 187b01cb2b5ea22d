// Windows sends no termination signals of the POSIX kind: a watch there never sees one.
#include "platform/d3dx/termination_watch.h"

namespace d3dx {

TerminationWatch::TerminationWatch() = default;
TerminationWatch::~TerminationWatch() = default;
bool TerminationWatch::Arrived() const { return false; }

}  // namespace d3dx
