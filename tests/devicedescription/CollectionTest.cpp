/*
 * Exercises the collection that a device description hands out: its order, its two ways of
 * indexing, the keys it makes up, the values it stores and its enumerator. The fixture takes the
 * collection from a document without parameters and fills it through Add. Its helpers read it back
 * by position or by enumerator, and both must agree. Entries stand in the order of their keys as
 * texts, so a position changes whenever an entry before it comes or goes. The collection is its
 * own enumerator, and clones are separate objects.
 */
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Description.h"
#include "KeyOrder.h"

namespace zel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A document without parameters is the shortest way to an empty collection.
class Collection : public DescriptionTest {
protected:
    HRESULT Add(std::string_view value, Variant key) {
        Variant item(value);
        return collection->Add(&item, &key, nullptr, nullptr);
    }
    // Each entry's value is its key.
    void Fill(std::initializer_list<std::string_view> keys) {
        for (const auto key : keys) ASSERT_EQ(Add(key, Variant(key)), S_OK);
    }
    HRESULT Remove(Variant index) { return collection->Remove(&index); }

    // The value as text, or the failure.
    std::string Item(Variant index) {
        Variant value;
        switch (collection->Item(&index, value.put())) {
            // A key that is not there is no failure: the call succeeds with an empty value, which
            // has to stay distinct from an empty text.
            case S_OK: return value.vt == VT_EMPTY ? "(empty)" : *com::ToText(value);
            case E_FAIL: return "E_FAIL";
            case E_INVALIDARG: return "E_INVALIDARG";
            default: return "another failure";
        }
    }
    // Walks the positions from 0 to Count - 1, so it shows the order of the keys, not that of the
    // additions.
    std::vector<std::string> ByPosition() {
        std::vector<std::string> values;
        for (LONG i = 0; i < Get(collection, &_Collection::Count); ++i) {
            values.push_back(Item(Variant(i)));
        }
        return values;
    }

    ComPtr<IEnumVARIANT> NewEnum() {
        ComPtr<IUnknown> enumerator;
        EXPECT_EQ(collection->_NewEnum(enumerator.put()), S_OK);
        return enumerator.As<IEnumVARIANT>();
    }
    // Reads from where the enumerator stands and leaves it at the end.
    static std::vector<std::string> Rest(const ComPtr<IEnumVARIANT>& enumerator) {
        std::vector<std::string> values;
        for (Variant value; enumerator->Next(1, value.put(), nullptr) == S_OK;) {
            values.push_back(*com::ToText(value));
        }
        return values;
    }

    ComPtr<_Collection> collection = Get(document, &IXMLDeviceParameters::DevParams);
};

TEST_F(Collection, KeepsItsKeysInTheOrderOfItsPlatform) {
    Fill({"b", "2", "Ab", "ä", "10", "A", "z", "ab", "_", "a", "1", "", "aB", "a1", "B"});
    const auto ordered = testing::ElementsAreArray(KeysInOrder());
    EXPECT_THAT(ByPosition(), ordered);
    EXPECT_THAT(Rest(NewEnum()), ordered);
}

// The collection of a description's list keys each entry by its position, which as a text sorts
// otherwise.
TEST_F(Collection, OfAListKeysEachEntryByItsPosition) {
    // The counts lie around the places where a position gains a digit. From ten entries on, the
    // key "10" sorts before "2", yet the parameters must come out as the text lists them.
    for (const int count : {1, 9, 10, 11, 100, 101, 1234}) {
        std::string parameters;
        for (int i = 1; i <= count; ++i) {
            parameters += "<DevParam name='p" + std::to_string(i) + "'/>";
        }
        document = NewDocument();  // A second load would add to the parameters.
        ASSERT_TRUE(Loads(document, Text("", "<DevParams>" + parameters + "</DevParams>")));
        const auto listed = Parameters();
        ASSERT_EQ(std::ssize(listed), count);
        for (int i = 1; i <= count; ++i) {
            EXPECT_EQ(Get(listed[i - 1], &IXMLDevParam::get_name), "p" + std::to_string(i));
        }
    }
}

