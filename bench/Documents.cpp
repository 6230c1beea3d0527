/*
 * Times the XML documents made by the manager, against libxml2 and against themselves at two
 * sizes. The pieces of work write, render, load and read documents through their COM interfaces,
 * and throw when a call fails. The same pieces serve the registered benchmarks, which give times,
 * and the functions at the end, most of which hand two closures of equal work to Paired. Managers
 * and prepared input texts are made before the timed part, so that only the work itself is
 * compared.
 */
#include <libxml/parser.h>
#include <malloc.h>

#include <vector>

#include "Bench.h"
#include "Bstr.h"
#include "ComPtr.h"
#include "Text.h"
#include "Variant.h"
#include "ZELFDTXML.h"

namespace zel {
namespace {

using com::Bstr;
using com::ComPtr;
using com::SafeArray;
using com::ThrowIfFailed;

// Makes the manager by its program ID and initialises it without the two names that Init can take.
// Either step throws on failure, so a caller can go straight to the factories.
ComPtr<IXMLManager> NewManager() {
    ComPtr<IXMLManager> manager;
    VARIANT_BOOL ready = VARIANT_FALSE;
    ThrowIfFailed(com::CreateInstance(OLESTR("ZelFDTXML212.XMLManager"), manager));
    ThrowIfFailed(manager->Init(nullptr, nullptr, &ready));
    return manager;
}

// Works for any document, since it asks the object for IXMLInfo itself. Some callers drop the
// text, because they only want the rendering to take place.
Bstr XmlOf(ComPtr<IUnknown> document) {
    Bstr text;
    ThrowIfFailed(document.As<IXMLInfo>()->GetXML(text.put()));
    return text;
}

// The text stays the caller's. A failed load throws, so no later step reads a document that was
// never filled.
void Load(ComPtr<IUnknown> document, BSTR text) {
    VARIANT_BOOL loaded = VARIANT_FALSE;
    ThrowIfFailed(document.As<IXMLInfo>()->LoadXML(text, &loaded));
}

using PlainTree = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// The tree owns its nodes and goes back through xmlFreeDoc. Text that does not parse gives a null
// tree, which Expect turns into an exception. The length is passed as an int, so a text must stay
// below 2 GB.
PlainTree ParsePlainly(std::string_view text) {
    PlainTree tree(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, 0),
                   xmlFreeDoc);
    Expect(tree != nullptr);
    return tree;
}

// One data-exchange response from its writer to its reader.
class Message {
public:
    // Writes the response into one document, renders it, and loads the text into a second
    // document, from which it is read.
    Bstr Travel() {
        ComPtr<IXMLZelcomCommunication> document;
        VARIANT_BOOL done = VARIANT_FALSE;
        ZelcomDataExchangeInfo info = {0x40, 0, 0, VARIANT_TRUE};
        ThrowIfFailed(manager_->newXMLZelcomCommunication(DataExchangeResponse, document.put()));
        ThrowIfFailed(
            document->SendDataExchangeResponse(reference_, 1, data_.address(), &info, &done));
        // The text must be taken before the pointer is filled with the second document, since it
        // alone carries the message from writer to reader.
        Bstr text = XmlOf(document.get());

        ThrowIfFailed(manager_->newXMLZelcomCommunication(DataExchangeResponse, document.put()));
        Load(document.get(), text);
        Bstr reference;
        BYTE command = 0;
        // The bytes are read into the array they were sent from, so a Message needs no second
        // buffer however often it travels.
        ThrowIfFailed(document->RecvDataExchangeResponse(reference.put(), &command, data_.address(),
                                                         &info, &done));
        return text;
    }

private:
    // The manager, the reference and the 24 bytes are made once with the Message, which keeps
    // their cost out of the time of Travel.
    ComPtr<IXMLManager> manager_ = NewManager();
    Bstr reference_{"5f0c8a52-71d3-4b6e-9a10-3c2e8d47b1f9"};
    SafeArray data_ = SafeArray::OfBytes(Bytes(24, 0xA5));
};

// libxml2 parses the text of the response, dumps it and parses that.
void TravelPlainly(const std::string& text) {
    xmlChar* rendered = nullptr;
    int size = 0;
    // The parsed tree is a temporary that lives until the end of this statement, long enough for
    // the dump. The dumped text belongs to the caller and has to go back through xmlFree.
    xmlDocDumpMemory(ParsePlainly(text).get(), &rendered, &size);
    ParsePlainly({reinterpret_cast<char*>(rendered), static_cast<std::size_t>(size)});
    xmlFree(rendered);
}

void MessageOurs(benchmark::State& state) {
    Message message;
    while (state.KeepRunning()) message.Travel();
}

// The text comes from a real Travel, so both sides handle the same message. It is made before the
// loop and costs no measured time.
void MessagePlain(benchmark::State& state) {
    const std::string text = Message().Travel().text();
    while (state.KeepRunning()) TravelPlainly(text);
}

ComPtr<IXMLDtmItemList> NewItemList(const ComPtr<IXMLManager>& manager) {
    ComPtr<IXMLDtmItemList> list;
    ThrowIfFailed(manager->newXMLDtmItemList(list.put()));
    return list;
}

ComPtr<IXMLDtmItemList> WrittenItemList(const ComPtr<IXMLManager>& manager, int count) {
    auto list = NewItemList(manager);
    const Bstr time("2004-01-01T12:00:00");
    // PassItemList expects to read back exactly as many items as were asked for, so nothing but
    // the items set below may be in the list.
    ThrowIfFailed(list->RemoveTemplateNode());
    for (int i = 0; i < count; ++i) {
        // Each item has an identifier of its own: a count of 1,000 gives item0 to item999, with
        // the values 0 to 999.
        ThrowIfFailed(list->SetDtmItem(Bstr("item" + std::to_string(i)), time, quality_good,
                                       VARIANT_FALSE, DataInt, com::Variant(i), nullptr));
    }
    return list;
}

// A list written item by item, rendered, loaded and read.
void PassItemList(const ComPtr<IXMLManager>& manager, int count) {
    const auto list = NewItemList(manager);
    // The written list and its text are temporaries that end with this statement, so what is read
    // below comes from the loaded list alone.
    Load(list.get(), XmlOf(WrittenItemList(manager, count).get()));
    SafeArray ids;
    SafeArray values;
    ThrowIfFailed(list->GetDtmItemList(ids.put(), values.put()));
    Expect(std::ssize(com::ElementsOf<BSTR>(values.get()).value()) == count);
}

// Each pass counts as that many iterations, so the time shown is per item and the two sizes can be
// compared directly.
void ItemList(benchmark::State& state) {
    const auto manager = NewManager();
    const int count = static_cast<int>(state.range());
    while (state.KeepRunningBatch(count)) PassItemList(manager, count);
}

// A device status and an online compare, each with its entries added one by one, and rendered.
void WriteStatusEntries(const ComPtr<IXMLManager>& manager, int count) {
    const Bstr name("Tag");
    const Bstr description("differs");
    ComPtr<IXMLDtmDeviceStatus> status;
    ThrowIfFailed(manager->newXMLDtmDeviceStatus(status.put()));
    ThrowIfFailed(status->Set(fdtStatusError));
    for (int i = 0; i < count; ++i) ThrowIfFailed(status->AddError(i, name, description));
    XmlOf(status.get());

    ComPtr<IXMLDtmOnlineCompare> compare;
    ThrowIfFailed(manager->newXMLDtmOnlineCompare(compare.put()));
    ThrowIfFailed(compare->Set(VARIANT_FALSE));
    for (int i = 0; i < count; ++i) {
        // The cast wraps beyond 32,767: entry 32,768 passes -32,768, and entry 65,536 passes 0
        // again.
        ThrowIfFailed(compare->AddError(static_cast<short>(i), name, description));
    }
    XmlOf(compare.get());
}

// A topology and a list of protocols that hold a rendering of that many devices and three tenths
// as many protocols, the most that a list holds being 32,767.
struct Lists {
    // A const Lists still lets its documents be changed, as only the pointers are const.
    // WriteAgain depends on that.
    ComPtr<IXMLDtmTopology> scan;
    ComPtr<IXMLDtmProtocols> protocols;
    int count = 0;
};

// Their entries cleared and written again one by one, beside that rendering.
void WriteAgain(const Lists& lists) {
    // Clears before writing, so each call leaves as many entries as the one before and can be
    // repeated without the lists growing.
    const Bstr tag("TT-101");
    ThrowIfFailed(lists.scan->SetClear());
    for (int i = 0; i < lists.count; ++i) {
        ThrowIfFailed(lists.scan->SetZelcomDevice(7, tag, static_cast<short>(i)));
    }
    ThrowIfFailed(lists.protocols->SetClear());
    // Dividing first rounds down to whole tens: 1,000 devices go with 300 protocols, and 100,000
    // with 30,000, which stays under the limit.
    for (int i = 0; i < lists.count / 10 * 3; ++i) {
        ThrowIfFailed(lists.protocols->SetProtocol(bcHart));
    }
}

Lists RenderedLists(const ComPtr<IXMLManager>& manager, int count) {
    Lists lists;
    lists.count = count;
    ThrowIfFailed(manager->newXMLDtmTopology(bcZelCOM, lists.scan.put()));
    ThrowIfFailed(manager->newXMLDtmProtocols(lists.protocols.put()));
    WriteAgain(lists);
    // Rendered only after the entries are in, so that later calls of WriteAgain meet documents
    // that already hold a rendering of full size.
    XmlOf(lists.scan.get());
    XmlOf(lists.protocols.get());
    return lists;
}

// A menu of that many functions, as a peer writes it.
Bstr MenuOf(int count) {
    // Function 7, for example, gets the name p7 and the functionId 7.
    std::string functions;
    for (int i = 0; i < count; ++i) {
        functions +=
            R"(<Function fdt:name="p)" + std::to_string(i) +
            R"(" help="" label="" hasGUI="0" resizable="1" functionId=")" + std::to_string(i) +
            R"("><Status toggle="0" checked="0" enabled="1" hidden="0" separator="0"/>)"
            R"(<appId:FDTApplicationIds><appId:ApplicationId applicationId="fdtDiagnosis"/>)"
            R"(</appId:FDTApplicationIds></Function>)";
    }
    return Bstr(
        R"(<FDT xmlns="x-schema:DTMFunctionsSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml")"
        R"( xmlns:appId="x-schema:FDTApplicationIdSchema.xml"><Functions label="" fdt:name="")"
        R"( help="">)" +
        functions + "</Functions></FDT>");
}

