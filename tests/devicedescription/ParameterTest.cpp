/*
 * Checks which XML attribute fills which property of a parameter in the classic and the new
 * dialect, how texts become numbers, flags and meanings, and what Init sets. PropertiesOf collects
 * the properties that hold something into a map, so comparing whole maps also shows that no other
 * property was touched. Read loads one more parameter into the fixture's document and returns its
 * map.
 */
#include <map>

#include "Description.h"

namespace zel {
namespace {

using Properties = std::map<std::string, std::string>;

// The properties that are not "", 0 or VT_EMPTY.
Properties PropertiesOf(const ComPtr<IXMLDevParam>& parameter) {
    Properties properties;
    // Value is deduced from the getter, so one lambda serves strings, variants, numbers and flags.
    const auto note = [&]<class Value>(const char* name,
                                       HRESULT (STDMETHODCALLTYPE IXMLDevParam::*getter)(Value*)) {
        const auto value = Get(parameter, getter);
        // The const belongs here: value is declared const, so decltype gives const std::string,
        // and comparing with the plain type would never match.
        if constexpr (std::is_same_v<decltype(value), const std::string>) {
            // An empty string is left out for a BSTR but kept for a VARIANT, where only "(empty)"
            // counts as unset. This is why lowerlimit="" is expected as a property with the value
            // "".
            if (value != (std::is_same_v<Value, BSTR> ? "" : "(empty)")) properties[name] = value;
        } else if (value != 0) {
            properties[name] = std::to_string(value);
        }
        // Also calls the getter without a place for the result, which must give E_POINTER.
        EXPECT_EQ((parameter.get()->*getter)(nullptr), E_POINTER) << name;
    };
    // The keys follow the getters, not the XML attributes: the attribute hht fills "Hht". A
    // property that is not noted here escapes the map comparisons.
    note("name", &IXMLDevParam::get_name);
    note("storage", &IXMLDevParam::get_storage);
    note("descriptionId", &IXMLDevParam::get_descriptionId);
    note("revision", &IXMLDevParam::get_revision);
    note("Hht", &IXMLDevParam::get_Hht);
    note("pc20rdorder", &IXMLDevParam::get_pc20rdorder);
    note("pc20wrorder", &IXMLDevParam::get_pc20wrorder);
    note("docuorder", &IXMLDevParam::get_docuorder);
    note("tokenizeid", &IXMLDevParam::get_tokenizeid);
    note("updatecycle", &IXMLDevParam::get_updatecycle);
    note("ischannel", &IXMLDevParam::get_ischannel);
    note("isexportedvariable", &IXMLDevParam::get_isexportedvariable);
    note("upperLimit", &IXMLDevParam::get_upperLimit);
    note("lowerLimit", &IXMLDevParam::get_lowerLimit);
    note("unit", &IXMLDevParam::get_unit);
    note("isworking", &IXMLDevParam::get_isworking);
    note("defaultvalue", &IXMLDevParam::get_defaultvalue);
    note("isaudittrail", &IXMLDevParam::get_isaudittrail);
    note("isonlinediagnosis", &IXMLDevParam::get_isonlinediagnosis);
    note("istrend", &IXMLDevParam::get_istrend);
    note("editgroup", &IXMLDevParam::get_editgroup);
    note("description", &IXMLDevParam::get_description);
    note("devicestorage", &IXMLDevParam::get_devicestorage);
    note("isspecialparam", &IXMLDevParam::get_isspecialparam);
    note("parammeaning", &IXMLDevParam::get_parammeaning);
    note("minparam", &IXMLDevParam::get_minparam);
    note("maxparam", &IXMLDevParam::get_maxparam);
    note("unitparam", &IXMLDevParam::get_unitparam);
    note("highhighalarmparam", &IXMLDevParam::get_highhighalarmparam);
    note("highalarmparam", &IXMLDevParam::get_highalarmparam);
    note("lowalarmparam", &IXMLDevParam::get_lowalarmparam);
    note("lowlowalarmparam", &IXMLDevParam::get_lowlowalarmparam);
    note("waitreply", &IXMLDevParam::get_waitreply);
    note("enumvalues", &IXMLDevParam::get_enumvalues);
    note("label", &IXMLDevParam::get_label);
    note("maxLength", &IXMLDevParam::get_maxLength);
    return properties;
}

class Parameter : public DescriptionTest {
protected:
    // The properties of one more parameter with these attributes.
    Properties Read(bool newSchema, const std::string& attributes) {
        // An EXPECT, since GoogleTest's ASSERT macros return without a value and cannot stand in a
        // function that returns one. No text in this fixture names a bus, so leaving out
        // devparschemanew gives the classic dialect.
        EXPECT_TRUE(Loads(document, Text(newSchema ? R"(devparschemanew="1")" : "",
                                         "<DevParams><p " + attributes + "/></DevParams>")));
        // Earlier parameters stay in the document, so the new one is the last.
        return PropertiesOf(Parameters().back());
    }
};

TEST_F(Parameter, EachAttributeFillsOnePropertyInItsDialects) {
    enum Dialect { Classic, NewSchema, Both };
    // Numbers may have blanks around them, a fraction or an exponent: "2.5" gives 2 and "1e1"
    // gives 10. A flag turns any of the non-zero numbers here into -1, even 65536, whose low 16
    // bits are zero, so it must be tested before it is narrowed. For waitreply the value "0" still
    // gives -1. The text goes into the XML unescaped, so the awkward name is given in its escaped
    // form and expected in its plain one.
    const struct {
        Dialect dialect;
        std::string attribute, text, property, value;
    } cases[] = {
        {Both, "name", std::string(kAwkwardInXml), "name", std::string(kAwkward)},
        {Both, "devicestorage", "t", "devicestorage", "t"},
        {Both, "tokenizeid", " -7 ", "tokenizeid", "-7"},
        {Both, "ischannel", "2", "ischannel", "-1"},
        {Both, "isexportedvariable", "65536", "isexportedvariable", "-1"},
        {Both, "lowerlimit", "", "lowerLimit", ""},
        {Both, "upperlimit", "1.50", "upperLimit", "1.50"},
        {Both, "unit", "t", "unit", "t"},
        {Both, "audittrail", "1", "isaudittrail", "-1"},
        {Both, "onlinediagnosis", "1", "isonlinediagnosis", "-1"},
        {Both, "description", "t", "description", "t"},
        {Both, "meaning", "devtyp", "parammeaning", "2"},
        {Both, "unitParam", "t", "unitparam", "t"},
        {Both, "waitreply", "0", "waitreply", "-1"},
        {Both, "maxLength", "7", "maxLength", "7"},
        {Classic, "storage", "t", "storage", "t"},
        {Classic, "descriptionid", "7", "descriptionId", "7"},
        {Classic, "revision", "7", "revision", "7"},
        {Classic, "revision", "2.5", "revision", "2"},
        {Classic, "revision", "1e1", "revision", "10"},
        {Classic, "hht", "7", "Hht", "7"},
        {Classic, "pc20rdorder", "7", "pc20rdorder", "7"},
        {Classic, "pc20wrorder", "7", "pc20wrorder", "7"},
        {Classic, "docuorder", "7", "docuorder", "7"},
        {Classic, "updatecycle", "7", "updatecycle", "7"},
        {Classic, "defaultvalue", "t", "defaultvalue", "t"},
        {Classic, "trend", "1", "istrend", "-1"},
        {Classic, "editgroup", "t", "editgroup", "t"},
        {Classic, "isspecialparam", "1", "isspecialparam", "-1"},
        {Classic, "minParam", "t", "minparam", "t"},
        {Classic, "maxParam", "t", "maxparam", "t"},
        {Classic, "lowlowAlarmParam", "t", "lowlowalarmparam", "t"},
        {Classic, "lowAlarmParam", "t", "lowalarmparam", "t"},
        {Classic, "highAlarmParam", "t", "highalarmparam", "t"},
        {Classic, "highhighAlarmParam", "t", "highhighalarmparam", "t"},
        {NewSchema, "defvalue", "t", "defaultvalue", "t"},
        {NewSchema, "label", "t", "label", "t"},
    };
    for (const auto& row : cases) {
        for (const Dialect dialect : {Classic, NewSchema}) {
            // isworking is -1 unless a classic text says otherwise, so it is expected in every
            // row. An attribute of the other dialect must leave nothing beyond it.
            Properties expected = {{"isworking", "-1"}};
            if (row.dialect == Both || row.dialect == dialect) expected[row.property] = row.value;
            EXPECT_EQ(Read(dialect == NewSchema, row.attribute + "=\"" + row.text + '"'), expected)
                << row.attribute << " in dialect " << dialect;
        }
    }
}

TEST_F(Parameter, OnlyAClassicParameterCanBeOutOfWork) {
    const std::string attributes = R"(isworking="0" waitreply="")";
    // An empty waitreply leaves the flag at 0, whereas "0" sets it. With isworking at 0 as well,
    // the map is empty.
    EXPECT_EQ(Read(false, attributes), Properties());
    EXPECT_EQ(Read(true, attributes), Properties({{"isworking", "-1"}}));
}

// An integer or a flag that holds no number fails the load, which then adds nothing.
TEST_F(Parameter, ANumberThatTheTextDoesNotHoldIsNotMadeUp) {
    // This parameter stands in the document before the failing loads, so a count of one after each
    // shows that nothing was added or lost.
    Read(false, R"(name="kept")");
    // The limits are those of a signed 32-bit integer: 4294967296 is 2 to the power of 32 and
    // would wrap to 0, and -2147483649 is one below the minimum. "12abc" is refused as a whole
    // rather than read as 12. In the row with replylength the parameter before it is valid, yet it
    // must not be kept when the command fails.
    const struct {
        const char* dialect;
        std::string entry;
        const char* reason;
    } cases[] = {
        {"", R"(<DevParams><p revision="two"/></DevParams>)",
         "'revision' of the element 'p' holds 'two'"},
        {"", R"(<DevParams><p maxLength=""/></DevParams>)",
         "'maxLength' of the element 'p' holds ''"},
        {"", R"(<DevParams><p hht="4294967296"/></DevParams>)", "holds '4294967296'"},
        {"", R"(<DevParams><p ischannel="true"/></DevParams>)", "holds 'true'"},
        {"devparschemanew='1'", R"(<DevParams><p tokenizeid="12abc"/></DevParams>)",
         "'tokenizeid' of the element 'p' holds '12abc'"},
        {"", R"(<DevParams><p/></DevParams><DevCommands><c replylength="x"/></DevCommands>)",
         "'replylength' of the element 'c' holds 'x'"},
        {"", R"(<DevCommands><c secure="yes"/></DevCommands>)", "holds 'yes'"},
        {"", R"(<DevCommands><c><ParamsWrite><r position="-2147483649"/></ParamsWrite></c>
          </DevCommands>)",
         "'position' of the element 'r' holds '-2147483649'"},
    };
    for (const auto& [dialect, entry, reason] : cases) {
        EXPECT_EQ(Load(document, Text(dialect, entry)), kFailed) << entry;
        EXPECT_THAT(ErrorOf(document),
                    HasSubstr(std::string(reason) + ", which is no 32-bit integer."));
        // An ASSERT, because the next line indexes the list.
        ASSERT_EQ(Parameters().size(), 1);
        EXPECT_EQ(Get(Parameters()[0], &IXMLDevParam::get_name), "kept");
        EXPECT_THAT(Get(Get(document, &IXMLDeviceParameters::DevCmds), &_Collection::Count), 0);
    }
}

TEST_F(Parameter, KnowsItsMeaningsByTheirExactNames) {
    // The expected number is the place in the list, from 0 for "Manufacturer" to 9 for "ddrev", so
    // the order of the names matters. "manufacturer" is a separate name with the number 4, which
    // is why case counts. The 0 of "Manufacturer" is also what a parameter without a meaning
    // gives.
    int number = 0;
    for (const std::string text :
         {"Manufacturer", "fwrevision", "devtyp", "devsubtyp", "manufacturer", "devstatus",
          "devprocessvar", "ffdevtyp", "devrev", "ddrev"}) {
        Read(false, "meaning='" + text + "'");
        EXPECT_EQ(Get(Parameters().back(), &IXMLDevParam::get_parammeaning), number++) << text;
    }
}

TEST_F(Parameter, InitReplacesEveryProperty) {
    Read(false, R"(name="old" unit="old")");
    const auto parameter = Parameters().front();
    // Most arguments carry their own position, so a swapped pair would show in the map. The others
    // are the null unit at 16, the default value 1.5 at 18, "ddrev" at 25, which becomes the
    // number 9, and the -1 at 33. Argument 17 is 65553 and is expected as 17, cut to 16 bits.
    // Unlike flags read from XML, those set here keep their number, such as 12 for ischannel.
    ASSERT_EQ(parameter.As<IXMLInitDevParam>()->Init(
                  "1"_b, "2"_b, "3"_b, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, Variant("14"), Variant(15),
                  nullptr, 0x10000 + 17, Variant(1.5), 19, 20, 21, "22"_b, "23"_b, 24, "ddrev"_b,
                  "26"_b, "27"_b, "28"_b, "29"_b, "30"_b, "31"_b, "32"_b, -1, "34"_b, "35"_b, 36),
              S_OK);
    // The string variant "14" appears bare and the number 15 in parentheses. The unit reads
    // "(null)", so the old text is gone and the null was not turned into an empty string.
    const Properties expected = {{"name", "1"},
                                 {"storage", "2"},
                                 {"devicestorage", "3"},
                                 {"descriptionId", "4"},
                                 {"revision", "5"},
                                 {"Hht", "6"},
                                 {"pc20rdorder", "7"},
                                 {"pc20wrorder", "8"},
                                 {"docuorder", "9"},
                                 {"tokenizeid", "10"},
                                 {"updatecycle", "11"},
                                 {"ischannel", "12"},
                                 {"isexportedvariable", "13"},
                                 {"lowerLimit", "14"},
                                 {"upperLimit", "(15)"},
                                 {"unit", "(null)"},
                                 {"isworking", "17"},
                                 {"defaultvalue", "(1.5)"},
                                 {"isaudittrail", "19"},
                                 {"isonlinediagnosis", "20"},
                                 {"istrend", "21"},
                                 {"editgroup", "22"},
                                 {"description", "23"},
                                 {"isspecialparam", "24"},
                                 {"parammeaning", "9"},
                                 {"minparam", "26"},
                                 {"maxparam", "27"},
                                 {"unitparam", "28"},
                                 {"lowlowalarmparam", "29"},
                                 {"lowalarmparam", "30"},
                                 {"highalarmparam", "31"},
                                 {"highhighalarmparam", "32"},
                                 {"waitreply", "-1"},
                                 {"enumvalues", "34"},
                                 {"label", "35"},
                                 {"maxLength", "36"}};
    // The parameter is fetched from the document again, which shows that Init changed the object
    // in the list.
    EXPECT_EQ(PropertiesOf(Parameters().front()), expected);
}

}  // namespace
}  // namespace zel
