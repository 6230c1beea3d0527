// Drives documents through the methods that change them, with arguments made at random, and checks
// after each call what a caller may rely on: a call that succeeds leaves a text that a fresh
// document of the same kind loads and renders alike; a call that fails changes nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "DomInterfaces.h"
#include "Support.h"

namespace zel::contract {

// Whether a bus category has an identifier of its own, by which a text can hold it.
bool HasIdentifier(BusCategory category);

// The interface of a method.
template <class Method>
struct InterfaceOf;
template <class Method, class Interface>
struct InterfaceOf<Method Interface::*> {
    using type = Interface;
};

// The DOM of the message that a transaction's Recv method hands out; null if it hands out none.
template <auto recv>
ComPtr<IXMLDOMDocument> TransactionDom(const ComPtr<IXMLInfo>& document) {
    ComPtr<IXMLDOMNode> node;
    CommunicationContent content{};
    Bstr reference;
    VARIANT_BOOL found = VARIANT_FALSE;
    if ((document.As<typename InterfaceOf<decltype(recv)>::type>().get()->*recv)(
            node.put(), &content, reference.put(), &found) != S_OK ||
        !node) {
        return nullptr;
    }
    ComPtr<IXMLDOMDocument> dom;
    node->get_ownerDocument(dom.put());
    return dom;
}

// The arguments of one call: in range, at the edges, or hostile. Each is described for a finding.
class Arguments {
public:
    explicit Arguments(std::mt19937_64& random) : random_(random) {}
    Arguments(const Arguments&) = delete;

    BSTR Text();
    LONG Long();
    // Also for VARIANT_BOOL, which is a short as well.
    short Short();
    BYTE Byte();
    // Also for DATE.
    double Real();
    int Enumeration();
    // A bus category: half of them those that a text can hold, the others any enumeration.
    int Category();
    VARIANT Value();
    SAFEARRAY* Bytes();
    // An array that the method may replace.
    SAFEARRAY** BytesInPlace();
    // The text, or the text as a careless or hostile peer might change it.
    BSTR TextLike(std::string_view text);
    // One of the choices, by its number; the choice is described.
    std::size_t Choose(std::initializer_list<const char*> choices);

    // Whether a value was made that no text can hold, so that no Get can read it back.
    bool unwritable() const { return unwritable_; }

    // What a call found wrong beside its result, as in a second document that it touched.
    void Note(const std::string& finding) { noted_ += finding; }
    const std::string& noted() const { return noted_; }

    // Any parameter by its type.
    template <class Parameter>
    Parameter Next();

    const std::string& described() const { return described_; }

private:
    std::size_t Pick(std::size_t count);
    void Describe(const std::string& text);