// A menu loaded, and as many functions added to it one by one, each of which a rendering would
// put in the place of the loaded ones.
void AddToMenu(const ComPtr<IXMLManager>& manager, BSTR menu, int count) {
    ComPtr<IXMLDtmFunctions> functions;
    ThrowIfFailed(manager->newXMLDtmFunctions(functions.put()));
    Load(functions.get(), menu);
    const Bstr root("/");
    const Bstr text("f");
    for (int i = 0; i < count; ++i) {
        // The identifiers run from 0 as those of the loaded functions do, while the names start
        // with f instead of p. Nothing is rendered here, so the time is that of loading and
        // adding.
        ThrowIfFailed(functions->AddFunction(VARIANT_FALSE, i, root, Bstr("f" + std::to_string(i)),
                                             text, text, fdtDiagnosis, VARIANT_FALSE, VARIANT_FALSE,
                                             VARIANT_TRUE, VARIANT_TRUE, VARIANT_FALSE,
                                             VARIANT_FALSE));
    }
}

void Functions(benchmark::State& state) {
    const auto manager = NewManager();
    const int count = static_cast<int>(state.range());
    const Bstr menu = MenuOf(count);
    while (state.KeepRunningBatch(count)) AddToMenu(manager, menu, count);
}

void ListsWrittenAgain(benchmark::State& state) {
    const Lists lists = RenderedLists(NewManager(), static_cast<int>(state.range()));
    while (state.KeepRunningBatch(lists.count)) WriteAgain(lists);
}

