#include "DevCmd.h"

namespace ZelFDT {

void DevCmd::setreplylength(LONG length) {
    replylength = length;
}

void DevCmd::setdelay(LONG milliseconds) {
    delay = milliseconds;
}

void DevCmd::setrwdelay(LONG milliseconds) {
    rwdelay = milliseconds;
}

}  // namespace ZelFDT