    std::mt19937_64& random_;
    std::deque<Bstr> texts_;
    std::deque<Variant> values_;
    std::deque<SafeArray> arrays_;
    std::string described_;
    std::string noted_;
    bool unwritable_ = false;
};

template <class Parameter>
Parameter Arguments::Next() {
    if constexpr (std::is_same_v<Parameter, BSTR>) {
        return Text();
    } else if constexpr (std::is_same_v<Parameter, LONG>) {
        return Long();
    } else if constexpr (std::is_same_v<Parameter, short>) {
        return Short();
    } else if constexpr (std::is_same_v<Parameter, BYTE>) {
        return Byte();
    } else if constexpr (std::is_same_v<Parameter, double>) {
        return Real();
    } else if constexpr (std::is_enum_v<Parameter>) {
        const auto chosen = static_cast<Parameter>(
            std::is_same_v<Parameter, BusCategory> ? Category() : Enumeration());
        // A bus category without an identifier of its own, and a user level outside the four,
        // have no text: a Set takes them, but writes another value or none.
        if constexpr (std::is_same_v<Parameter, BusCategory>) {
            if (!HasIdentifier(chosen)) unwritable_ = true;
        } else if constexpr (std::is_same_v<Parameter, FDTUserLevel>) {
            if (chosen < 0 || chosen > 3) unwritable_ = true;
        }
        return chosen;
    } else if constexpr (std::is_same_v<Parameter, VARIANT>) {
        return Value();
    } else if constexpr (std::is_same_v<Parameter, SAFEARRAY*>) {
        return Bytes();
    } else if constexpr (std::is_same_v<Parameter, SAFEARRAY**>) {
        return BytesInPlace();
    } else {
        static_assert(!sizeof(Parameter), "write this call by hand");
        return Parameter{};
    }
}

// What a document answers to one of its Gets or Recvs, as a text.
using Reading = std::function<std::string(const ComPtr<IXMLInfo>&)>;

// One method of a document. `run` gives its result; it writes the flag of a method that has one.
// A Send method may have a `readBack`, which reads what the last successful run wrote from a fresh
// document that has loaded it, and gives what differs; the empty text if nothing.
struct Call {
    std::string name;
    bool flagged = false;
    std::function<HRESULT(const ComPtr<IXMLInfo>&, Arguments&, VARIANT_BOOL*)> run;
    std::function<std::string(const ComPtr<IXMLInfo>&)> readBack = {};
    // Reads a loaded document with the matching Recv, and writes what it read with this Send into
    // a blank one; the blank one's text, or nothing if either call fails.
    std::function<std::optional<std::string>(const ComPtr<IXMLInfo>&, const ComPtr<IXMLInfo>&)>
        resend = {};
    // The Get or Recv that reads what this call writes: a part of what the document answers.
    Reading read = {};
    // The attributes, by base name, that `resend` writes in another form than the loaded text
    // held them.
    std::vector<std::string> reformed = {};
};

// A Set whose values a Get reads back. `run` makes the arguments, calls the Set and leaves in
// `check` how a fresh document that has loaded the text is to be read: what differs, or nothing.
using Check = std::function<std::string(const ComPtr<IXMLInfo>&)>;
Call Checked(std::string name,
             std::function<HRESULT(const ComPtr<IXMLInfo>&, Arguments&, Check&)> run);

// A call of a method whose parameters are all made by Arguments, but for a last VARIANT_BOOL* flag.
template <class Interface, class... Parameters>
Call Method(std::string name, HRESULT (STDMETHODCALLTYPE Interface::*method)(Parameters...)) {
    Call call{std::move(name), false, {}};
    if constexpr (sizeof...(Parameters) > 0) {
        using Last = std::tuple_element_t<sizeof...(Parameters) - 1, std::tuple<Parameters...>>;
        call.flagged = std::is_same_v<Last, VARIANT_BOOL*>;
    }
    call.run = [method](const ComPtr<IXMLInfo>& document, Arguments& arguments,
                        VARIANT_BOOL* result) {
        const ComPtr<Interface> own = document.As<Interface>();
        // Arguments are made from left to right.
        [[maybe_unused]] const auto make = [&]<class Parameter>(std::type_identity<Parameter>) {
            if constexpr (std::is_same_v<Parameter, VARIANT_BOOL*>) {
                return result;
            } else {
                return arguments.Next<Parameter>();
            }
        };
        return std::apply([&](auto... made) { return (own.get()->*method)(made...); },
                          std::tuple<Parameters...>{make(std::type_identity<Parameters>{})...});
    };
    return call;
}

// What a value sent, or read back, stands for.
std::string Shown(BSTR text);
std::string Shown(SAFEARRAY* const* bytes);
std::string Shown(const VARIANT& value);
template <class Number>
requires std::is_arithmetic_v<Number> || std::is_enum_v<Number> std::string Shown(Number number) {
    return std::to_string(static_cast<long long>(number));
}

// Room for one value that a Recv method reads, which it frees.
template <class Value>
struct Room {
    Value value{};
    Value* get() { return &value; }
};
template <>
struct Room<BSTR> {
    Bstr value;
    BSTR* get() { return value.put(); }
};
template <>
struct Room<SAFEARRAY**> {
    SafeArray value = SafeArray::OfBytes({});
    SAFEARRAY** get() { return value.address(); }
};
template <>
struct Room<VARIANT> {
    Variant value;
    VARIANT* get() { return &value; }
};

std::string Hex(HRESULT code);

// What a Get or Recv gave: its result and what it wrote into each room.
template <class... Rooms>
std::string ShownRooms(HRESULT code, std::tuple<Rooms...>& rooms) {
    std::string shown = Hex(code);
    std::apply(
        [&](auto&... room) {
            const auto show = [&](auto& each) {
                using Value = std::decay_t<decltype(each.value)>;
                if constexpr (std::is_same_v<Value, SafeArray>) {
                    shown += " " + Shown(each.value.address());
                } else {
                    shown += " " + Shown(each.value);
                }
            };
            (show(room), ...);
        },
        rooms);
    return shown;
}

// A Get whose parameters are all out-values: what it answers.
template <class Interface, class... Read>
Reading Reads(std::string name, HRESULT (STDMETHODCALLTYPE Interface::*get)(Read...)) {
    return [name, get](const ComPtr<IXMLInfo>& document) {
        std::tuple<Room<std::remove_pointer_t<Read>>...> rooms;
        const HRESULT code = std::apply(
            [&](auto&... room) { return (document.As<Interface>().get()->*get)(room.get()...); },
            rooms);
        return name + ": " + ShownRooms(code, rooms);
    };
}

// A Get that hands out a collection: its count and its items, each object by `item`.
template <class Interface>
Reading Collected(std::string name, HRESULT (STDMETHODCALLTYPE Interface::*get)(_Collection**),
                  std::function<std::string(const ComPtr<IDispatch>&)> item = {}) {
    return [name, get, item](const ComPtr<IXMLInfo>& document) {
        ComPtr<_Collection> collection;
        const HRESULT code = (document.As<Interface>().get()->*get)(collection.put());
        std::string shown = name + ": " + Hex(code);
        LONG count = 0;
        if (code != S_OK || !collection || collection->Count(&count) != S_OK) return shown;
        shown += ", " + std::to_string(count) + " items";
        for (LONG key = 1; key <= count; ++key) {
            Variant index(std::to_string(key));
            Variant value;
            const HRESULT found = collection->Item(&index, value.put());
            shown += "\n  " + std::to_string(key) + ": " + Hex(found) + ' ';
            if (value.vt == VT_DISPATCH && item) {
                shown += item(ComPtr<IDispatch>(value.pdispVal));
            } else {
                shown += Shown(value);
            }
        }
        return shown;
    };
}

// A Send method whose Recv method reads its message back, parameter for parameter, or a Set
// whose Get reads its values back. After a call that succeeded, a fresh document that has loaded
// the text must read the same values, but for the parameters at the positions `unread`, which the
// Recv gives in another form, and which the Send then writes in the attributes `reformed`.
template <class Interface, class... Sent, class... Read>
Call Paired(std::string name, HRESULT (STDMETHODCALLTYPE Interface::*send)(Sent...),
            HRESULT (STDMETHODCALLTYPE Interface::*recv)(Read...),
            std::vector<std::size_t> unread = {}, std::vector<std::string> reformed = {}) {
    static_assert(sizeof...(Sent) == sizeof...(Read));
    // A Send ends with its flag; a Set has none.
    constexpr bool flagged =
        std::is_same_v<std::tuple_element_t<sizeof...(Sent) - 1, std::tuple<Sent...>>,
                       VARIANT_BOOL*>;
    // Where the Recv puts what it reads; an array is handed in, to be resized.
    using Rooms = std::tuple<Room<std::conditional_t<std::is_same_v<Sent, SAFEARRAY**>, SAFEARRAY**,
                                                     std::remove_pointer_t<Read>>>...>;
    const auto Receive = [recv](const ComPtr<IXMLInfo>& document, Rooms& rooms) {
        return std::apply(
            [&](auto&... room) { return (document.As<Interface>().get()->*recv)(room.get()...); },
            rooms);
    };
    Call call = Method(std::move(name), send);
    auto readBack = std::make_shared<std::function<std::string(const ComPtr<IXMLInfo>&)>>();
    const auto isUnread = [unread](std::size_t i) {
        return std::ranges::find(unread, i) != unread.end();
    };
    call.run = [send, Receive, readBack, isUnread](const ComPtr<IXMLInfo>& document,
                                                   Arguments& arguments, VARIANT_BOOL* result) {
        const auto make = [&]<class Parameter>(std::type_identity<Parameter>) {
            if constexpr (std::is_same_v<Parameter, VARIANT_BOOL*>) {
                return result;
            } else {
                return arguments.Next<Parameter>();
            }
        };
        const std::tuple<Sent...> made{make(std::type_identity<Sent>{})...};
        *readBack = [made, Receive, isUnread](const ComPtr<IXMLInfo>& fresh) {
            Rooms rooms;
            const HRESULT code = Receive(fresh, rooms);
            std::string differs;
            if (!flagged && code != S_OK) return " a failure, " + Hex(code);
            [&]<std::size_t... i>(std::index_sequence<i...>) {
                const auto compare = [&](std::size_t at, const auto& sent, auto& room) {
                    using Value = std::decay_t<decltype(sent)>;
                    if (isUnread(at)) return;
                    if constexpr (std::is_same_v<Value, VARIANT>) {
                        // A value without a text is not written, and so has none to read.
                        if (Shown(sent).empty() || Shown(sent) == "(no text)") return;
                    }
                    if constexpr (!std::is_same_v<Value, VARIANT_BOOL*>) {
                        const std::string wanted = Shown(sent);
                        std::string read;
                        if constexpr (std::is_same_v<Value, SAFEARRAY**>) {
                            read = Shown(room.value.address());
                        } else {
                            read = Shown(room.value);
                        }
                        // A VARIANT_BOOL is a short as well. Some methods take any value but
                        // VARIANT_TRUE for false, others any value but 0 for true.
                        bool same = read == wanted;
                        if constexpr (std::is_same_v<Value, short>) {
                            same = same ||
                                   read ==
                                       Shown(sent == VARIANT_TRUE ? VARIANT_TRUE : VARIANT_FALSE) ||
                                   read == Shown(sent ? VARIANT_TRUE : VARIANT_FALSE);
                        }
                        if (!same) differs += " " + read + " for " + wanted;
                    } else if (room.value != VARIANT_TRUE || code != S_OK) {
                        differs += " a failure, " + Shown(code) + " and flag " + Shown(room.value);
                    }
                };
                (compare(i, std::get<i>(made), std::get<i>(rooms)), ...);
            }
            (std::index_sequence_for<Sent...>{});
            return differs;
        };
        const ComPtr<Interface> own = document.As<Interface>();
        return std::apply([&](auto... each) { return (own.get()->*send)(each...); }, made);
    };
    call.readBack = [readBack](const ComPtr<IXMLInfo>& fresh) { return (*readBack)(fresh); };
    call.resend = [send, Receive](const ComPtr<IXMLInfo>& loaded,
                                  const ComPtr<IXMLInfo>& blank) -> std::optional<std::string> {
        Rooms rooms;
        const HRESULT read = Receive(loaded, rooms);
        if (read != S_OK) return {};
        if constexpr (flagged) {
            if (std::get<sizeof...(Read) - 1>(rooms).value != VARIANT_TRUE) return {};
        }
        VARIANT_BOOL result = VARIANT_FALSE;
        const auto pass = [&]<std::size_t i>(std::integral_constant<std::size_t, i>) {
            using Value = std::tuple_element_t<i, std::tuple<Sent...>>;
            auto& room = std::get<i>(rooms);
            if constexpr (flagged && i + 1 == sizeof...(Sent)) {
                return &result;
            } else if constexpr (std::is_same_v<Value, BSTR>) {
                return room.value.get();
            } else if constexpr (std::is_same_v<Value, SAFEARRAY**>) {
                return room.value.address();
            } else {
                return static_cast<Value>(room.value);
            }
        };
        const HRESULT sent = [&]<std::size_t... i>(std::index_sequence<i...>) {
            return (blank.As<Interface>().get()->*send)(
                pass(std::integral_constant<std::size_t, i>{})...);
        }
        (std::index_sequence_for<Sent...>{});
        Bstr text;
        if (sent != S_OK || (flagged && result != VARIANT_TRUE) ||
            blank->GetXML(text.put()) != S_OK) {
            return {};
        }
        return text.text();
    };
    call.reformed = std::move(reformed);
    const std::string read = call.name;
    call.read = [Receive, read](const ComPtr<IXMLInfo>& document) {
        Rooms rooms;
        const HRESULT code = Receive(document, rooms);
        return "read back after " + read + ": " + ShownRooms(code, rooms);
    };
    return call;
}

// A kind of document, made fresh by `make` from a manager, and the methods to drive it with.
struct Subject {
    std::string name;
    std::function<ComPtr<IXMLInfo>(const ComPtr<IXMLManager>&)> make;
    std::vector<Call> calls;
    // The schema of the texts that peers write for it; without one, the schema of its template.
    std::string schema = {};
    // What a load and a rendering write anew, as the reference says, and so may add or change:
    // attributes by their path, as "FDT/DtmInfo/FDTVersion@major", or "*" for the whole text.
    std::vector<std::string> rewritten = {};
    // The Gets that no call is paired with, each with its arguments.
    std::vector<Reading> gets = {};
    // The live DOM of a document, that a caller may edit, where the document hands it out.
    std::function<ComPtr<IXMLDOMDocument>(const ComPtr<IXMLInfo>&)> dom = {};
    // The Gets of what a document gathers for its next call, which its text does not hold: a
    // failed call leaves them as they were, but a fresh document need not answer alike.
    std::vector<Reading> staged = {};
};

// All that a document answers: each Get and Recv of the subject, in turn, and those of what it
// has gathered if `staged`.
std::string Answers(const Subject& subject, const ComPtr<IXMLInfo>& document, bool staged = true);

// What is wrong with a document's text after a change that it did not make, as a node moved out of
// it: GetXML must fail with E_FAIL and no text, or give a text that `fresh` loads and renders
// alike. The empty text if nothing.
std::string Unfit(const ComPtr<IXMLInfo>& document, const ComPtr<IXMLInfo>& fresh);

// Each family adds its subjects when the program starts.
std::vector<Subject>& Subjects();
bool Add(std::vector<Subject> subjects);

// A document from a factory with the given arguments.
template <class... Parameters, class... Arguments>
auto From(HRESULT (STDMETHODCALLTYPE IXMLManager::*factory)(Parameters...),
          Arguments... arguments) {
    return [=](const ComPtr<IXMLManager>& manager) {
        using Made = std::remove_pointer_t<std::remove_pointer_t<
            std::tuple_element_t<sizeof...(Parameters) - 1, std::tuple<Parameters...>>>>;
        return New<Made>(manager, factory, arguments...).template As<IXMLInfo>();
    };
}

// Runs `steps` calls at random on a subject, now and then a LoadXML of what it holds; the empty
// text, or what was found.
std::string Drive(const Subject& subject, const ComPtr<IXMLManager>& manager, std::uint64_t seed,
                  int steps);

// Loads a text of a peer into a fresh document of the subject. A load that fails must say why and
// change nothing; one that succeeds must render what it read, which a fresh document loads alike,
// and the document is then driven as above. The empty text, or what was found.
class PeerTexts;
std::string DriveLoaded(const Subject& subject, const ComPtr<IXMLManager>& manager,
                        const PeerTexts& peers, const std::string& text, std::uint64_t seed,
                        int steps);

}  // namespace zel::contract