void StatusEntries(benchmark::State& state) {
    const auto manager = NewManager();
    const int count = static_cast<int>(state.range());
    while (state.KeepRunningBatch(count)) WriteStatusEntries(manager, count);
}

int CountByEnumerating(const ComPtr<_Collection>& collection) {
    ComPtr<IUnknown> enumerator;
    ThrowIfFailed(collection->_NewEnum(enumerator.put()));
    const auto values = enumerator.As<IEnumVARIANT>();
    int count = 0;
    // Next may be given no place for the number fetched because it is asked for one value at a
    // time. A failure ends the loop just as the end of the collection does, and the caller then
    // sees too low a count.
    for (com::Variant value; values->Next(1, value.put(), nullptr) == S_OK;) ++count;
    return count;
}

// Each item is a parameter and a command that reads it. The root may also declare namespaces of
// schema files that no element uses.
Bstr DescriptionOf(int count, int declarations = 0) {
    // The root tag stays open until the texts are joined, so that the declarations can be appended
    // to it as attributes.
    std::string root = "<ZelFDTDTMDeviceParameters bus='HART'";
    for (int i = 0; i < declarations; ++i) {
        root += " xmlns:s" + std::to_string(i) + "='x-schema:s" + std::to_string(i) + ".xml'";
    }
    std::string parameters;
    std::string commands;
    for (int i = 0; i < count; ++i) {
        // The name carries its own quotes, so it can be put straight after an equals sign. The
        // parameter, the command and the reference inside the command all use it.
        const std::string name = "'p" + std::to_string(i) + "'";
        parameters += "<DevParam name=" + name + " storage='DataReal' unit='bar' ischannel='1'/>";
        commands += "<DevCommand name=" + name + " replylength='4'><ParamsRead><Param nm=" + name +
                    " position='0'/></ParamsRead></DevCommand>";
    }
    return Bstr(root + "><DevParams>" + parameters + "</DevParams><DevCommands>" + commands +
                "</DevCommands></ZelFDTDTMDeviceParameters>");
}

