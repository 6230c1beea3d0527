#include <cmath>
#include <functional>

#include "FFH1Test.h"

namespace zel {
namespace {

class Values : public FFH1Test {};

// Each of these VARIANTs goes to an attribute whose schema type is a number or a set of numbers.
TEST_F(Values, ThatTheirAttributeCannotHoldAreRefusedAndChangeNothing) {
    Variant currency;
    currency.vt = VT_CY;
    currency.cyVal.int64 = 15000;
    Variant wide;
    wide.vt = VT_I8;
    wide.llVal = INT64_C(4294967296);
    LONG target = -1;
    Variant byReference;
    byReference.vt = VT_BYREF | VT_I4;
    byReference.byref = &target;
    const std::pair<const char*, Variant> hostile[] = {
        {"NaN", Variant(std::nan(""))},
        {"infinity", Variant(-INFINITY)},
        {"currency", currency},
        {"date", Variant::OfDate(38353.5)},
        {"8-byte integer", wide},
        {"abc", Variant("abc")},
        {"null", Variant(VT_NULL, 0)},
        {"bytes", Variant::OfBytes(std::vector<std::uint8_t>{1, 2})},
    };
    const Variant none;
    using Send = std::function<Outcome(const VARIANT&)>;
    const std::tuple<const char*, CommunicationContent, Send> calls[] = {
        {"sequenceTime", SequenceBegin,
         [&](const VARIANT& v) { return Do(&I::SendSequenceBegin, "r"_b, v, none); }},
        {"delayTime", SequenceBegin,
         [&](const VARIANT& v) { return Do(&I::SendSequenceBegin, "r"_b, none, v); }},
        {"versionOd", FmsInitiateResponse,
         [&](const VARIANT& v) {
             return Do(&I::SendFmsInitiateResponse, "r"_b, v, none, none, none);
         }},
        {"profileNumberCalled", FmsInitiateResponse,
         [&](const VARIANT& v) {
             return Do(&I::SendFmsInitiateResponse, "r"_b, none, v, none, none);
         }},
        {"accessProtectionSupportedCalled", FmsInitiateResponse,
         [&](const VARIANT& v) {
             return Do(&I::SendFmsInitiateResponse, "r"_b, none, none, v, none);
         }},
        {"maxFmsPduSendingCalled", FmsInitiateError,
         [&](const VARIANT& v) {
             return Do(&I::SendFmsInitiateError, v, none, "ff"_b, 1, 2, none, "d"_b);
         }},
        {"additionalCode of an initiate error", FmsInitiateError,
         [&](const VARIANT& v) {
             return Do(&I::SendFmsInitiateError, none, none, "ff"_b, 1, 2, v, "d"_b);
         }},
        {"additionalCode of a service error", FmsServiceError,
         [&](const VARIANT& v) { return Do(&I::SendFmsServiceError, "r"_b, 1, 2, v, "d"_b); }},
        {"readAccess of a service error", FmsServiceErrorOd,
         [&](const VARIANT& v) {
             return Do(&I::SendFmsServiceErrorOd, "r"_b, 1, 2, none, "d"_b, v, none, 3);
         }},
        {"index of a GetOD request", FmsGetOdRequestIndexed,
         [&](const VARIANT& v) {
             return Do(&I::SendFmsGetOdRequest, "r"_b, odIndex, VARIANT_TRUE, VARIANT_FALSE, v,
                       none, none);
         }},
        {"writeAccess of a GetOD request", FmsGetOdRequestIndexed,
         [&](const VARIANT& v) {
             return Do(&I::SendFmsGetOdRequest, "r"_b, odIndex, VARIANT_TRUE, VARIANT_FALSE,
                       Variant(1), none, v);
         }},
    };
    for (const auto& [attribute, content, send] : calls) {
        for (const auto& [name, value] : hostile) {
            // The index of a GetOD request may be 8 bytes wide.
            if (content == FmsGetOdRequestIndexed && value.vt == VT_I8) continue;
            document = Make(content);
            const std::string before = XmlOf(document);
            EXPECT_EQ(send(value), kFlagged) << attribute << ", " << name;
            EXPECT_EQ(XmlOf(document), before) << attribute << ", " << name;
        }
        // A value by reference is the value it refers to.
        document = Make(content);
        EXPECT_EQ(send(byReference), kSucceeded) << attribute;
        EXPECT_THAT(XmlOf(document), HasSubstr("=\"-1\"")) << attribute;
    }
}

}  // namespace
}  // namespace zel
