/*
 * Turns the COM getters of a device description into plain C++ values and gives tests a fixture
 * around one document. Get picks the conversion from the getter's out type, ObjectsOf uses it to
 * walk a collection, and the fixture lists parameters and commands through both. A failing HRESULT
 * becomes an exception.
 */
#pragma once

#include "Support.h"

namespace zel {

// What a getter hands out, which has to succeed.
template <class Interface, class Value>
auto Get(const ComPtr<Interface>& object, HRESULT (STDMETHODCALLTYPE Interface::*getter)(Value*)) {
    const auto into = [&](Value* place) { com::ThrowIfFailed((object.get()->*getter)(place)); };
    if constexpr (std::is_same_v<Value, BSTR>) {
        Bstr text;
        into(text.put());
        // A null BSTR reads as "(null)", which keeps it apart from an empty one.
        return text ? text.text() : std::string("(null)");
    } else if constexpr (std::is_same_v<Value, _Collection*>) {
        ComPtr<_Collection> collection;
        into(collection.put());
        return collection;
    } else if constexpr (std::is_same_v<Value, VARIANT>) {
        Variant value;
        into(value.put());
        if (value.vt == VT_BSTR) return com::TextOf(value.bstrVal);
        // Parentheses mark a value that is no string: the number 15 reads "(15)", the string "15"
        // reads "15".
        return value.vt == VT_EMPTY ? std::string("(empty)") : "(" + *com::ToText(value) + ")";
    } else {
        Value value{};
        into(&value);
        return value;
    }
}

// The objects under the keys "1" to "n".
template <class Interface>
std::vector<ComPtr<Interface>> ObjectsOf(const ComPtr<_Collection>& collection) {
    std::vector<ComPtr<Interface>> objects;
    // Keys count from 1, so an empty collection gives an empty vector.
    for (int key = 1; key <= Get(collection, &_Collection::Count); ++key) {
        Variant index(std::to_string(key));
        Variant item;
        com::ThrowIfFailed(collection->Item(&index, item.put()));
        EXPECT_EQ(item.vt, VT_DISPATCH);
        objects.push_back(ComPtr<IDispatch>(item.pdispVal).As<Interface>());
    }
    return objects;
}

class DescriptionTest : public testing::Test {
protected:
    static ComPtr<IXMLDeviceParameters> NewDocument() {
        return New<IXMLDeviceParameters>(&IXMLManager::newXMLDeviceParameters);
    }

    // The dt prefix is bound here, so the content can use dt:type without declaring it.
    static std::string Text(const std::string& attributes, const std::string& content) {
        return R"(<ZelFDTDTMDeviceParameters xmlns:dt="urn:schemas-microsoft-com:datatypes" )" +
               attributes + '>' + content + "</ZelFDTDTMDeviceParameters>";
    }

    std::vector<ComPtr<IXMLDevParam>> Parameters() const {
        return ObjectsOf<IXMLDevParam>(Get(document, &IXMLDeviceParameters::DevParams));
    }
    std::vector<ComPtr<IXMLDevCmd>> Commands() const {
        return ObjectsOf<IXMLDevCmd>(Get(document, &IXMLDeviceParameters::DevCmds));
    }

    // GoogleTest builds a fixture per test, so loads add up within one test only.
    ComPtr<IXMLDeviceParameters> document = NewDocument();
};

}  // namespace zel
