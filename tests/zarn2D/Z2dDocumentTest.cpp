/*
 * Pins down the level document format from both ends: text to number and back, XML to an in-memory
 * document and back, and the limits a document must meet. The number tests come first because the
 * exact XML round trip relies on them: a coordinate such as 1/3 returns unchanged only if its
 * written decimal reads back as the same double. Refusals are checked through LevelDataError,
 * raised by parsing or by calling validate on a document assembled in code.
 */
#include "zarn2D/Z2dDocument.h"

#include "zarn2D/LevelDataError.h"
#include "zarn2D/NumberText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>

using namespace zarn;
using ::testing::HasSubstr;

// The text must be the shortest one that still identifies the double, so 0.1 + 0.2 shows its error
// in the last digits while 1.5 stays short. Negative zero loses its sign.
TEST(NumberText, WritesTheShortestRoundTripDecimal) {
    EXPECT_EQ(numberToText(3), "3");
    EXPECT_EQ(numberToText(1.5), "1.5");
    EXPECT_EQ(numberToText(1.0 / 3.0), "0.3333333333333333");
    EXPECT_EQ(numberToText(-96), "-96");
    EXPECT_EQ(numberToText(-0.0), "0");
    EXPECT_EQ(numberToText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(numberToText(1e6), "1000000");
    EXPECT_EQ(numberToText(1e21), "1e+21");
    // These values are compared after reading them back, with exact equality, so the spelling of
    // the exponent is left open.
    for (double value : {1e-7, 123456.789, -3.0e-6, 6.02e23, 0.000123}) {
        EXPECT_EQ(textToNumber(numberToText(value)), value) << numberToText(value);
    }
}

TEST(NumberText, ReadsOnlyWholeFiniteNumbers) {
    EXPECT_EQ(textToNumber(" 32 "), 32);
    EXPECT_EQ(textToNumber("-1.5"), -1.5);
    EXPECT_EQ(textToNumber("+2"), 2);
    EXPECT_EQ(textToNumber("1e3"), 1000);
    // The list covers text with no number in it, trailing characters, the named non-finite values,
    // an overflow (1e400 exceeds the range of a double), a doubled sign and hexadecimal. Each must
    // give an empty optional, not zero or a partial value such as 3 for "3px".
    for (const char* bad : {"", " ", "abc", "3px", "nan", "inf", "-inf", "1e400", "+-2", "0x10"}) {
        EXPECT_FALSE(textToNumber(bad).has_value()) << bad;
    }
}

TEST(Z2dDocument, ReadsMetaObjectsAndProperties) {
    const Z2dDocument document = Z2dDocument::parse(R"(<data>
        <meta ref="Level3" base="puffet.base.PuffetStage" boundsW="35" boundsH="20"/>
        <object ref="puffet.blocks.Wall" x="0" y="-1.5" width="3" height="1"/>
        <object ref="puffet.puzzles.KeyA" x="4" y="5" width="1" height="1">
          <properties><property name="speed" value="2.5"/><property name="label" value="a &amp; b"/></properties>
        </object>
      </data>)");
    EXPECT_EQ(document.meta, (Z2dMeta{"Level3", "puffet.base.PuffetStage", 35, 20}));
    ASSERT_EQ(document.objects.size(), 2u);
    EXPECT_EQ(document.objects[0], (Z2dObject{"puffet.blocks.Wall", 0, -1.5, 3, 1, {}}));
    EXPECT_EQ(document.objects[1].properties,
              (std::vector<Z2dProperty>{{"speed", "2.5"}, {"label", "a & b"}}));
}

TEST(Z2dDocument, WithoutMetaGetsTheDefaultMeta) {
    const Z2dDocument document = Z2dDocument::parse("<data/>");
    EXPECT_EQ(document.meta, Z2dMeta{});
    EXPECT_EQ(document.meta.base, "net.kelvorn.zarn2D.ZarnStage");
    EXPECT_TRUE(document.objects.empty());
}

TEST(Z2dDocument, XmlRoundTripsExactly) {
    Z2dDocument document;
    document.meta = {"TestLevel", "puffet.base.PuffetStage", 1120, 640};
    // The values are picked to be awkward: 1/3 needs 16 digits, "<red>" has to be escaped in an
    // attribute, and the property "x" has an empty value that must survive as present but empty.
    document.objects = {{"puffet.blocks.Wall", -2, 0.1, 1.0 / 3.0, 7, {}},
                        {"puffet.Player", 3, 4, 1, 1, {{"skin", "<red>"}, {"x", ""}}}};
    const std::string xml = document.toXml();
    EXPECT_THAT(
        xml,
        HasSubstr(
            R"(<object ref="puffet.blocks.Wall" x="-2" y="0.1" width="0.3333333333333333" height="7" />)"));
    EXPECT_THAT(xml, ::testing::Not(HasSubstr("<?xml")));
    EXPECT_EQ(Z2dDocument::parse(xml), document);
}

TEST(Z2dDocument, RefusesBadDocumentsWithAClearMessage) {
    // Each message is only a fragment, so the wording around it may change, but it has to name the
    // offending field and value. Objects are counted from 1 in messages.
    const struct {
        const char* xml;
        const char* message;
    } cases[] = {
        {"<data><object ref='a' x='1' y='2' width='1'", "not well-formed XML"},
        {"<level/>", "root element is \"level\""},
        {"<data><meta ref='L' base='B' boundsW='3'/></data>", "meta has no boundsH"},
        {"<data><meta ref='L' base='B' boundsW='-3' boundsH='1'/></data>", "boundsW -3"},
        {"<data><object ref='a' y='2' width='1' height='1'/></data>", "object 1 (\"a\") has no x"},
        {"<data><object ref='a' x='nan' y='2' width='1' height='1'/></data>",
         "x \"nan\" is not a finite number"},
        {"<data><object ref='a' x='1' y='2' width='0' height='1'/></data>", "width 0 is not in (0, 256]"},
        {"<data><object ref='a' x='1' y='2' width='1' height='-1'/></data>", "height -1"},
        {"<data><object ref='a' x='1' y='2' width='1000' height='1'/></data>", "width 1000"},
        {"<data><object ref='a' x='1e9' y='2' width='1' height='1'/></data>", "x 1000000000 is outside"},
        {"<data><object ref='a' x='1' y='2' width='1' height='1'><properties><property value='3'/>"
         "</properties></object></data>",
         "property without a name"},
    };
    for (const auto& c : cases) {
        try {
            Z2dDocument::parse(c.xml);
            // ADD_FAILURE records the error without leaving the loop, so the remaining rows still
            // run.
            ADD_FAILURE() << "accepted: " << c.xml;
        } catch (const LevelDataError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.xml;
        }
    }
}

TEST(Z2dDocument, RefusesTooManyObjects) {
    std::string xml = "<data>";
    // The inclusive bound makes 4097 objects, one above 4096.
    for (std::size_t i = 0; i <= 4096; ++i)
        xml += "<object ref='a' x='0' y='0' width='1' height='1'/>";
    xml += "</data>";
    EXPECT_THROW(Z2dDocument::parse(xml), LevelDataError);
}

TEST(Z2dDocument, ValidateCatchesDocumentsBuiltInCode) {
    Z2dDocument document;
    // Infinity is put in directly, bypassing the number reader that would refuse it, so validate
    // has to catch it alone.
    document.objects.push_back({"puffet.blocks.Wall", 0, 0, 1, std::numeric_limits<double>::infinity(), {}});
    EXPECT_THROW(document.validate(), LevelDataError);
    document.objects[0].height = 1;
    EXPECT_NO_THROW(document.validate());
}
