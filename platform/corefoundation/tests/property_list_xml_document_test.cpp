// XML property lists as documents: the XML declaration, the document type, comments and
// processing instructions around the value are read by XML's grammar, quotes and internal
// subsets included, so that the value read is the one XML puts there and the only one checked.
// A document dressed up to look as if its value ended elsewhere is read as XML reads it or
// refused, never by a second reading that the checks did not see.

#include "cf_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cftest;

namespace {

// The list the bytes hold, or NULL; why not in *why.
Owned<CFPropertyListRef> read(const std::string& bytes, std::string* why = nullptr) {
    CFErrorRef error = nullptr;
    Owned<CFPropertyListRef> list(
        CFPropertyListCreateWithData(nullptr, dataOf(bytes), 0, nullptr, &error));
    if (error != nullptr) {
        if (why != nullptr) {
            *why = text(Owned<CFStringRef>(CFErrorCopyDescription(error)));
        }
        CFRelease(error);
    }
    return list;
}

// A string or data value as read ("data " and its bytes in hexadecimal), or "<refused: why>".
std::string reading(const std::string& bytes) {
    std::string why;
    const auto list = read(bytes, &why);
    if (!list) {
        return "<refused: " + why + ">";
    }
    if (CFGetTypeID(list) == CFDataGetTypeID()) {
        return "data " + hex(cftest::bytes(static_cast<CFDataRef>(list.get())));
    }
    return CFGetTypeID(list) == CFStringGetTypeID() ? text(static_cast<CFStringRef>(list.get()))
                                                    : "<another type>";
}

struct Form {
    const char* what;
    std::string before; // everything before <plist>
    bool accepted;
};

TEST(PropertyListXMLDocument, DocumentTypesAreReadByXMLsGrammar) {
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::vector<Form> forms = {
        {"none", declaration, true},
        {"no declaration either", "", true},
        {"as every writer writes it",
         declaration + "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n",
         true},
        {"'>' in a system literal",
         declaration + "<!DOCTYPE plist SYSTEM \"http://example.com/a>b.dtd\">", true},
        {"single quotes around '>' and '\"'", declaration + "<!DOCTYPE plist SYSTEM 'a>\"b'>",
         true},
        {"public identifier in single quotes, system literal holding \"]>\"",
         declaration + "<!DOCTYPE plist PUBLIC '-//A//B' \"x]>y\">", true},
        {"a name of its own", declaration + "<!DOCTYPE other>", true},
        {"line ends and tabs between its parts",
         declaration + "<!DOCTYPE\tplist\nSYSTEM\n\t'x.dtd'\n>", true},
        {"empty internal subset", declaration + "<!DOCTYPE plist []>", true},
        {"internal subset after an external identifier",
         declaration + "<!DOCTYPE plist SYSTEM \"a]>b\" [ ] >", true},
        {"comment and instruction in the subset holding \"]>\" and quotes",
         declaration + "<!DOCTYPE plist [ <!-- ]> \" --> <?pi ]> ' ?> ]>", true},
        {"comments and instructions around it holding quotes and '>'",
         declaration + "<!-- \"> --><?pi \"?><!DOCTYPE plist><!-- ' --><?pi '>?>", true},
        {"declaration in single quotes, standalone",
         "<?xml version='1.0' encoding='utf-8' standalone='yes'?><!DOCTYPE plist>", true},

        {"an entity declared in the subset", declaration + "<!DOCTYPE plist [<!ENTITY a \"]>\">]>",
         false},
        {"an element declared in the subset", declaration + "<!DOCTYPE plist [<!ELEMENT a ANY>]>",
         false},
        {"a parameter entity in the subset", declaration + "<!DOCTYPE plist [%a;]>", false},
        {"a subset never closed", declaration + "<!DOCTYPE plist [ <!-- ]> -->", false},
        {"a comment in the subset holding \"--\"",
         declaration + "<!DOCTYPE plist [<!-- a -- b -->]>", false},
        {"text after the subset", declaration + "<!DOCTYPE plist [] x>", false},
        {"a literal never closed", declaration + "<!DOCTYPE plist SYSTEM \"x>", false},
        {"a literal without quotes", declaration + "<!DOCTYPE plist SYSTEM x.dtd>", false},
        {"no space after SYSTEM", declaration + "<!DOCTYPE plist SYSTEM\"x\">", false},
        {"no space after DOCTYPE", declaration + "<!DOCTYPEplist>", false},
        {"no name", declaration + "<!DOCTYPE >", false},
        {"a public identifier without a system literal",
         declaration + "<!DOCTYPE plist PUBLIC \"-//A//B\">", false},
        {"a public identifier holding '{'", declaration + "<!DOCTYPE plist PUBLIC \"a{b}\" \"x\">",
         false},
        {"two of them", declaration + "<!DOCTYPE plist><!DOCTYPE plist>", false},
        {"in lower case", declaration + "<!doctype plist>", false},
        {"before the declaration", "<!DOCTYPE plist>" + declaration, false},
        {"a second declaration", declaration + "<?xml version=\"1.0\"?>", false},
        {"a declaration in capitals", "<?XML version=\"1.0\"?>", false},
        {"version 1.1", "<?xml version=\"1.1\"?>", false},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", false},
        {"the declaration's parts out of order",
         "<?xml version=\"1.0\" standalone=\"yes\" encoding=\"UTF-8\"?>", false},
    };
    const std::string body = "<plist version=\"1.0\"><string>real</string></plist>\n";
    for (const Form& form : forms) {
        EXPECT_EQ(reading(form.before + body).starts_with("<refused"), !form.accepted)
            << form.what << ": " << reading(form.before + body);
        if (form.accepted) {
            EXPECT_EQ(reading(form.before + body), "real") << form.what;
        }
    }
    // After the value: only comments, instructions and white space, whatever they hold.
    EXPECT_EQ(reading(body + "<!-- <plist><string>x</string></plist> --><?pi \"?>"), "real");
    EXPECT_NE(reading(body + "<!DOCTYPE plist>"), "real");
    EXPECT_NE(reading(body + "<plist><string>x</string></plist>"), "real");
}

// A unit state's dictionary as a host saves it, its data entries given.
std::string state(const std::string& data) {
    return "<dict>\n" + data +
           "<key>manufacturer</key><integer>1266052207</integer>\n"
           "<key>name</key><string>Loud Gain</string>\n"
           "<key>subtype</key><integer>1416588406</integer>\n"
           "<key>type</key><integer>1635083896</integer>\n"
           "<key>version</key><integer>0</integer>\n"
           "</dict>";
}

const std::string gainFour = "<key>data</key><data>AAAAAAAAAAAAAAABAAAAAECAAAA=</data>\n";

// Documents whose value, as XML reads them, is the first dictionary given, while the second
// sits in a comment or a processing instruction; a reader that ends markup at the first '>' or
// "?>", or honours double quotes where XML gives them no meaning, reads them the other way.
struct Disguise {
    const char* what;
    std::string (*document)(const std::string& value, const std::string& hidden);
};

const Disguise disguises[] = {
    {"a document type whose literal opens a comment",
     [](const std::string& value, const std::string& hidden) {
         return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<!DOCTYPE plist SYSTEM \"x><!--\">\n<plist version=\"1.0\">" +
                value + "</plist>\n<?x --><plist>" + hidden + "</plist><!--?><!-- -->\n";
     }},
    {"a double quote in a processing instruction",
     [](const std::string& value, const std::string& hidden) {
         return "<?pi \"?><plist>" + value + "</plist><!-- <?x \"?><plist>" + hidden +
                "</plist> -->";
     }},
    {"a double quote in an attribute in single quotes",
     [](const std::string& value, const std::string& hidden) {
         return "<plist a='\"'>" + value + "</plist><!-- \"><plist>" + hidden + "</plist> -->";
     }},
};

TEST(PropertyListXMLDocument, TheValueReadIsTheOneXMLReadsAndTheOneChecked) {
    const std::string sound = state(gainFour);
    const auto soundList = read("<plist>" + sound + "</plist>");
    ASSERT_TRUE(soundList);
    // What the checks refuse when written plainly.
    const struct {
        const char* what;
        std::string value;
    } faults[] = {
        {"a Tolvar state with two data keys",
         state(gainFour + "<key>data</key><data>AAAAAAAAAAAAAAABAAAAAD+AAAA=</data>\n")},
        {"an empty integer", "<dict><key>version</key><integer></integer></dict>"},
        {"an integer out of range",
         "<dict><key>version</key><integer>18446744073709551616</integer></dict>"},
        {"a control character's reference", "<dict><key>name</key><string>&#1;</string></dict>"},
    };
    for (const Disguise& d : disguises) {
        ASSERT_TRUE(read(d.document(sound, sound))) << d.what;
        for (const auto& fault : faults) {
            ASSERT_FALSE(read("<plist>" + fault.value + "</plist>")) << fault.what;
            // The fault as the value: refused, whatever is hidden after it.
            EXPECT_FALSE(read(d.document(fault.value, sound))) << fault.what << ", " << d.what;
            // The fault hidden: the value alone is read, and nothing of the fault.
            std::string why;
            const auto list = read(d.document(sound, fault.value), &why);
            EXPECT_TRUE(list && CFEqual(list, soundList))
                << fault.what << " hidden by " << d.what << ": " << why;
        }
    }
}

// Inside the value's element, which the XML parser reads on its own, whatever it would read
// otherwise than XML is refused; the rest reads as XML has it.
TEST(PropertyListXMLDocument, InsideTheValueNothingReadsTwoWays) {
    const struct {
        const char* what;
        std::string value;
        const char* read; // as reading() gives it, or NULL when refused
    } cases[] = {
        {"an attribute in single quotes holding '>'",
         "<array><string a='>'>x</string><string>y</string></array>", nullptr},
        {"an attribute holding a double quote",
         "<array><string a='\"'>x</string><string>\"</string></array>", nullptr},
        {"an attribute on a dictionary", "<dict a=\"1\"/>", nullptr},
        {"an instruction holding a double quote",
         "<array><?pi \"?><string>x</string><?pi \"?></array>", nullptr},
        {"a comment inside data", "<data>YW<!-- -->Jj</data>", nullptr},
        {"a comment before data", "<data><!-- -->YWJj</data>", nullptr},
        {"a CDATA section inside data", "<data>YW<![CDATA[Jj]]></data>", nullptr},
        {"a comment inside an integer", "<integer>1<!-- -->2</integer>", nullptr},
        {"data cut short of a whole group", "<data>YWJjZA</data>", nullptr},
        {"data going on after its padding", "<data>YQ==YQ==</data>", nullptr},
        {"a real spelled as only strtod reads it", "<real>nan()</real>", nullptr},
        {"\"]]>\" in text", "<string>a]]>b</string>", nullptr},
        {"a key as the root", "<key/>", nullptr},
        {"a comment and CDATA inside a string", "<string>a<!-- \" --><![CDATA[<&>]]>&lt;b</string>",
         "a<&><b"},
        {"data in lines", "<data>\n\tYWJj\n\tZA==\n</data>", "data 61626364"},
        {"an attribute on the plist holding '>'", "<plist v='>\"'><string>x</string></plist>", "x"},
    };
    for (const auto& c : cases) {
        const std::string read = reading(c.value);
        if (c.read != nullptr) {
            EXPECT_EQ(read, c.read) << c.what;
        } else {
            EXPECT_TRUE(read.starts_with("<refused")) << c.what << ": " << read;
        }
    }
}

} // namespace
