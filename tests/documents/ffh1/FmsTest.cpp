/*
 * Takes the FMS messages of an FFH1 document through sending, delivery and reading, and pins down
 * what happens to incomplete or odd ones. Fms holds one set of out-values and Recv helpers that
 * mark many of them as stale before the call, so a test can tell a value that was written from one
 * left alone. Not everything is reset, and some expectations rest on a value kept from an earlier
 * read. Hand-written texts cover what the Send methods would not produce.
 */
#include "FFH1Test.h"

namespace zel {
namespace {

// VARIANT_TRUE is -1, and a VARIANT holding it is written as that number: attributes made from
// kTrue read "-1". A plain VARIANT_BOOL argument is written as "1" instead.
const Variant kTrue(VT_BOOL, VARIANT_TRUE);
const std::string kData = R"(<fdt:CommunicationData byteArray="0aff"/>)";

// Out-values and calls shared by the tests. Several members stand for different things in
// different messages, so look at the argument list of the call to see what one holds.
class Fms : public FFH1Test {
protected:
    // Index, read access and write access.
    auto Access() const { return std::tuple(Show(index), Show(read), Show(write)); }
    // After this, kStale means that a method left the value alone and kEmpty that it wrote an
    // empty one. Without the preset the two could not be told apart.
    void MakeStale() {
        for (Variant* each : {&index, &subIndex, &read, &write, &code}) *each = Stale();
    }

    // The option and the address are not reset here, so they keep the values of an earlier call if
    // the method does not write them. The password goes into text.
    Outcome RecvInitiate() {
        MakeStale();
        return Do(&I::RecvFmsInitiateRequest, &option, reference.put(), tag.put(), &index, &read,
                  &write, text.put(), &link, &node, &selector, vfdTag.put());
    }
    // The access rights come before the index in the argument list, unlike in RecvInitiate and
    // RecvGetOd. All are VARIANTs, so a swap would compile.
    Outcome RecvRead() {
        MakeStale();
        return Do(&I::RecvFmsReadRequest, reference.put(), &subIndex, &read, &write, &index);
    }
    Outcome RecvWrite() {
        MakeStale();
        return Do(&I::RecvFmsWriteRequest, reference.put(), &subIndex, &read, &write, &index,
                  text.put());
    }
    // Only the VARIANTs are made stale: type, all and start carry over from one call to the next.
    Outcome RecvGetOd() {
        MakeStale();
        return Do(&I::RecvFmsGetOdRequest, reference.put(), &type, &all, &start, &index, &read,
                  &write);
    }
    // The argument tells the method which form of error to read: VARIANT_TRUE asks for the common
    // form, VARIANT_FALSE for the one about the object dictionary.
    Outcome RecvServiceError(VARIANT_BOOL nonOdError) {
        MakeStale();
        // 9 occurs in none of the errors that the tests send, so finding it afterwards means that
        // no class or code was read.
        errorClass = errorCode = 9;
        return Do(&I::RecvFmsServiceError, reference.put(), &nonOdError, &errorClass, &errorCode,
                  &code, text.put(), &index);
    }