// A description loaded, and its parameters and commands enumerated.
void PassDescription(const ComPtr<IXMLManager>& manager, BSTR text, int count) {
    ComPtr<IXMLDeviceParameters> description;
    ComPtr<_Collection> collection;
    ThrowIfFailed(manager->newXMLDeviceParameters(description.put()));
    Load(description.get(), text);
    ThrowIfFailed(description->DevParams(collection.put()));
    // DescriptionOf writes one parameter and one command for each item, so both collections must
    // have exactly that many members.
    Expect(CountByEnumerating(collection) == count);
    ThrowIfFailed(description->DevCmds(collection.put()));
    Expect(CountByEnumerating(collection) == count);
}

void Description(benchmark::State& state) {
    const auto manager = NewManager();
    const int count = static_cast<int>(state.range());
    const Bstr text = DescriptionOf(count);
    while (state.KeepRunningBatch(count)) PassDescription(manager, text, count);
}

// Adds the blocks mapped one by one to those in the arenas, since large blocks are counted only
// among the mapped ones. As the result is a double, a difference of two readings may be negative
// without wrapping round.
double HeapInUse() {
    const auto heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

BENCHMARK(MessageOurs);
BENCHMARK(MessagePlain);
BENCHMARK(ItemList)->Arg(kFew)->Arg(kMany);
BENCHMARK(StatusEntries)->Arg(kFew)->Arg(kMany);
BENCHMARK(ListsWrittenAgain)->Arg(kFew)->Arg(kMany);
BENCHMARK(Functions)->Arg(kFew)->Arg(kMany);
BENCHMARK(Description)->Arg(kFew)->Arg(kMany);

}  // namespace

