// What the tests share. They reach the servers as a client does, through the registry.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "Bstr.h"
#include "ComPtr.h"
#include "SafeArray.h"
#include "Text.h"
#include "Variant.h"
#include "ZELFDTXML.h"

namespace zel {

using com::Bstr;
using com::ComPtr;
using com::SafeArray;
using com::Variant;
using testing::HasSubstr;
using testing::Not;

inline Bstr operator""_b(const char* text, std::size_t length) {
    return Bstr(std::string_view(text, length));
}

// A text with all that XML has to escape, and how it stands in an attribute.
inline constexpr std::string_view kAwkward = "a\"b'&<c>\r\n\tä€😀 ";
inline constexpr std::string_view kAwkwardInXml = "a&quot;b'&amp;&lt;c&gt;&#13;&#10;&#9;ä€😀 ";
// A text that XML cannot hold.
inline constexpr std::string_view kUnwritable = "bell\a";
// A text with a lone surrogate, which no XML text can hold either.
inline Bstr LoneSurrogate() {
    static constexpr OLECHAR units[] = {u'a', 0xD800, u'b'};
    Bstr text;
    *text.put() = SysAllocStringLen(units, 3);
    return text;
}

// For texts near what a reader takes: a text inside that many elements, and as many attributes.
inline std::string Nested(std::string text, int levels) {
    for (int level = 0; level < levels; ++level) text = "<x>" + text + "</x>";
    return text;
}
inline std::string Attributes(int count) {
    std::string attributes;
    for (int n = 0; n < count; ++n) attributes += " a" + std::to_string(n) + "=\"\"";
    return attributes;
}

// A documentation document has no template: it completes a text like this one, which its caller
// loads.
inline constexpr std::string_view kDocumentationText =
    R"(<FDT xmlns="x-schema:DTMDocumentationSchema.xml")"
    R"( xmlns:fdt="x-schema:FDTDataTypesSchema.xml" xmlns:dtmi="x-schema:DTMInformationSchema.xml")"
    R"( fdt:manufacturerId="0" fdt:deviceTypeId="0" dtmi:deviceTypeInformation="none">)"
    R"(<DocumentVariables><GraphicReference path="logo.png"/></DocumentVariables></FDT>)";

// Neither true nor false, so that it shows whether a method wrote its result.
inline constexpr VARIANT_BOOL kUntouched = 77;

// The two answers of a method whose last parameter is its result flag.
struct Outcome {
    HRESULT code;
    VARIANT_BOOL result;

    bool operator==(const Outcome&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Outcome& outcome);
};
inline constexpr Outcome kSucceeded = {S_OK, VARIANT_TRUE};
inline constexpr Outcome kFailed = {E_FAIL, VARIANT_FALSE};
inline constexpr Outcome kFailedUntouched = {E_FAIL, kUntouched};

// Calls such a method with the arguments before the flag.
template <class Object, class Method, class... Arguments>
Outcome Call(const ComPtr<Object>& object, Method method, Arguments&&... arguments) {
    Outcome outcome = {S_OK, kUntouched};
    outcome.code = (object.get()->*method)(arguments..., &outcome.result);
    return outcome;
}

// An initialised manager.
ComPtr<IXMLManager> NewManager();

// A document from a factory of the given manager, or of a new one.
template <class Interface, class... Parameters, class... Arguments>
ComPtr<Interface> New(const ComPtr<IXMLManager>& manager,
                      HRESULT (STDMETHODCALLTYPE IXMLManager::*factory)(Parameters...),
                      Arguments... arguments) {
    ComPtr<Interface> document;
    com::ThrowIfFailed((manager.get()->*factory)(arguments..., document.put()));
    return document;
}
template <class Interface, class... Parameters, class... Arguments>
ComPtr<Interface> New(HRESULT (STDMETHODCALLTYPE IXMLManager::*factory)(Parameters...),
                      Arguments... arguments) {
    return New<Interface>(NewManager(), factory, arguments...);
}

// Any interface of a document, for the functions below.
struct AnyDocument {
    template <class Interface>
    AnyDocument(const ComPtr<Interface>& document) : info(document.template As<IXMLInfo>()) {}

    ComPtr<IXMLInfo> info;
};

Outcome Load(const AnyDocument& document, std::string_view text);
// For EXPECT_TRUE; a failure shows the parse error.
testing::AssertionResult Loads(const AnyDocument& document, std::string_view text);
// Fails the test unless GetXML answers S_OK.
std::string XmlOf(const AnyDocument& document);
// The text with the first place that holds a part holding another; fails the test without one.
std::string Replaced(std::string text, std::string_view part, std::string_view by);
// The bus category that the DTM templates name.
inline constexpr std::string_view kZelcomUuid = "e0c4ef38-1cb7-4e15-8b6f-f4cd5e290f2d";
std::string ErrorOf(const AnyDocument& document);
// The outcome of a GetXML that should fail: its result, and the text if it hands one out.
using Refusal = std::pair<HRESULT, std::optional<std::string>>;
Refusal RefusalOf(const AnyDocument& document);

// The text that a call throws by the error convention; nothing if it throws none.
std::optional<std::string> ThrownBy(const std::function<void()>& call);
inline auto IsComError() {
    return testing::Optional(testing::StartsWith("COM ERROR: ZELFDTXML"));
}

// A directory that is deleted with the object.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    ~TemporaryDirectory();

    const std::string& path() const { return path_; }
    // Gives the file's full path. The name may hold directories.
    std::string Write(const std::string& name, std::string_view bytes) const;

private:
    std::string path_;
};

// The registry manager's settings, for as long as the object lives.
class Settings {
public:
    Settings() = default;
    Settings(const Settings&) = delete;
    ~Settings();

    void SetXMLDirectory(const std::string& path);
    void SetSchemaDirectory(const std::string& path);
    void SetValue(const std::string& key, const std::string& value);
};

// The directory of the shipped schemas and templates.
std::string DataDirectory();

// A manager that takes one template from the given text. Its schemas are the shipped ones.
ComPtr<IXMLManager> NewManagerWithTemplate(const std::string& file, std::string_view text);

}  // namespace zel