    Variant index, subIndex, read, write, code;
    // text takes the password, the data, the details or the model name, and vfdTag also takes the
    // revision of an identify response.
    Bstr text, vfdTag;
    FFConnectOption option = VCRSelector;
    FFGetOdRequestType type = odPi;
    VARIANT_BOOL all = kUntouched, start = kUntouched;
    BYTE errorClass = 9, errorCode = 9;
};

TEST_F(Fms, InitiateMessagesTravel) {
    // The three null members produce no attributes. The numbers become linkId, nodeId and
    // selector, as in kAddress.
    FFH1FmsInitiateInfo info = {nullptr, nullptr, nullptr, -1, 2, 3};
    // The VFD tag comes before the device tag here, while RecvFmsInitiateRequest hands them out in
    // the opposite order. "V" and "T" show which is which.
    Send(FmsInitiateRequest, &I::SendFmsInitiateRequest, "r"_b, "FBAPConnect"_b, "V"_b, "T"_b,
         &info);
    Deliver(Element("fms:FmsInitiateRequest", R"(connectOption="FBAPConnect" fdt:tag="T")",
                    kAddress + R"(<fftypes:VfdTag vfdTag="V"/>)"),
            FmsInitiateRequest);
    EXPECT_EQ(RecvInitiate(), kSucceeded);
    // A password that is not in the message comes back as null, not as an empty string.
    EXPECT_EQ(std::tuple(option, reference.text(), tag.text(), vfdTag.text(), text.get()),
              std::tuple(FBAPConnect, "r", "T", "V", nullptr));
    EXPECT_EQ(Address(), std::tuple(-1, 2, 3));
    EXPECT_EQ(Access(), std::tuple(kEmpty, kEmpty, kEmpty));

    Send(FmsInitiateResponse, &I::SendFmsInitiateResponse, "r"_b, Variant(1), Variant(2), kTrue,
         Variant(4));
    Deliver(Element("fms:FmsInitiateResponse",
                    R"(fftypes:versionOd="1" profileNumberCalled="2")"
                    R"( accessProtectionSupportedCalled="-1" passwordAndAccessGroupsCalled="4")"),
            FmsInitiateResponse);
    // Reading hands out only the reference, so the four values just sent can be checked in the
    // text alone.
    EXPECT_EQ(Do(&I::RecvFmsInitiateResponse, reference.put()), kSucceeded);
    EXPECT_EQ(reference.text(), "r");
    // Empty VARIANTs leave their attributes out altogether, instead of writing them as "".
    const Variant none;
    Send(FmsInitiateResponse, &I::SendFmsInitiateResponse, "r"_b, none, none, none, none);
    Deliver(Element("fms:FmsInitiateResponse", ""));

    // This message has no reference. 255 is the largest code that fits the BYTE in which it is
    // read back.
    Send(FmsInitiateError, &I::SendFmsInitiateError, Variant(1), Variant(2), "ff"_b, 3, 255,
         Variant(5), "d"_b);
    Deliver(R"(<fms:FmsInitiateError maxFmsPduSendingCalled="1" maxFmsPduReceivingCalled="2")"
            R"( fftypes:fmsFeaturesSupported="ff"><fms:CommonErrorType><fms:ErrorInfo)"
            R"( errorClass="3" errorCode="255" additionalCode="5" additionalDescription="d"/>)"
            R"(</fms:CommonErrorType></fms:FmsInitiateError>)",
            FmsInitiateError);
    EXPECT_EQ(Do(&I::RecvFmsInitiateError, &errorClass, &errorCode), kSucceeded);
    EXPECT_EQ(std::tuple(errorClass, errorCode), std::tuple(3, 255));
    Send(FmsInitiateError, &I::SendFmsInitiateError, none, none, ""_b, 3, 4, none, ""_b);
    Deliver(R"(<fms:FmsInitiateError><fms:CommonErrorType><fms:ErrorInfo errorClass="3")"
            R"( errorCode="4"/></fms:CommonErrorType></fms:FmsInitiateError>)");
}

TEST_F(Fms, AnInitiateRequestWithoutItsChildrenIsFlaggedOnReadingAndGetsThemFromASend) {
    // The zeroed structure matters below: its address 0, 0, 0 can be told from the -1 that stands
    // for a missing address.
    FFH1FmsInitiateInfo info = {};
    const auto send = [&](BSTR reference) {
        return Do(&I::SendFmsInitiateRequest, reference, "NMAAccess"_b, "V"_b, "T"_b, &info);
    };
    // The element has its attributes but neither an address nor a VfdTag child.
    Receive(Element("fms:FmsInitiateRequest",
                    "connectOption='' fdt:tag='' versionOdCalling='1' profileNumberCalling='2'"
                    " accessProtectionSupportedCalling='3' passwordAndAccessGroupsCalling='4'"));
    EXPECT_EQ(RecvInitiate(), kFlagged);
    // The missing children read as -1, as text for the VFD tag and as numbers for the address,
    // while the attributes that are there are still handed out. So a flagged call does fill its
    // out-values.
    EXPECT_EQ(std::tuple(option, tag.text(), text.text(), vfdTag.text()),
              std::tuple(VCRSelector, "", "4", "-1"));
    EXPECT_EQ(Access(), std::tuple(Text("1"), Text("2"), Text("3")));
    EXPECT_EQ(Address(), std::tuple(-1, -1, -1));

    const std::string before = XmlOf(document);
    // The reference cannot be written, and the send must fail before it has created any of the
    // missing children. The comparison of the whole text shows that none is left.
    EXPECT_EQ(send("\x01"_b), kFailedTrue);
    EXPECT_EQ(XmlOf(document), before);
    EXPECT_EQ(send("r"_b), kSucceeded);
    EXPECT_EQ(RecvInitiate(), kSucceeded);
    EXPECT_EQ(std::tuple(option, tag.text(), vfdTag.text()), std::tuple(NMAAccess, "T", "V"));
    // The zeros of info have replaced the -1 values, so the send has made the address element and
    // filled it.
    EXPECT_EQ(Address(), std::tuple(0, 0, 0));

    // This time the tag attribute is missing too, and the send has to add it.
    Receive(Element("fms:FmsInitiateRequest", "connectOption=''"));
    EXPECT_EQ(send("r"_b), kSucceeded);
    EXPECT_THAT(MessageOf(document), HasSubstr(R"( fdt:tag="T">)"));
}

TEST_F(Fms, AnAbortRequestTravels) {
    FFAbortIdentifier identifier{};
    const auto recv = [&] {
        return Do(&I::RecvFmsAbortRequest, reference.put(), &identifier, &errorCode, text.put());
    };
    // 200 lies above the range of a signed 8-bit char, so a reason passed through one would come
    // back negative.
    Send(FmsAbortRequest, &I::SendFmsAbortRequest, "r"_b, "FAS"_b, 200, "d"_b);
    Deliver(Element("fms:FmsAbortRequest",
                    R"(abortIdentifier="FAS" abortReason="200" abortDetail="d")"),
            FmsAbortRequest);
    EXPECT_EQ(recv(), kSucceeded);
    EXPECT_EQ(std::tuple(reference.text(), identifier, errorCode, text.text()),
              std::tuple("r", FAS, 200, "d"));
    // The schema and the read both accept blanks around the name.
    DeliverAltered(R"(abortIdentifier="FAS")", R"(abortIdentifier=" FAS ")");
    // The last read already left FAS here. Another value has to go in first, or the check could
    // pass without a read.
    identifier = FMSUSER;
    EXPECT_EQ(recv(), kSucceeded);
    EXPECT_EQ(identifier, FAS);
    // A null detail leaves the attribute out, but a reason of 0 is written.
    Send(FmsAbortRequest, &I::SendFmsAbortRequest, "r"_b, "DLL"_b, 0, nullptr);
    Deliver(Element("fms:FmsAbortRequest", R"(abortIdentifier="DLL" abortReason="0")"));

    // A request names its identifier: what is no name reads as the first one, as peers expect.
    Receive(Element("fms:FmsAbortRequest", "abortIdentifier='2' abortReason='256'"));
    EXPECT_EQ(recv(), kFlagged);
    // 256 does not fit a BYTE, so the code keeps the 200 of the earlier read. The identifier "2"
    // is a number and no name, and becomes FMSUSER.
    EXPECT_EQ(std::tuple(identifier, errorCode), std::tuple(FMSUSER, 200));
}

TEST_F(Fms, AnAbortIndicationHasItsIdentifierAsANameOrANumber) {
    // Unlike a request, an indication may give the identifier as a number: "2" is read as FAS.
    for (const auto& [name, expected] :
         {std::pair("FMSUSER", FMSUSER), {"FMS", FMS}, {"FAS", FAS}, {"DLL", DLL}, {"2", FAS}}) {
        Receive(Element(
            "fms:FmsAbortIndication",
            std::string(
                "locallyGenerated='1' abortReason='200' abortDetail='d' abortIdentifier='") +
                name + "'"));
        auto identifier = FFAbortIdentifier(9);
        // The method takes a char for the reason. Where char is signed, 200 arrives as -56, and
        // the conversion to BYTE below restores it.
        char reason = 0;
        EXPECT_EQ(
            Do(&I::RecvFmsAbortIndication, reference.put(), &all, &identifier, &reason, text.put()),
            kSucceeded);
        EXPECT_EQ(std::tuple(Content(), identifier, all, BYTE(reason), text.text()),
                  std::tuple(FmsAbortIndication, expected, VARIANT_TRUE, 200, "d"));
    }
    // A text that is neither a name nor a number is not read as 0.
    for (const char* name : {"fas", ""}) {
        // "fas" differs from a known name only by its case, and that is enough to leave the
        // identifier at 9.
        Receive(Element("fms:FmsAbortIndication", "abortIdentifier='" + std::string(name) + "'"));
        auto identifier = FFAbortIdentifier(9);
        char reason = 0;
        EXPECT_EQ(
            Do(&I::RecvFmsAbortIndication, reference.put(), &all, &identifier, &reason, text.put()),
            kFlagged)
            << name;
        EXPECT_EQ(identifier, 9);
    }
}

TEST_F(Fms, ReadAndWriteMessagesTravel) {
    const auto access = [](const std::string& attributes) {
        return "<fms:AccessSpecificationVar><fftypes:Index " + attributes +
               R"(/></fms:AccessSpecificationVar><fftypes:SubIndex subIndex="7"/>)";
    };
    // The largest 32-bit index does not fit VT_I4 and comes back as text, whereas the 400 of the
    // write request below comes back as a number. The rights depend on the message: read 1 and
    // write 0 here, the reverse there.
    Send(FmsReadRequest, &I::SendFmsReadRequest, "r"_b, UINT32_MAX, 7);
    Deliver(Element("fms:FmsReadRequest", "",
                    access(R"(fdt:index="4294967295" fdt:readAccess="1" fdt:writeAccess="0")")),
            FmsReadRequest);
    EXPECT_EQ(RecvRead(), kSucceeded);
    EXPECT_EQ(Access(), std::tuple(Text("4294967295"), Text("1"), Text("0")));
    EXPECT_EQ(std::tuple(reference.text(), Show(subIndex)), std::tuple("r", Long(7)));

    const Bstr bytes("0aff");
    // The send takes the address of a BSTR, so it needs a variable of that type. This one is a
    // plain pointer that frees nothing, and bytes has to outlive the call.
    BSTR data = bytes;
    Send(FmsWriteRequest, &I::SendFmsWriteRequest, "r"_b, 400, 7, &data);
    Deliver(Element("fms:FmsWriteRequest", "",
                    access(R"(fdt:index="400" fdt:readAccess="0" fdt:writeAccess="1")") + kData),
            FmsWriteRequest);
    EXPECT_EQ(RecvWrite(), kSucceeded);
    EXPECT_EQ(std::tuple(Show(index), Show(subIndex), text.text()),
              std::tuple(Long(400), Long(7), "0aff"));
    // The document holds a write request, so both reads miss their element. They fail with
    // different outcomes, and callers may see either.
    EXPECT_EQ(RecvRead(), kFailed);
    EXPECT_EQ(Do(&I::RecvFmsReadResponse, reference.put(), text.put()), kFailedTrue);

    Send(FmsReadResponse, &I::SendFmsReadResponse, "r"_b, bytes);
    Deliver(Element("fms:FmsReadResponse", "", kData), FmsReadResponse);
    EXPECT_EQ(Do(&I::RecvFmsReadResponse, reference.put(), text.put()), kSucceeded);
    EXPECT_EQ(std::tuple(reference.text(), text.text()), std::tuple("r", "0aff"));
}

TEST_F(Fms, ARequestThatLacksAPartIsFlagged) {
    const auto access = [](const std::string& child) {
        return "<fms:AccessSpecificationVar>" + child + "</fms:AccessSpecificationVar>";
    };
    const std::string indexed = access("<fftypes:Index fdt:index='1'/>");
    const std::string sub = "<fftypes:SubIndex/>";
    // Outcomes for the same children in a read and in a write request. flags is the expected value
    // of both access rights, and kStale marks what must be left alone.
    struct Row {
        std::string children;
        Outcome read, write;
        Shown index, flags, subIndex;
    };
    // Each row lacks a different part. Without SubIndex only the write is flagged, though neither
    // finds a sub-index. Data is needed by the write alone. An Index without a number still gives
    // empty rights, but with no Index at all the rights stay stale too.
    const Row rows[] = {
        {indexed + sub + kData, kSucceeded, kSucceeded, Long(1), kEmpty, kEmpty},
        {indexed + kData, kSucceeded, kFlagged, Long(1), kEmpty, kStale},
        {indexed + sub, kSucceeded, kFlagged, Long(1), kEmpty, kEmpty},
        {access("<fftypes:Index/>") + sub + kData, kFlagged, kFlagged, kStale, kEmpty, kEmpty},
        {access("<fms:VariableName/>") + sub + kData, kFlagged, kFlagged, kStale, kStale, kEmpty},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.children);
        // Both requests go into one text, so each method has to pick its own element.
        Receive(Element("fms:FmsReadRequest", "", row.children) +
                Element("fms:FmsWriteRequest", "", row.children));
        EXPECT_EQ(RecvRead(), row.read);
        EXPECT_EQ(RecvWrite(), row.write);
        // These are the values of RecvWrite, as its MakeStale has wiped what RecvRead handed out.
        EXPECT_EQ(Access(), std::tuple(row.index, row.flags, row.flags));
        EXPECT_EQ(Show(subIndex), row.subIndex);
    }
}

TEST_F(Fms, AnIdentifyResponseTravels) {
    Send(FmsIdentifyResponse, &I::SendFmsIdentifyResponse, "r"_b, "V"_b, "M"_b, "1.0"_b);
    Deliver(Element("fms:FmsIdentifyResponse", R"(fdt:vendor="V" modelName="M" revision="1.0")"),
            FmsIdentifyResponse);
    // The members serve as vendor, model name and revision here, in this order.
    EXPECT_EQ(Do(&I::RecvFmsIdentifyResponse, reference.put(), tag.put(), text.put(), vfdTag.put()),
              kSucceeded);
    EXPECT_EQ(std::tuple(reference.text(), tag.text(), text.text(), vfdTag.text()),
              std::tuple("r", "V", "M", "1.0"));
}

TEST_F(Fms, EveryStatusTravels) {
    FFLogicalStatus logical{};
    FFPhysicalStatus physical{};
    const auto recv = [&] {
        return Do(&I::RecvFmsStatusResponse, reference.put(), &logical, &physical, code.put());
    };
    // Counts through both enumerations at once, so the names below have to stay in the order of
    // their values, 0 to 3.
    int value = 0;
    // Each string starts inside the logicalStatus attribute, whose name is put before it further
    // down.
    for (const std::string names :
         {R"("stateChangesAllowed" physicalStatus="operational")",
          R"("limitedServicesPermitted" physicalStatus="partiallyOperational")",
          R"("odLoadingNonInteracting" physicalStatus="inoperable")",
          R"("odLoadingInteracting" physicalStatus="needsCommissioning")"}) {
        Send(FmsStatusResponse, &I::SendFmsStatusResponse, "r"_b, FFLogicalStatus(value),
             FFPhysicalStatus(value), "d"_b);
        Deliver(Element("fms:FmsStatusResponse", "logicalStatus=" + names + R"( localDetail="d")"),
                FmsStatusResponse);
        EXPECT_EQ(recv(), kSucceeded);
        EXPECT_EQ(std::tuple(int(logical), int(physical), Show(code)),
                  std::tuple(value, value, Text("d")));
        ++value;
    }
    // A value without a name would leave a status that the schema refuses.
    document = Make(FmsStatusResponse);
    const std::string before = XmlOf(document);
    // The loop above used 0 to 3, so 4 and -1 lie just outside on either side. Each is paired with
    // a valid status, so one bad value must keep the good one and the reference from being
    // written.
    for (const auto& [logical, physical] : {std::pair(FFLogicalStatus(4), operational),
                                            {stateChangesAllowed, FFPhysicalStatus(-1)}}) {
        EXPECT_EQ(Do(&I::SendFmsStatusResponse, "r"_b, logical, physical, nullptr), kFlagged);
        EXPECT_EQ(XmlOf(document), before);
    }
    // Also where no schema would refuse it.
    Receive(Element("fms:FmsStatusResponse", "logicalStatus='' physicalStatus=''"));
    const std::string unchecked = XmlOf(document);
    EXPECT_EQ(Do(&I::SendFmsStatusResponse, "r"_b, FFLogicalStatus(4), operational, nullptr),
              kFlagged);
    EXPECT_EQ(XmlOf(document), unchecked);
    // A name in another case is none that the table knows: the value stays, and the flag says so.
    Receive("<fms:FmsStatusResponse physicalStatus='Operational'/>");
    EXPECT_EQ(recv(), kFlagged);
    // needsCommissioning is left over from the last round of the loop above. The missing detail is
    // still written, as an empty VARIANT.
    EXPECT_EQ(std::tuple(physical, Show(code)), std::tuple(needsCommissioning, kEmpty));
}

// The argument is the name of an element together with its attributes, and the element is closed
// here. The two flags are fixed, so they must agree with what the tests send.
std::string GetOdRequest(const std::string& access) {
    return Element("fms:FmsGetOdRequest", R"(allAttributes="1" startFlag="0")",
                   "<fms:AccessSpecificationOd><" + access + "/></fms:AccessSpecificationOd>");
}

TEST_F(Fms, GetOdMessagesTravel) {
    const auto send = [&](CommunicationContent content, FFGetOdRequestType kind,
                          const Variant& id) {
        // The start flag is 1, not VARIANT_TRUE, so it is written as "0". The empty read right
        // leaves no attribute.
        Send(content, &I::SendFmsGetOdRequest, "r"_b, kind, VARIANT_TRUE, 1, id, Variant(), kTrue);
    };
    send(FmsGetOdRequestIndexed, odIndex, Variant(5));
    // Named and indexed requests share one element, so the delivered text is detected as the named
    // kind although it was sent as the indexed one.
    Deliver(GetOdRequest(R"(fftypes:Index fdt:index="5" fdt:writeAccess="-1")"),
            FmsGetOdRequestNamed);
    EXPECT_EQ(RecvGetOd(), kSucceeded);
    EXPECT_EQ(std::tuple(reference.text(), type, all, start),
              std::tuple("r", odIndex, VARIANT_TRUE, VARIANT_FALSE));
    EXPECT_EQ(Access(), std::tuple(Long(5), kEmpty, Text("-1")));

    // A start index is written to the same Index element as odIndex, and the write right passed
    // with it is dropped, as it is for the domain below, which goes into VariableName.
    send(FmsGetOdRequestIndexed, odStartIndex, Variant(5));
    Deliver(GetOdRequest(R"(fftypes:Index fdt:index="5")"));
    send(FmsGetOdRequestNamed, odDomain, Variant("n"));
    Deliver(GetOdRequest(R"(fms:VariableName fdt:name="n")"));

    Send(FmsGetOdResponse, &I::SendFmsGetOdResponse, "r"_b, VARIANT_TRUE, 255, "0aff"_b);
    Deliver(Element("fms:FmsGetOdResponse", R"(moreFollows="1" numberOfObjectDescriptions="255")",
                    kData),
            FmsGetOdResponse);
}

TEST_F(Fms, AGetOdRequestIsReadFromTheElementOfItsKind) {
    for (const auto& [name, kind] : {std::pair("VariableName", odVariable),
                                     {"VariableListName", odVariableList},
                                     {"DomainName", odDomain},
                                     {"EventName", odEvent},
                                     {"PiName", odPi},
                                     {"StartIndex", odStartIndex}}) {
        // The element has both a name and an index, so the result shows which attribute the method
        // chose for the kind.
        Receive(GetOdRequest(std::string("fms:") + name + " fdt:name='n' fdt:index='5'"));
        EXPECT_EQ(RecvGetOd(), kSucceeded);
        EXPECT_EQ(type, kind);
        EXPECT_EQ(Access(), std::tuple(kind == odStartIndex ? Long(5) : Text("n"), kEmpty, kEmpty));
    }
}

TEST_F(Fms, AGetOdMethodFlagsAMissingElement) {
    const Variant five(5);
    // The kind does not fit the element in the template, or, with Abort, there is no request to
    // fill.
    for (const auto& [content, kind] : {std::pair(FmsGetOdRequestNamed, odIndex),
                                        {FmsGetOdRequestIndexed, odVariable},
                                        {Abort, odIndex}}) {
        document = Make(content);
        EXPECT_EQ(Do(&I::SendFmsGetOdRequest, "r"_b, kind, 0, 0, five, five, five), kFlagged);
    }
    // The request is missing, then empty, then has its Index directly below it instead of inside
    // AccessSpecificationOd. None of the texts has a response with a place for data either.
    for (const std::string& message :
         {Element("Abort", ""),
          Element("fms:FmsGetOdRequest", "") + Element("fms:FmsGetOdResponse", ""),
          Element("fms:FmsGetOdRequest", "", "<fftypes:Index fdt:index='5'/>")}) {
        Receive(message);
        EXPECT_EQ(RecvGetOd(), kFlagged) << message;
        EXPECT_EQ(Show(index), kStale);
        EXPECT_EQ(Do(&I::SendFmsGetOdResponse, "r"_b, 0, 0, ""_b), kFlagged) << message;
    }
}

// A GetOD index may be sent as any VARIANT, and its schema takes 64 bits: one that VT_I4 cannot
// hold is handed out as its text, as that of a read request is.
TEST_F(Fms, AnOdIndexBeyondThirtyTwoBitsIsHandedOutAsItsText) {
    // 3000000000 lies above 2147483647, the largest VT_I4, but fits the VT_UI4 that is sent.
    Send(FmsGetOdRequestIndexed, &I::SendFmsGetOdRequest, "r"_b, odIndex, VARIANT_TRUE, 0,
         Variant(VT_UI4, 3000000000), Variant(), Variant());
    Deliver(GetOdRequest(R"(fftypes:Index fdt:index="3000000000")"));
    EXPECT_EQ(RecvGetOd(), kSucceeded);
    EXPECT_EQ(Show(index), Text("3000000000"));
    for (const std::string name : {"fftypes:Index", "fms:StartIndex"}) {
        Receive(GetOdRequest(name + " fdt:index='4294967295'"));
        EXPECT_EQ(RecvGetOd(), kSucceeded) << name;
        EXPECT_EQ(Show(index), Text("4294967295"));
    }
}

// One that is no number at all is flagged and not handed out.
TEST_F(Fms, AServiceErrorIndexBeyondThirtyTwoBitsIsHandedOutAsItsText) {
    // No ErrorInfo is included, and its absence alone does not flag the call.
    const auto error = [](const std::string& index) {
        return Element(
            "fms:FmsServiceError", "",
            "<fms:OdErrorType><fftypes:Index fdt:index='" + index + "'/></fms:OdErrorType>");
    };
    Send(FmsServiceErrorOd, &I::SendFmsServiceErrorOd, "r"_b, 1, 2, Variant(5), "d"_b, kTrue,
         Variant(), 400);
    // The sent index of 400 is replaced in the text, as a value this far below the range of VT_I4
    // has to come from a peer.
    DeliverAltered(R"(fdt:index="400")", R"(fdt:index="-4294967296")");
    EXPECT_EQ(RecvServiceError(VARIANT_FALSE), kSucceeded);
    EXPECT_EQ(Show(index), Text("-4294967296"));
    Receive(error("9223372036854775807"));
    EXPECT_EQ(RecvServiceError(VARIANT_FALSE), kSucceeded);
    EXPECT_EQ(Show(index), Text("9223372036854775807"));
    // The last of these is one more than the largest signed 64-bit number, which was accepted just
    // above. Digits followed by other text do not count as a number either.
    for (const std::string text : {"5x", "", "9223372036854775808"}) {
        Receive(error(text));
        EXPECT_EQ(RecvServiceError(VARIANT_FALSE), kFlagged) << text;
        EXPECT_EQ(Show(index), kStale);
    }
}

TEST_F(Fms, AServiceErrorIsReadPastCommentsAndInstructionsAndRenderedWithThem) {
    Send(FmsServiceErrorOd, &I::SendFmsServiceErrorOd, "r"_b, 1, 2, Variant(5), "d"_b, kTrue,
         Variant(), 400);
    const std::string xml = WithCommentsBetweenElements(XmlOf(document));
    // Makes sure that a comment and an instruction really stand ahead of ErrorInfo. Otherwise the
    // reads below would prove nothing.
    ASSERT_THAT(xml, HasSubstr("<fms:OdErrorType><!--c--><?p q?><fms:ErrorInfo "));
    // A document without a template has no content of its own, so the kind checked below must come
    // from the text. It is FmsServiceError, although the message was sent as FmsServiceErrorOd.
    document = Make(kWithoutTemplate);
    ASSERT_TRUE(Loads(document, xml));
    EXPECT_EQ(XmlOf(document), xml);
    EXPECT_EQ(std::tuple(Content(), CommunicationReference()),
              std::tuple(FmsServiceError, Reference(S_OK, "r")));
    EXPECT_EQ(RecvServiceError(VARIANT_FALSE), kSucceeded);
    EXPECT_EQ(std::tuple(errorClass, errorCode, Show(code), text.text(), Show(index)),
              std::tuple(1, 2, Text("5"), "d", Long(400)));
}

TEST_F(Fms, EveryStandardResponseTravelsAndIsReadInAnyCase) {
    FFResponseType response{};
    // The names are listed in the order of their enumeration values, starting at 0. The counter
    // moves on only in the last check of each round.
    int value = 0;
    for (const std::string name :
         {"FmsWrite", "FmsDeleteVariableList", "FmsGenericInitiateDownloadSequence",
          "FmsGenericDownloadSegment", "FmsAbort"}) {
        Send(FmsStandardResponse, &I::SendFmsStandardResponse, "r"_b, FFResponseType(value));
        Deliver(Element("fms:FmsStandardResponse", "responseType=\"" + name + '"'),
                FmsStandardResponse);
        // Response types are matched without regard to case, unlike the status names and abort
        // identifiers.
        Receive(Element("fms:FmsStandardResponse", "responseType='" + ToLower(name) + "'"));
        EXPECT_EQ(Do(&I::RecvFmsStandardResponse, reference.put(), &response), kSucceeded);
        EXPECT_EQ(response, value++);
    }
}

TEST_F(Fms, ServiceErrorsTravelAndAreReadInTheFormThatTheCallerAsksFor) {
    const auto error = [&] { return std::tuple(errorClass, errorCode, Show(code), Show(index)); };
    Send(FmsServiceError, &I::SendFmsServiceError, "r"_b, 255, 2, Variant(5), "d"_b);
    Deliver(Element("fms:FmsServiceError", "",
                    R"(<fms:CommonErrorType><fms:ErrorInfo errorClass="255" errorCode="2")"
                    R"( additionalCode="5" additionalDescription="d"/></fms:CommonErrorType>)"),
            FmsServiceError);
    EXPECT_EQ(RecvServiceError(VARIANT_TRUE), kSucceeded);
    // The common form has no index, which is reported as the number -1 and not left alone.
    EXPECT_EQ(error(), std::tuple(255, 2, Text("5"), Long(-1)));
    EXPECT_EQ(std::tuple(reference.text(), text.text()), std::tuple("r", "d"));
    // 1 is not VARIANT_TRUE, so the common error is not read. The call succeeds all the same:
    // class, code and index stay as they were, and only the additional code is emptied.
    EXPECT_EQ(RecvServiceError(1), kSucceeded);
    EXPECT_EQ(error(), std::tuple(9, 9, kEmpty, kStale));

    // The index comes last, after the two rights. The empty additional code, the null description
    // and the empty write right leave no attributes.
    Send(FmsServiceErrorOd, &I::SendFmsServiceErrorOd, "r"_b, 1, 2, Variant(), nullptr, kTrue,
         Variant(), 400);
    Deliver(Element("fms:FmsServiceError", "",
                    R"(<fms:OdErrorType><fms:ErrorInfo errorClass="1" errorCode="2"/>)"
                    R"(<fftypes:Index fdt:index="400" fdt:readAccess="-1"/></fms:OdErrorType>)"),
            FmsServiceError);
    EXPECT_EQ(RecvServiceError(VARIANT_FALSE), kSucceeded);
    EXPECT_EQ(error(), std::tuple(1, 2, kEmpty, Long(400)));

    // With no service error in the document at all the read fails, where a wrong form above still
    // succeeded.
    document = Make(Abort);
    EXPECT_EQ(RecvServiceError(VARIANT_TRUE), kFailedTrue);
}

}  // namespace
}  // namespace zel