double MessageRatio() {
    constexpr int kTravels = 200;
    Message message;
    const std::string text = Message().Travel().text();
    return Paired(
        [&] {
            for (int i = 0; i < kTravels; ++i) message.Travel();
        },
        [&] {
            for (int i = 0; i < kTravels; ++i) TravelPlainly(text);
        });
}

// The time per item of a pass over many items, against that of passes over few.
double Scaling(const std::function<void(int count)>& pass) {
    // Both sides handle 100,000 items, the second in 100 passes of 1,000. Work that grows in step
    // with the count gives about 1; work that grows with its square would give about 100.
    return Paired([&] { pass(kMany); },
                  [&] {
                      for (int i = 0; i < kMany / kFew; ++i) pass(kFew);
                  });
}

double ItemListScaling() {
    const auto manager = NewManager();
    return Scaling([&](int count) { PassItemList(manager, count); });
}

double StatusEntryScaling() {
    const auto manager = NewManager();
    return Scaling([&](int count) { WriteStatusEntries(manager, count); });
}

double ScanEntryScaling() {
    const auto manager = NewManager();
    const Lists many = RenderedLists(manager, kMany);
    std::vector<Lists> few;
    // The 100 short lists are made and rendered beforehand, which a pass given to Scaling would
    // have to do inside the measured time. Together they have as many devices and protocols as the
    // long one.
    for (int i = 0; i < kMany / kFew; ++i) few.push_back(RenderedLists(manager, kFew));
    return Paired([&] { WriteAgain(many); },
                  [&] {
                      for (const Lists& lists : few) WriteAgain(lists);
                  });
}

double FunctionScaling() {
    const auto manager = NewManager();
    const Bstr many = MenuOf(kMany);
    const Bstr few = MenuOf(kFew);
    // Scaling passes only kMany or kFew, so one comparison is enough to pick the prepared menu.
    return Scaling([&](int count) { AddToMenu(manager, count == kMany ? many : few, count); });
}

double DescriptionScaling() {
    const auto manager = NewManager();
    const Bstr many = DescriptionOf(kMany);
    const Bstr few = DescriptionOf(kFew);
    return Scaling(
        [&](int count) { PassDescription(manager, count == kMany ? many : few, count); });
}

double DescriptionDeclarations() {
    constexpr int kDeclarations = 900;
    const auto manager = NewManager();
    const Bstr declaring = DescriptionOf(kMany, kDeclarations);
    const Bstr plain = DescriptionOf(kMany);
    // The declaring description goes first, so a result above 1 is what the 900 extra attributes
    // cost.
    return Paired([&] { PassDescription(manager, declaring, kMany); },
                  [&] { PassDescription(manager, plain, kMany); });
}

Heaps ListHeaps() {
    const auto manager = NewManager();
    // The manager keeps the schemas and the template of the first list, and the thread what its
    // first edit needs: neither belongs to a list.
    WrittenItemList(manager, 1);
    const double atFirst = HeapInUse();
    auto written = WrittenItemList(manager, kMany);
    Heaps heaps;
    // Read before the list is rendered, so that the rendering does not count as part of the
    // written list.
    heaps.written = HeapInUse() - atFirst;
    const Bstr text = XmlOf(written.get());
    // The written list is released before the next reading. Were it freed during the load, the
    // loaded list would seem smaller by that much.
    written = {};
    const std::string plainText = text.text();

    const double beforeLoad = HeapInUse();
    const auto loaded = NewItemList(manager);
    Load(loaded.get(), text);
    heaps.loaded = HeapInUse() - beforeLoad;
    // The loaded list is still alive here, but it is in both readings and so drops out of the
    // difference.
    const double beforePlain = HeapInUse();
    const PlainTree plain = ParsePlainly(plainText);
    heaps.plain = HeapInUse() - beforePlain;
    return heaps;
}

}  // namespace zel
