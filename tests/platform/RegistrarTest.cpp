/*
 * Runs registrar scripts on keys below HKCR\ZelTest and checks what they write, what they remove,
 * and that a faulty one leaves no key behind.
 */
#include "Registrar.h"
#include "Registry.h"
#include "Support.h"

namespace zel {
namespace {

TEST(Registrar, WritesAndRemovesKeysWhateverTheirValuesHold) {
    constexpr std::string_view kScript =
        "HKCR { NoRemove ZelTest { ForceRemove 'a b' = s 'x%V%' { val N=[ = s '' } } }";
    const std::string value = "it's 100%\n[ä]=";
    // ForceRemove clears the key before writing it, so this sub key must be gone after
    // registration.
    registry::CreateKey(R"(HKCR\ZelTest\a b\stale)");

    com::RegisterScript(kScript, {{"V", value}});
    EXPECT_EQ(registry::GetValue(R"(HKCR\zeltest\A B)"), "x" + value);
    EXPECT_EQ(registry::GetValue(R"(HKCR\ZelTest\a b)", "n=["), "");
    EXPECT_FALSE(registry::SubKeys(R"(HKCR\ZelTest\a b\stale)"));

    com::UnregisterScript(kScript, {{"V", value}});
    // NoRemove spares ZelTest itself, so its list of sub keys is empty rather than absent, and the
    // test deletes the key on its own.
    EXPECT_THAT(registry::SubKeys(R"(HKCR\ZelTest)"), testing::Optional(testing::IsEmpty()));
    registry::DeleteKey(R"(HKCR\ZelTest)");
}

TEST(Registrar, AFaultyScriptWritesNothing) {
    for (const char* script : {"HKCR { ZelTest { a", "HKCR { ZelTest = d 1 }",
                               "HKCR { ZelTest = s '%UNKNOWN%' }", "HKCR { ZelTest = s 'open }"}) {
        EXPECT_THROW(com::RegisterScript(script, {}), com::Error) << script;
        EXPECT_FALSE(registry::SubKeys(R"(HKCR\ZelTest)"));
    }
}

}  // namespace
}  // namespace zel
