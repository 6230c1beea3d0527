// The template file for a message or a bus; empty where there is none.
#pragma once

#include <string>

#include "ZELFDTXML.h"

namespace zel {

std::string HartTemplate(CommunicationContent content);
std::string ZelcomTemplate(CommunicationContent content);
std::string FFH1Template(CommunicationContent content);
std::string BTMTemplate(CommunicationContent content);
std::string PBDPV1Template(CommunicationContent content);
std::string TopologyTemplate(BusCategory category);

}  // namespace zel
