#include "Contract.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "PeerTexts.h"

namespace zel::contract {

std::string Hex(HRESULT code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
    return text;
}

bool HasIdentifier(BusCategory category) {
    return category == bcZelCOM || category == bcHart || category == bcFFH1 ||
           category == bcFFHSE || category == bcPBDPV0 || category == bcPBDPV1;
}

namespace {

constexpr VARIANT_BOOL kUnwritten = 77;
constexpr std::size_t kShown = 600;

std::string Cut(std::string_view text) {
    return std::string(text.substr(0, kShown)) + (text.size() > kShown ? "..." : "");
}

// What GetXML gives, or throws.
struct Rendering {
    HRESULT code = S_OK;
    std::string text;

    bool operator==(const Rendering&) const = default;
    std::string Shown() const { return Hex(code) + " " + Cut(text); }
};

Rendering Render(const ComPtr<IXMLInfo>& document) {
    Rendering rendering;
    try {
        Bstr xml;
        rendering.code = document->GetXML(xml.put());
        rendering.text = xml ? xml.text() : "(null)";
    } catch (const char* thrown) {
        rendering = {E_UNEXPECTED, std::string("thrown: ") + thrown};
    }
    return rendering;
}

}  // namespace

std::size_t Arguments::Pick(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
}

void Arguments::Describe(const std::string& text) {
    described_ += (described_.empty() ? "" : ", ") + text;
}

BSTR Arguments::Text() {
    static const char16_t kLoneSurrogate[] = {u'a', 0xD800, u'b'};
    static const char* const kTexts[] = {"",
                                         "r",
                                         "TT-101",
                                         "0",
                                         "1",
                                         "-1",
                                         "2147483648",
                                         "abc",
                                         "true",
                                         "maybe",
                                         "2004-01-01",
                                         "2004-01-01T10:00:00",
                                         "e0c4ef38-1cb7-4e15-8b6f-f4cd5e290f2d",
                                         "0102ff",
                                         " padded ",
                                         "a\"b'&<c>\r\n\t\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80 ",
                                         "bell\a",
                                         "nul\0x"};
    const std::size_t choice = Pick(std::size(kTexts) + 3);
    BSTR text = nullptr;
    if (choice < std::size(kTexts)) {
        const std::string_view chosen = choice + 1 == std::size(kTexts)
                                            ? std::string_view("nul\0x", 5)
                                            : std::string_view(kTexts[choice]);
        text = texts_.emplace_back(chosen).get();
        Describe(choice + 1 == std::size(kTexts) ? "\"nul\\0x\"" : '"' + std::string(chosen) + '"');
    } else if (choice == std::size(kTexts)) {
        Describe("null text");
    } else if (choice == std::size(kTexts) + 1) {
        texts_.emplace_back();
        *texts_.back().put() =
            SysAllocStringLen(reinterpret_cast<const OLECHAR*>(kLoneSurrogate), 3);
        text = texts_.back().get();
        Describe("a lone surrogate");
    } else {
        text = texts_.emplace_back(std::string(70'000, 'x')).get();
        Describe("70,000 x");
    }
    return text;
}

LONG Arguments::Long() {
    static const LONG kLongs[] = {0,     1,     -1,    2,     7,     200,   255,       256,
                                  32767, 32768, 65535, 65536, 60000, 60001, INT32_MAX, INT32_MIN};
    const LONG chosen = kLongs[Pick(std::size(kLongs))];
    Describe(std::to_string(chosen));
    return chosen;
}

short Arguments::Short() {
    static const short kShorts[] = {0, -1, 1, 2, 77, 255, INT16_MAX, INT16_MIN};
    const short chosen = kShorts[Pick(std::size(kShorts))];
    Describe(std::to_string(chosen));
    return chosen;
}

BYTE Arguments::Byte() {
    static const BYTE kBytes[] = {0, 1, 2, 127, 128, 200, 255};
    const BYTE chosen = kBytes[Pick(std::size(kBytes))];
    Describe(std::to_string(chosen));
    return chosen;
}

double Arguments::Real() {
    static const double kReals[] = {0.0,
                                    1.5,
                                    -2.25,
                                    38353.5,  // a date in 2005
                                    1e300,
                                    -1e300,
                                    3e6,  // after the year 9999
                                    -700000,
                                    std::numeric_limits<double>::quiet_NaN(),
                                    std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::denorm_min()};
    const double chosen = kReals[Pick(std::size(kReals))];
    Describe(std::isnan(chosen) ? "NaN" : std::to_string(chosen));
    return chosen;
}

int Arguments::Enumeration() {
    static const int kChoices[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 16, 20, 30, 50, 99, -1, 256};
    const int chosen = kChoices[Pick(std::size(kChoices))];
    Describe("enumeration " + std::to_string(chosen));
    return chosen;
}

int Arguments::Category() {
    static const BusCategory kWritten[] = {bcZelCOM, bcHart, bcFFH1, bcFFHSE, bcPBDPV0, bcPBDPV1};
    if (Pick(2) == 0) return Enumeration();
    const BusCategory chosen = kWritten[Pick(std::size(kWritten))];
    Describe("category " + std::to_string(chosen));
    return chosen;
}

VARIANT Arguments::Value() {
    Variant& value = values_.emplace_back();
    switch (Pick(16)) {
        case 0: Describe("VT_EMPTY"); break;
        case 1: value = Variant(VT_NULL, 0), Describe("VT_NULL"); break;
        case 2: value = Variant(Long()); break;
        case 3: value = Variant(Text() ? com::TextOf(texts_.back().get()) : ""); break;
        case 4: value = Variant(Real()), Describe("as VT_R8"); break;
        case 5: value = Variant::OfDate(Real()), Describe("as VT_DATE"); break;
        case 6:
            value = Variant(VT_BOOL, Pick(2) ? VARIANT_TRUE : VARIANT_FALSE), Describe("VT_BOOL");
            break;
        case 7: value = Variant(VT_ERROR, 0), Describe("VT_ERROR"); break;
        case 8:
            value.vt = VT_I8;
            value.llVal = Pick(2) ? INT64_C(4294967296) : INT64_C(-5);
            Describe("VT_I8 " + std::to_string(value.llVal));
            break;
        case 9:
            value.vt = VT_CY;
            value.cyVal.int64 = 12345678;
            Describe("VT_CY 1234.5678");
            break;
        case 10: value = Variant(VT_UI1, Byte()); break;
        case 11: value = Variant(VT_I2, Short()); break;
        case 12: {
            // A reference to a value that the arguments keep.
            Variant& target = values_.emplace_back(Variant(Long()));
            value.vt = VT_BYREF | target.vt;
            value.byref = &target.lVal;
            Describe("by reference");
            break;
        }
        case 13:
            value = Variant::OfBytes(std::vector<std::uint8_t>{1, 2}), Describe("bytes 0102");
            break;
        case 14: value = Variant(VT_UI4, Long()), Describe("as VT_UI4"); break;
        default: value = Variant("abc"), Describe("\"abc\""); break;
    }
    return value;
}

SAFEARRAY* Arguments::Bytes() {
    switch (Pick(5)) {
        case 0: Describe("no array"); return nullptr;
        case 1: Describe("bytes []"); return arrays_.emplace_back(SafeArray::OfBytes({})).get();
        case 2: {
            Describe("4,000 bytes");
            return arrays_.emplace_back(SafeArray::OfBytes(std::vector<std::uint8_t>(4000, 0xA5)))
                .get();
        }
        default: {
            const std::uint8_t bytes[] = {0x00, 0x0A, 0xFF};
            Describe("bytes 000aff");
            return arrays_.emplace_back(SafeArray::OfBytes(bytes)).get();
        }
    }
}

SAFEARRAY** Arguments::BytesInPlace() {
    Describe("in place:");
    SafeArray& array = arrays_.emplace_back();
    if (Bytes()) {
        array = std::move(arrays_.back());
        arrays_.pop_back();
    }
    return array.address();
}

BSTR Arguments::TextLike(std::string_view text) {
    std::string changed(text);
    const std::size_t between = changed.find("><");
    const std::size_t value = changed.find("=\"");
    switch (Pick(11)) {
        case 0: Describe("the same text"); break;
        case 1:
            if (between == changed.npos) break;
            changed.insert(between + 1, "<!--note--><?note x?>");
            Describe("with a comment and an instruction between elements");
            break;
        case 2: {
            changed.resize(Pick(changed.size() + 1));
            Describe("cut after " + std::to_string(changed.size()) + " bytes");
            break;
        }
        case 3:
            if (value == changed.npos) break;
            changed.insert(value + 2, "9x&#1;");
            Describe("with a first value that XML cannot hold");
            break;
        case 4:
            if (value == changed.npos) break;
            changed.insert(value + 2, "99999999999");
            Describe("with a longer first value");
            break;
        case 5:
            changed += "<more/>";
            Describe("with a second root");
            break;
        case 6:
            changed = "<Other/>";
            Describe("<Other/>");
            break;
        case 7:
            changed = "<FDT/>";
            Describe("<FDT/>");
            break;
        case 8: {
            // Declarations on the root count against the attributes in scope of every element.
            const std::size_t root = changed.find("<FDT");
            if (root == changed.npos) break;
            const int count = Pick(2) ? 990 : 996;
            std::string declarations;
            for (int n = 0; n < count; ++n) {
                declarations += " xmlns:n" + std::to_string(n) + "=\"urn:n\"";
            }
            changed.insert(root + 4, declarations);
            Describe("with " + std::to_string(count) + " more declarations on its root");
            break;
        }
        case 9: {
            // Elements of a namespace that no schema knows, nested nearly as deep as a reader
            // takes, inside the root.
            const std::size_t root = changed.find("<FDT");
            const std::size_t inside = root == changed.npos ? root : changed.find('>', root);
            if (inside == changed.npos || changed[inside - 1] == '/') break;
            const int levels = Pick(2) ? 195 : 198;
            std::string nested = "<n:x xmlns:n=\"urn:n\">";
            for (int level = 1; level < levels; ++level) nested += "<n:x>";
            for (int level = 0; level < levels; ++level) nested += "</n:x>";
            changed.insert(inside + 1, nested);
            Describe("with " + std::to_string(levels) + " levels of elements inside its root");
            break;
        }
        default: changed.clear(); Describe("the empty text");
    }
    return texts_.emplace_back(changed).get();
}

std::size_t Arguments::Choose(std::initializer_list<const char*> choices) {
    const std::size_t chosen = Pick(choices.size());
    Describe(choices.begin()[chosen]);
    return chosen;
}

Call Checked(std::string name,
             std::function<HRESULT(const ComPtr<IXMLInfo>&, Arguments&, Check&)> run) {
    auto check = std::make_shared<Check>();
    Call call{std::move(name), false, {}};
    call.run = [run = std::move(run), check](const ComPtr<IXMLInfo>& document, Arguments& arguments,
                                             VARIANT_BOOL*) {
        *check = {};
        return run(document, arguments, *check);
    };
    call.readBack = [check](const ComPtr<IXMLInfo>& fresh) {
        return *check ? (*check)(fresh) : std::string();
    };
    return call;
}

std::string Shown(BSTR text) {
    return '"' + (text ? com::TextOf(text) : std::string()) + '"';
}

std::string Shown(SAFEARRAY* const* bytes) {
    std::string shown = "bytes ";
    if (!bytes || !*bytes) return shown;
    const auto elements = com::ElementsOf<BYTE>(*bytes);
    if (!elements) return "not bytes";
    for (const BYTE byte : *elements) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        shown += digits;
    }
    return shown;
}

std::string Shown(const VARIANT& value) {
    return com::ToText(value).value_or("(no text)");
}

std::vector<Subject>& Subjects() {
    static std::vector<Subject> subjects;
    return subjects;
}

bool Add(std::vector<Subject> subjects) {
    for (Subject& subject : subjects) Subjects().push_back(std::move(subject));
    return true;
}

std::string Answers(const Subject& subject, const ComPtr<IXMLInfo>& document, bool staged) {
    std::string answers;
    const auto add = [&](const Reading& read) {
        try {
            answers += read(document) + '\n';
        } catch (const char* thrown) {
            answers += std::string("thrown: ") + thrown + '\n';
        }
    };
    for (const Call& call : subject.calls) {
        if (call.read) add(call.read);
    }
    for (const Reading& get : subject.gets) add(get);
    if (staged) {
        for (const Reading& get : subject.staged) add(get);
    }
    return answers;
}

std::string Unfit(const ComPtr<IXMLInfo>& document, const ComPtr<IXMLInfo>& fresh) {
    const Rendering rendering = Render(document);
    if (rendering.code != S_OK) {
        if (rendering.code == E_FAIL && (rendering.text == "(null)" || rendering.text.empty())) {
            return {};
        }
        return "GetXML fails otherwise than with E_FAIL and no text: " + rendering.Shown();
    }
    if (Load(fresh, rendering.text) != kSucceeded) {
        return "GetXML gives a text that a fresh document does not load: " + ErrorOf(fresh) +
               "\n  " + Cut(rendering.text);
    }
    if (const Rendering again = Render(fresh); again != rendering) {
        return "GetXML gives a text that renders otherwise after a load\n  text: " +
               rendering.Shown() + "\n  again: " + again.Shown();
    }
    return {};
}

namespace {

// The lines of the first answers that the second do not give, each under its label.
std::string Differing(const std::string& first, const std::string& second,
                      const char* firstLabel = "before:", const char* secondLabel = "now:") {
    std::string differs;
    std::size_t at = 0;
    std::size_t other = 0;
    while (at < first.size()) {
        const std::size_t end = first.find('\n', at);
        const std::size_t otherEnd = second.find('\n', other);
        const std::string_view line(first.data() + at, end - at);
        const std::string_view otherLine =
            other < second.size() ? std::string_view(second.data() + other, otherEnd - other)
                                  : std::string_view();
        if (line != otherLine) {
            differs += "\n    " + std::string(firstLabel) + ' ' + Cut(line) + "\n    " +
                       secondLabel + ' ' + Cut(otherLine);
        }
        at = end + 1;
        other = otherEnd == std::string::npos ? second.size() : otherEnd + 1;
    }
    return differs;
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == text.npos) return {};
    return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

// Whether two texts are the same UUID, in whichever case and with or without its dashes.
bool SameUuid(const std::string& one, const std::string& other) {
    const auto digits = [](const std::string& text) {
        std::string kept;
        for (const char c : text) {
            if (c != '-') kept += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        const bool hexadecimal = kept.find_first_not_of("0123456789abcdef") == std::string::npos;
        return kept.size() == 32 && hexadecimal ? kept : std::string();
    };
    const std::string first = digits(one);
    return !first.empty() && first == digits(other);
}

// The name of a communication error that a peer wrote by its number; else nothing.
std::string_view NameOfError(const std::string& number) {
    static constexpr std::string_view kNames[] = {"abort",
                                                  "busy",
                                                  "invalidCommunicationReference",
                                                  "noConnection",
                                                  "noParallelServices",
                                                  "noPendingRequest",
                                                  "unknownError",
                                                  "timeout",
                                                  "dtmSpecific",
                                                  "notSupportedFeature"};
    int value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() || value < 1 ||
        value > static_cast<int>(std::size(kNames))) {
        return {};
    }
    return kNames[value - 1];
}

// What XMLErrorString says after a load that failed, if it does not say why; else nothing.
std::string ReasonOf(const ComPtr<IXMLInfo>& document) {
    Bstr reason;
    document->XMLErrorString(reason.put());
    if (reason && reason.text().find("Error #: 0x0 ") == std::string::npos) return {};
    return reason ? reason.text() : "(null)";
}

// Changes the live DOM as a caller may, between the document's own calls, and takes the change
// back. In between, the next GetXML must refuse a text that does not fit, or hand out one that a
// fresh document loads; after it, the document must answer as before.
std::string EditFromOutside(const Subject& subject, const ComPtr<IXMLInfo>& document,
                            const ComPtr<IXMLManager>& manager, Arguments& arguments) {
    const ComPtr<IXMLDOMDocument> dom = subject.dom(document);
    if (!dom) return {};
    ComPtr<IXMLDOMElement> root;
    dom->get_documentElement(root.put());
    if (!root) return {};
    const Rendering before = Render(document);
    const std::string answers = Answers(subject, document);
    ComPtr<IXMLDOMElement> target = root;
    ComPtr<IXMLDOMNode> moved;
    ComPtr<IXMLDOMNode> next;
    ComPtr<IXMLDOMNode> removed;
    const std::size_t edit =
        arguments.Choose({"an attribute on the root", "an attribute on the root's first child",
                          "an element appended to the root", "the root's last child removed",
                          "the first text of an element replaced"});
    if (edit == 1 || edit == 3) {
        ComPtr<IXMLDOMNode> child;
        if (edit == 3) {
            root->get_lastChild(child.put());
        } else {
            root->get_firstChild(child.put());
        }
        if (!child) return {};
        if (edit == 1) {
            target = child.As<IXMLDOMElement>();
            if (!target) return {};
        } else {
            moved = child;
        }
    } else if (edit == 4) {
        // The first element down the first children that holds one text and nothing else, so
        // that its text can be put back as it was.
        ComPtr<IXMLDOMNode> at = root.As<IXMLDOMNode>();
        for (;;) {
            ComPtr<IXMLDOMNode> first;
            ComPtr<IXMLDOMNode> second;
            if (at->get_firstChild(first.put()) != S_OK || !first) return {};
            DOMNodeType type{};
            first->get_nodeType(&type);
            first->get_nextSibling(second.put());
            if (type == NODE_TEXT && !second) break;
            if (type != NODE_ELEMENT) return {};
            at = first;
        }
        moved = at;
    }
    Bstr text;
    const Bstr bogus("bogus");
    switch (edit) {
        case 0:
        case 1: target->setAttribute(bogus.get(), Variant("1")); break;
        case 2: {
            ComPtr<IXMLDOMElement> element;
            dom->createElement(Bstr("Bogus").get(), element.put());
            if (!element || root->appendChild(element.get(), moved.put()) != S_OK) return {};
            break;
        }
        case 3:
            moved->get_nextSibling(next.put());
            root->removeChild(moved.get(), removed.put());
            break;
        default:
            moved->get_text(text.put());
            moved->put_text(Bstr("bogus").get());
            break;
    }
    std::string finding = Unfit(document, subject.make(manager));
    // A rendering in between writes the document's own part anew, in place of a part that the
    // edit took out: putting that back then gives the text two of it, which must not go out.
    const bool renderedBetween = finding.empty() && Render(document).code == S_OK;
    if (renderedBetween) {
        // A text that goes out must be answered for as a fresh document answers for it.
        const ComPtr<IXMLInfo> fresh = subject.make(manager);
        if (Load(fresh, Render(document).text) == kSucceeded) {
            if (const std::string differs =
                    Differing(Answers(subject, fresh, false), Answers(subject, document, false),
                              "fresh:", "this:");
                !differs.empty()) {
                finding =
                    "[get] answers otherwise than a fresh document that loads its text:" + differs;
            }
        }
    } else if (!finding.empty()) {
        finding = "[outside] " + finding;
    }
    switch (edit) {
        case 0:
        case 1: target->removeAttribute(bogus.get()); break;
        case 2: {
            ComPtr<IXMLDOMNode> gone;
            root->removeChild(moved.get(), gone.put());
            break;
        }
        case 3: {
            Variant place;
            if (next) place = Variant(next.As<IDispatch>().get());
            ComPtr<IXMLDOMNode> inserted;
            root->insertBefore(moved.get(), place, inserted.put());
            break;
        }
        default: moved->put_text(text.get()); break;
    }
    if (!finding.empty()) return finding;
    const Rendering after = Render(document);
    if (renderedBetween && edit == 3 && after != before) {
        const std::string unfit = Unfit(document, subject.make(manager));
        if (!unfit.empty()) return "[outside] taken back after a rendering: " + unfit;
        // The calls go on from the text as it was, without the part put back.
        return before.code == S_OK && Load(document, before.text) == kSucceeded
                   ? std::string()
                   : "[outside] the text from before the edit does not load again";
    }
    if (after != before) {
        return "[outside] taken back, but changed the document\n  before: " + before.Shown() +
               "\n  after: " + after.Shown();
    }
    if (const std::string differs = Differing(answers, Answers(subject, document));
        !differs.empty()) {
        return "[kept] taken back, but the document answers otherwise:" + differs;
    }
    return {};
}

// Drives a document that the subject has made or loaded, after the calls in `done`.
std::string DriveFrom(const Subject& subject, const ComPtr<IXMLInfo>& document,
                      const ComPtr<IXMLManager>& manager, std::uint64_t seed, int steps,
                      std::string done) {
    static const Call reload = {
        "LoadXML", true,
        [](const ComPtr<IXMLInfo>& document, Arguments& arguments, VARIANT_BOOL* result) {
            return document->LoadXML(arguments.TextLike(Render(document).text), result);
        }};
    std::mt19937_64 random(seed);
    // Now and then a load, and where the document hands out its DOM, an edit through that.
    const std::size_t now = subject.calls.size() / 8 + 1;
    const std::size_t choices = subject.calls.size() + now * (subject.dom ? 2 : 1);
    bool unwritten = false;
    for (int step = 0; step < steps; ++step) {
        const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, choices - 1)(random);
        Arguments arguments(random);
        if (pick >= subject.calls.size() + now) {
            if (std::string finding = EditFromOutside(subject, document, manager, arguments);
                !finding.empty()) {
                const std::size_t tag = finding.find(']') + 2;
                return finding.substr(0, tag) + subject.name + "::an edit through the DOM (" +
                       arguments.described() + ") after " + done + "\n  " + finding.substr(tag);
            }
            done += "an edit through the DOM ";
            continue;
        }
        const Call& call = pick < subject.calls.size() ? subject.calls[pick] : reload;
        const Rendering before = Render(document);
        const std::string answers = Answers(subject, document);
        VARIANT_BOOL result = kUnwritten;
        HRESULT code = E_UNEXPECTED;
        std::optional<std::string> thrown;
        try {
            code = call.run(document, arguments, &result);
        } catch (const char* text) {
            thrown = text;
        }
        const bool succeeded =
            !thrown && code == S_OK && result == (call.flagged ? VARIANT_TRUE : kUnwritten);
        // A message document takes a text that holds no message it knows, and says so by E_FAIL
        // beside VARIANT_TRUE, so that the parts of the text can still be read. What follows is
        // no longer that document's business.
        if (&call == &reload && !thrown && code == E_FAIL && result == VARIANT_TRUE) break;
        const std::string finding = subject.name + "::" + call.name + "(" + arguments.described() +
                                    ") after " + done + "\n  ";
        if (!arguments.noted().empty()) return "[outside] " + finding + arguments.noted();
        const Rendering after = Render(document);
        if (!succeeded) {
            const std::string outcome = "failed (" + Hex(code) + ", flag " +
                                        std::to_string(result) +
                                        (thrown ? ", thrown " + *thrown : "") + ")";
            if (after != before) {
                return "[unchanged] " + finding + outcome +
                       " but changed the document\n  before: " + before.Shown() +
                       "\n  after: " + after.Shown();
            }
            if (const std::string differs = Differing(answers, Answers(subject, document));
                !differs.empty()) {
                return "[kept] " + finding + outcome +
                       " but changed what the document answers:" + differs;
            }
            if (&call == &reload && !thrown) {
                if (const std::string reason = ReasonOf(document); !reason.empty()) {
                    return "[reason] " + finding + outcome + " without a reason: " + reason;
                }
            }
            continue;
        }
        done += call.name + " ";
        if (after.code != S_OK) {
            return "[set] " + finding + "succeeded, but GetXML gives " + after.Shown();
        }
        const ComPtr<IXMLInfo> fresh = subject.make(manager);
        const Outcome loaded = Load(fresh, after.text);
        if (loaded != kSucceeded) {
            return "[set] " + finding +
                   "succeeded, but a fresh document does not load its text: " + ErrorOf(fresh) +
                   "\n  " + Cut(after.text);
        }
        const Rendering again = Render(fresh);
        if (again != after) {
            return "[get] " + finding +
                   "succeeded, but its text renders otherwise after a load\n  text: " +
                   after.Shown() + "\n  again: " + again.Shown();
        }
        // A value that no text holds is answered for until the next load.
        if (&call == &reload) unwritten = false;
        if (arguments.unwritable()) {
            done += "(with a value that no text holds) ";
            unwritten = true;
            continue;
        }
        if (call.readBack) {
            if (const std::string differs = call.readBack(fresh); !differs.empty()) {
                return "[set] " + finding +
                       "succeeded, but a fresh document that loads its text reads " + differs +
                       "\n  " + Cut(after.text);
            }
        }
        if (const std::string differs =
                Differing(Answers(subject, fresh, false), Answers(subject, document, false),
                          "fresh:", "this:");
            !unwritten && !differs.empty()) {
            return "[get] " + finding +
                   "succeeded, but answers otherwise than a fresh document that loads its text:" +
                   differs + "\n  " + Cut(after.text);
        }
    }
    return {};
}

}  // namespace

std::string Drive(const Subject& subject, const ComPtr<IXMLManager>& manager, std::uint64_t seed,
                  int steps) {
    return DriveFrom(subject, subject.make(manager), manager, seed, steps, {});
}

std::string DriveLoaded(const Subject& subject, const ComPtr<IXMLManager>& manager,
                        const PeerTexts& peers, const std::string& text, std::uint64_t seed,
                        int steps) {
    const ComPtr<IXMLInfo> document = subject.make(manager);
    std::string finding = subject.name + "::LoadXML of a peer's text";
    // Half of the texts meet a document that has been used, as a frame reuses one.
    if (seed % 2 == 0) {
        if (std::string driven = DriveFrom(subject, document, manager, seed ^ 0x5eed, 3, {});
            !driven.empty()) {
            return driven;
        }
        finding += " after a few calls";
    }
    finding += "\n  " + Cut(text) + "\n  ";
    const Rendering before = Render(document);
    const std::string answers = Answers(subject, document);
    VARIANT_BOOL result = kUnwritten;
    HRESULT code = E_UNEXPECTED;
    bool thrown = false;
    try {
        code = document->LoadXML(Bstr(text), &result);
    } catch (const char*) {
        thrown = true;
    }
    // A message document keeps a text without a message that it knows, and says so.
    if (!thrown && code == E_FAIL && result == VARIANT_TRUE) return {};
    if (thrown || code != S_OK || result != VARIANT_TRUE) {
        const std::string outcome =
            "failed (" + Hex(code) + ", flag " + std::to_string(result) + ")";
        const Rendering after = Render(document);
        if (after != before) {
            return "[unchanged] " + finding + outcome +
                   " but changed the document\n  before: " + before.Shown() +
                   "\n  after: " + after.Shown();
        }
        if (const std::string differs = Differing(answers, Answers(subject, document));
            !differs.empty()) {
            return "[kept] " + finding + outcome +
                   " but changed what the document answers:" + differs;
        }
        if (const std::string reason = ReasonOf(document); !thrown && !reason.empty()) {
            return "[reason] " + finding + outcome + " without a reason: " + reason;
        }
        return {};
    }
    const Rendering rendered = Render(document);
    if (rendered.code != S_OK) {
        return "[set] " + finding + "succeeded, but GetXML gives " + rendered.Shown();
    }
    const bool whole = std::ranges::find(subject.rewritten, "*") != subject.rewritten.end();
    const std::string read = peers.Essence(text, subject.rewritten);
    const std::string wrote = peers.Essence(rendered.text, subject.rewritten);
    if (!whole && wrote != read) {
        return "[get] " + finding +
               "succeeded, but GetXML writes another text\n  read:  " + Cut(read) +
               "\n  wrote: " + Cut(wrote);
    }
    const ComPtr<IXMLInfo> fresh = subject.make(manager);
    if (Load(fresh, rendered.text) != kSucceeded) {
        return "[set] " + finding +
               "succeeded, but a fresh document does not load its text: " + ErrorOf(fresh) +
               "\n  " + Cut(rendered.text);
    }
    if (const Rendering again = Render(fresh); again != rendered) {
        return "[get] " + finding +
               "succeeded, but its text renders otherwise after a load\n  text: " +
               rendered.Shown() + "\n  again: " + again.Shown();
    }
    if (const std::string differs = Differing(Answers(subject, fresh, false),
                                              Answers(subject, document, false), "fresh:", "this:");
        !differs.empty()) {
        return "[get] " + finding +
               "succeeded, but answers otherwise than a fresh document that loads its text:" +
               differs;
    }
    // What a Recv or Get reads, its Send or Set writes again: each value that it writes must be
    // the text's. It writes it into a blank document and into one that the same call has written
    // with other values first; what it wrote is what both then hold, and one did not before.
    const auto held = peers.Values(text);
    std::mt19937_64 random(seed);
    for (const Call& call : subject.calls) {
        if (!call.resend) continue;
        const ComPtr<IXMLInfo> blank = subject.make(manager);
        const auto unwritten = peers.Values(Render(blank).text);
        const ComPtr<IXMLInfo> other = subject.make(manager);
        Arguments arguments(random);
        VARIANT_BOOL result = kUnwritten;
        call.run(other, arguments, &result);
        const auto otherwise = peers.Values(Render(other).text);
        const auto written = call.resend(document, blank);
        const auto writtenOver = call.resend(document, other);
        if (!written) continue;
        const auto over = writtenOver ? peers.Values(*writtenOver) : decltype(held)();
        std::string differs;
        for (const auto& entry : peers.Values(*written)) {
            // Named, not bound, so that the lambdas below may use them.
            const std::string& path = entry.first;
            const std::string& value = entry.second;
            const auto changed = [&](const auto& before) {
                const auto at = before.find(path);
                return at == before.end() || at->second != value;
            };
            const auto again = over.find(path);
            const bool same = again != over.end() && again->second == value;
            const auto peer = held.find(path);
            // A flag's true may be written either way, a UUID in either case, and a communication
            // error by its number. A text that no schema validates may have blanks around a
            // number.
            const auto alike = [&](const std::string& one, const std::string& other) {
                return one == other || Trimmed(one) == other || SameUuid(one, other) ||
                       ((one == "1" || one == "-1") && (other == "1" || other == "-1")) ||
                       (path.ends_with("}communicationError") && NameOfError(one) == other);
            };
            const bool reformed = std::ranges::any_of(
                call.reformed, [&](const std::string& name) { return path.ends_with('}' + name); });
            if ((changed(unwritten) || (same && changed(otherwise))) && !reformed &&
                peer != held.end() && !alike(peer->second, value)) {
                differs += "\n  " + path + ": \"" + value + "\" for \"" + peer->second + '"';
            }
        }
        if (!differs.empty()) {
            return "[get] " + subject.name + "::" + call.name +
                   " of what the matching Get or Recv read from " + Cut(text) +
                   "\n  succeeded, but writes other values" + differs;
        }
    }
    const std::string driven =
        DriveFrom(subject, document, manager, seed, steps, "LoadXML of a peer's text ");
    return driven.empty() ? driven : driven + "\n  the peer's text: " + Cut(text);
}

}  // namespace zel::contract
