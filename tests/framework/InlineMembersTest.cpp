/*
 * Checks inline members of the framework's classes: that each server exports its own copy under
 * the mangled name, and that constructors and setters leave the expected values.
 */
#include "DevCmd.h"
#include "Process.h"
#include "Support.h"

namespace zel {
namespace {

using namespace ZelFDT;

TEST(InlineMembers, EachServerExportsItsOwn) {
    for (const char* name :
         {"_ZN6ZelFDT19DTMErrorDescriptionC1Ev", "_ZN6ZelFDT16DeviceStatusInfoC1Ev",
          "_ZN6ZelFDT12DevCmdZelcom8setdelayEi", "_ZN6ZelFDT5DTMBO11GetFFDevTagEv",
          "_ZN6ZelFDT5DTMBO22InitialUploadBehaviourEv"}) {
        for (const char* server : {"ZELFDTXML", "ZelFDTModem2"}) {
            // The export has to exist and to differ in address from the one of zelfdtatl_212. A
            // server that merely passes on the framework's function would fail the second
            // condition.
            EXPECT_THAT(
                FindExport(server, name),
                testing::AllOf(testing::NotNull(), testing::Ne(FindExport("zelfdtatl_212", name))))
                << server << ' ' << name;
        }
    }
}

TEST(InlineMembers, SetUpRecordsAndForwardToTheFramework) {
    const DTMErrorDescription error;
    EXPECT_EQ(std::tuple(error.number, error.category, error.previousCategory),
              std::tuple(0, 6, 6));
    const DeviceStatusInfo status;
    EXPECT_EQ(std::tuple(status.visible, status.row, status.column, status.mask),
              std::tuple(1, 0, 0, 0));
    DevCmdZelcom command;
    command.setreplylength(12);
    command.setdelay(30);
    // setdelay(30) sets both delay and rwdelay, and leaves the reply length of 12 alone.
    EXPECT_EQ(std::tuple(command.replylength, command.delay, command.rwdelay),
              std::tuple(12, 30, 30));
}

}  // namespace
}  // namespace zel