TEST_F(Collection, TheTypeOfAnIndexChoosesKeyOrPosition) {
    EXPECT_EQ(Item(Variant(-1)), "E_FAIL");
    EXPECT_EQ(Remove(Variant(0)), E_FAIL);

    Fill({"1", "2", "10", "11"});
    EXPECT_EQ(Item(Variant("2")), "2");
    EXPECT_EQ(Item(Variant(VT_INT, 2)), "2");
    // As texts the keys stand as "1", "10", "11", "2", so position 2 holds "11". VT_INT is looked
    // up as the key "2" instead.
    EXPECT_EQ(Item(Variant(VT_I4, 2)), "11");
    // A position below zero gives the first entry, though one past the end fails.
    EXPECT_EQ(Item(Variant(VT_I2, -1)), "1");
    EXPECT_EQ(Item(Variant("3")), "(empty)");
    EXPECT_EQ(Item(Variant(VT_I4, 4)), "E_FAIL");
    EXPECT_EQ(Item(Variant(VT_UI4, 0)), "E_INVALIDARG");

    // Remove is stricter than Item, which takes a VT_INT as a key. For a key that is not there it
    // succeeds and changes nothing.
    EXPECT_EQ(Remove(Variant(VT_INT, 2)), E_INVALIDARG);
    EXPECT_EQ(Remove(Variant(VT_I4, 4)), E_FAIL);
    EXPECT_EQ(Remove(Variant("3")), S_OK);
    EXPECT_THAT(ByPosition(), ElementsAre("1", "10", "11", "2"));
}

TEST_F(Collection, PositionsFollowEveryChange) {
    Fill({"b", "d", "f"});
    EXPECT_THAT(ByPosition(), ElementsAre("b", "d", "f"));
    Fill({"c"});
    EXPECT_THAT(ByPosition(), ElementsAre("b", "c", "d", "f"));
    // Position 2 of b, c, d, f is d; the addition of "c" had moved it there from 1.
    EXPECT_EQ(Remove(Variant(VT_I2, 2)), S_OK);
    EXPECT_THAT(ByPosition(), ElementsAre("b", "c", "f"));
    EXPECT_EQ(Remove(Variant("b")), S_OK);
    EXPECT_THAT(ByPosition(), ElementsAre("c", "f"));
}

TEST_F(Collection, CountsOmittedKeysFromZeroAndReplacesWhatIsThere) {
    EXPECT_EQ(Add("old", Variant("2")), S_OK);
    // An error value counts as an omitted key whatever its code is, and the first such key is "0".
    EXPECT_EQ(Add("first", Variant(VT_ERROR, E_FAIL)), S_OK);
    EXPECT_EQ(Add("refused", Variant(7)), E_INVALIDARG);
    // A number with exactly this value passes as omitted too, unlike the 7 before it.
    EXPECT_EQ(Add("second", Variant(VT_I4, DISP_E_PARAMNOTFOUND)), S_OK);
    Variant third("third");
    EXPECT_EQ(collection->Add(&third, nullptr, nullptr, nullptr), S_OK);
    // Four additions succeeded, but one of the counted keys met the "2" that was there already, so
    // "old" is gone and three entries remain.
    EXPECT_THAT(ByPosition(), ElementsAre("first", "second", "third"));
    EXPECT_EQ(Item(Variant("0")), "first");
}

// A variant keeps its pointer and its error code in the same place. The key here is a text whose
// address ends in the code for an omitted argument, and it must still be taken by its type.
TEST_F(Collection, ATextIsAKeyWhereverItLiesInMemory) {
    // Four gigabytes of addresses, of which only one page is touched, hold any low 32 bits.
    const auto size = static_cast<std::size_t>(0x1'0000'1000);
    const std::unique_ptr<char, decltype(&std::free)> memory(static_cast<char*>(std::malloc(size)),
                                                             std::free);
    // Where addresses have 32 bits, the size above was cut to one page, so the test has to stop
    // before it uses the block.
    if (sizeof size < 8 || !memory) GTEST_SKIP() << "There is no room for the addresses.";
    // The 16 bytes leave room for the length that stands before the text.
    char* place = memory.get() + 16;
    // Moves on by the distance modulo 2^32, which is less than 4 GiB. The page beyond that keeps
    // the text inside the block.
    place += static_cast<std::uint32_t>(DISP_E_PARAMNOTFOUND - std::uintptr_t(place));
    // A BSTR has its length in bytes in front, without the terminator: one character is counted
    // here, two are copied.
    const std::uint32_t length = sizeof(OLECHAR);
    std::memcpy(place - sizeof length, &length, sizeof length);
    std::memcpy(place, OLESTR("k"), 2 * sizeof(OLECHAR));

    // A plain VARIANT, because it frees nothing; this text belongs to the block and must not reach
    // SysFreeString.
    VARIANT key{};
    key.vt = VT_BSTR;
    key.bstrVal = reinterpret_cast<BSTR>(place);
    ASSERT_EQ(key.scode, DISP_E_PARAMNOTFOUND);
    Variant item("value");
    EXPECT_EQ(collection->Add(&item, &key, nullptr, nullptr), S_OK);
    EXPECT_EQ(Item(Variant("k")), "value");
}

TEST_F(Collection, StoresWhatAReferenceRefersTo) {
    const auto add = [&](VARTYPE type, void* target) {
        VARIANT item{};
        item.vt = VT_BYREF | type;
        item.byref = target;
        ASSERT_EQ(collection->Add(&item, nullptr, nullptr, nullptr), S_OK);
    };
    IDispatch* object = document.get();
    LONG number = 5;
    add(VT_DISPATCH, &object);
    add(VT_I4, &number);
    // Both targets change after the additions. The collection must have followed the references in
    // Add: it keeps the object alive by itself and still holds 5.
    document = nullptr;
    number = 6;

    Variant index(0);
    Variant item;
    ASSERT_EQ(collection->Item(&index, item.put()), S_OK);
    ASSERT_EQ(item.vt, VT_DISPATCH);
    EXPECT_TRUE(ComPtr(item.pdispVal).As<IXMLDeviceParameters>());
    EXPECT_EQ(Item(Variant(1)), "5");
}

// No variant type has the number 999, so the copy fails. Add succeeds all the same, and the entry
// carries the failure as its value.
TEST_F(Collection, AValueThatCannotBeCopiedBecomesAnError) {
    VARIANT bad{};
    bad.vt = 999;
    ASSERT_EQ(collection->Add(&bad, nullptr, nullptr, nullptr), S_OK);
    Variant item;
    ASSERT_EQ(NewEnum()->Next(1, item.put(), nullptr), S_OK);
    EXPECT_EQ(item.vt, VT_ERROR);
    EXPECT_TRUE(FAILED(item.scode));
}

TEST_F(Collection, EnumeratesInStepsOfAnySize) {
    Fill({"a", "b", "c"});
    // Asked for the interface directly, the collection has not been set to its beginning; _NewEnum
    // does that.
    EXPECT_THAT(Rest(collection.As<IEnumVARIANT>()), IsEmpty()) << "It starts at the end.";

    const auto enumerator = NewEnum();
    Variant values[2];
    ULONG fetched = 9;
    // Without a place for the count only single steps are possible. The refused call takes
    // nothing, so the next one still begins at "a".
    EXPECT_EQ(enumerator->Next(2, values, nullptr), E_POINTER);
    EXPECT_EQ(enumerator->Next(2, values, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(com::ToText(values[1]), "b");
    EXPECT_EQ(enumerator->Next(2, values[0].put(), &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(com::ToText(values[0]), "c");

    EXPECT_EQ(enumerator->Reset(), S_OK);
    // Skipping exactly to the end still succeeds; only a step beyond it gives S_FALSE.
    EXPECT_EQ(enumerator->Skip(3), S_OK);
    EXPECT_EQ(enumerator->Skip(1), S_FALSE);
}

TEST_F(Collection, HasOneEnumeratorButClonesAreIndependentAndKeepItAlive) {
    Fill({"a", "b", "c"});
    auto enumerator = NewEnum();
    EXPECT_EQ(enumerator.As<_Collection>().get(), collection.get());
    enumerator->Skip(1);
    ComPtr<IEnumVARIANT> clone;
    ASSERT_EQ(enumerator->Clone(clone.put()), S_OK);
    EXPECT_FALSE(clone.As<_Collection>());

    // A second call returns the same object and sets it back to the start, so the Skip above has
    // no effect on what follows.
    EXPECT_EQ(NewEnum().get(), enumerator.get());
    EXPECT_THAT(Rest(enumerator), ElementsAre("a", "b", "c"));
    enumerator = nullptr;
    collection = nullptr;
    ComPtr<IEnumVARIANT> second;
    // The clone was made after "a" and did not move with the original. A clone of it takes over
    // its place, so "b" and "c" are left.
    ASSERT_EQ(clone->Clone(second.put()), S_OK);
    clone = nullptr;
    EXPECT_THAT(Rest(second), ElementsAre("b", "c"));
}

TEST_F(Collection, AnEnumeratorGoesOnAfterItsEntryIsRemoved) {
    Fill({"a", "c", "d"});
    const auto enumerator = NewEnum();
    enumerator->Skip(1);
    Fill({"b", "e"});
    // The enumerator stands at "c" when that entry goes. It continues with "d", misses "b", which
    // was put in before its place, and finds "e", which came in after it.
    Remove(Variant("c"));
    EXPECT_THAT(Rest(enumerator), ElementsAre("d", "e"));
}

}  // namespace
}  // namespace zel
