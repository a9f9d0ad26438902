/*
 * Exercises Archive, which turns a Value graph into bytes and back. The bytes are a "KVAR" prefix,
 * four fixed bytes, the body length as eight little-endian bytes and the body's SHA-1, followed by
 * the body. Round trips keep each value's kind (integer, text, bool, double, null, data) and
 * extreme numbers. Objects are dropped from dictionaries and become nil in arrays. Encoding
 * refuses graphs nested past maxDepth or looping back on themselves, and decoding answers nil for
 * flipped, cut or extra bytes and for malformed bodies even under a correct checksum.
 */
#include "kit/foundation/Archive.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <random>

#include "kit/foundation/Digest.h"
#include "tests/foundation/TemporaryFolder.h"

namespace {

using kit::Archive;
using kit::Bytes;
using kit::Value;

// A plain object with no fields, used to see what the archive does with objects.
struct Model : kit::Object {};

// Holds one value of each kind, including the extreme long long and unsigned long long, an empty
// string, and nested containers down to an empty array and an empty dictionary.
Value reply() {
    return Value::dictionary({
        {"status", 200},
        {"msg", "成功"},
        {"one", "1"},
        {"flag", true},
        {"off", false},
        {"price", 12.5},
        {"whole", 2.0},
        {"big", std::numeric_limits<long long>::min()},
        {"huge", std::numeric_limits<unsigned long long>::max()},
        {"none", Value::null()},
        {"bytes", Bytes{0, 1, 255}},
        {"empty", ""},
        {"list", Value::array({Value::dictionary({{"goods_id", "7"}, {"tags", Value::array({"鞋", 3, Value::array()})}}),
                               Value::dictionary()})},
    });
}

// The documented layout around a body, so tests can hand the reader bodies of their own.
std::string wrap(const std::string& body) {
    std::string out = "KVAR";
    out += std::string("\x01\x00\x00\x00", 4);
    // Writes the body length lowest byte first: a 7-byte body gives 07 followed by seven zero
    // bytes.
    for (int i = 0; i < 8; ++i) out += static_cast<char>((body.size() >> (8 * i)) & 0xff);
    // The checksum covers the body alone, so a hand-built body still passes the check and only its
    // parsing is tested.
    Bytes sum = kit::Digest::sha1(body);
    out.append(sum.begin(), sum.end());
    return out + body;
}

// Arrays of one item nested levels deep around a nil.
std::string nested(int levels) {
    std::string body;
    // Adds five bytes per level, so nested(2) is 11 bytes: two array headers and the final nil
    // byte.
    for (int i = 0; i < levels; ++i) body += std::string("\x08\x01\x00\x00\x00", 5);
    return body + std::string(1, '\x00');
}

TEST(ArchiveTest, NestedGraphComesBackEqualWithItsTypes) {
    Value root = Value::dictionary({{"Some Key Value", reply()}});
    std::optional<std::string> bytes = Archive::encode(root);
    ASSERT_TRUE(bytes);
    Value back = Archive::decode(*bytes);
    EXPECT_EQ(back, root);
    Value stored = back["Some Key Value"];
    // Kinds survive the round trip: "1" stays text rather than becoming an integer, and 2.0 stays
    // a double.
    EXPECT_TRUE(stored["status"].isInteger());
    EXPECT_TRUE(stored["one"].isText());
    EXPECT_TRUE(stored["flag"].isBool());
    EXPECT_TRUE(stored["off"].isBool());
    EXPECT_TRUE(stored["whole"].isDouble());
    // The largest unsigned value does not fit in long long, so it is read as decimal text.
    EXPECT_EQ(stored["huge"].stringValue(), "18446744073709551615");
    EXPECT_TRUE(stored["none"].isNull());
    EXPECT_TRUE(stored["bytes"].isData());
    EXPECT_EQ(stored["big"].integerValue(), std::numeric_limits<long long>::min());
    EXPECT_EQ(stored["list"][0]["tags"][0].text(), "鞋");

    stored["list"].append("more");  // containers come back mutable
    EXPECT_EQ(stored["list"].count(), 3u);
}

TEST(ArchiveTest, SpecialDoublesAndScalarRootsRoundTrip) {
    // -0.0 compares equal to 0.0, so signbit is checked as well to prove the sign survives.
    for (double d : {0.0, -0.0, 1e308, -1e-308, std::numeric_limits<double>::infinity()}) {
        Value back = Archive::decode(*Archive::encode(Value(d)));
        EXPECT_TRUE(back.isDouble());
        EXPECT_EQ(std::signbit(back.doubleValue()), std::signbit(d));
        EXPECT_EQ(back.doubleValue(), d);
    }
    // NaN never equals itself, so only isnan is checked.
    EXPECT_TRUE(std::isnan(Archive::decode(*Archive::encode(Value(NAN))).doubleValue()));
    EXPECT_EQ(Archive::decode(*Archive::encode(Value("x"))), Value("x"));
    EXPECT_TRUE(Archive::decode(*Archive::encode(Value())).isNil());
}

TEST(ArchiveTest, ObjectsAreLeftOutOfDictionariesAndNilInArrays) {
    auto model = std::make_shared<Model>();
    Value root = Value::dictionary({{"model", model}, {"kept", 1}, {"list", Value::array({model, 2})}});
    Value back = Archive::decode(*Archive::encode(root));
    EXPECT_FALSE(back.has("model"));
    EXPECT_EQ(back["kept"], Value(1));
    ASSERT_EQ(back["list"].count(), 2u);
    EXPECT_TRUE(back["list"][0].isNil());
    EXPECT_EQ(back["list"][1], Value(2));
}

TEST(ArchiveTest, TooDeepOrLoopingGraphsAreRefused) {
    Value deep = Value::array();
    // Copies of a Value share its array, so appending through inner grows deep. After the loop,
    // deep is maxDepth + 1 arrays, each inside the last.
    Value inner = deep;
    for (int i = 0; i < Archive::maxDepth; ++i) {
        Value next = Value::array();
        inner.append(next);
        inner = next;
    }
    EXPECT_TRUE(Archive::encode(deep));
    // One more level pushes the chain past the limit, and encode answers nothing.
    inner.append(Value::array());
    EXPECT_FALSE(Archive::encode(deep));

    Value loop = Value::array();
    // The array now holds itself, a cycle with no bottom; writeFile reports failure for it as
    // well.
    loop.append(loop);
    EXPECT_FALSE(Archive::encode(loop));
    testing_support::TemporaryFolder folder;
    EXPECT_FALSE(Archive::writeFile(folder / "loop", loop));
    loop.removeAll();  // break the cycle so its storage is freed
}

TEST(ArchiveTest, FileRoundTripIsOwnerOnlyAndReplacesTheOldFile) {
    testing_support::TemporaryFolder folder;
    // A name containing '.' and ':' is used as given, and the second write replaces the first.
    std::string path = folder / "123.page:2";
    ASSERT_TRUE(Archive::writeFile(path, Value::dictionary({{"Some Key Value", "first"}})));
    ASSERT_TRUE(Archive::writeFile(path, Value::dictionary({{"Some Key Value", reply()}})));
    EXPECT_EQ(Archive::readFile(path)["Some Key Value"], reply());
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // Only the owner's read and write bits (0600) may be set.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_TRUE(Archive::readFile(folder / "missing").isNil());
    EXPECT_TRUE(Archive::readFile(folder.path()).isNil());  // a folder is no archive
    // Missing parent folders are not created, so the write fails.
    EXPECT_FALSE(Archive::writeFile(folder / "no/such/folder/file", Value(1)));
}

TEST(ArchiveTest, EveryFlippedByteAndEveryTruncationReadsAsNil) {
    std::string bytes = *Archive::encode(Value::dictionary({{"k", Value::array({1, "two", 3.5, true})}}));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Each byte is tried with its low bit, its high bit and all its bits flipped, which covers
        // the header, the checksum and the body.
        for (unsigned char flip : {0x01, 0x80, 0xff}) {
            std::string damaged = bytes;
            damaged[i] = static_cast<char>(damaged[i] ^ flip);
            EXPECT_TRUE(Archive::decode(damaged).isNil()) << "byte " << i << " ^ " << int(flip);
        }
    }
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_TRUE(Archive::decode(bytes.substr(0, length)).isNil()) << "cut at " << length;
    }
    // A single extra byte after the body is refused as well.
    EXPECT_TRUE(Archive::decode(bytes + "x").isNil());

    testing_support::TemporaryFolder folder;
    // A file holding only the first half of the archive reads as nil.
    std::ofstream(folder / "cut", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    EXPECT_TRUE(Archive::readFile(folder / "cut").isNil());
}

TEST(ArchiveTest, HostileBodiesWithAValidChecksumReadAsNil) {
    const std::pair<const char*, std::string> cases[] = {
        {"empty body", ""},
        {"unknown tag", "\x0a"},
        {"integer cut short", std::string("\x04\x01\x02", 3)},
        {"text longer than the body", std::string("\x06\xff\xff\xff\xff" "abc", 8)},
        {"array count beyond the body", std::string("\x08\xff\xff\xff\x7f\x00", 6)},
        {"dictionary key cut short", std::string("\x09\x01\x00\x00\x00\x05\x00\x00\x00" "ab", 11)},
        {"dictionary without its value", std::string("\x09\x01\x00\x00\x00\x01\x00\x00\x00" "a", 10)},
        {"trailing bytes", std::string("\x01\x01", 2)},
        {"nesting past the limit", nested(Archive::maxDepth + 1)},
    };
    // wrap gives each body a correct length and checksum, so these cases can fail only in the body
    // parser.
    for (const auto& [name, body] : cases) EXPECT_TRUE(Archive::decode(wrap(body)).isNil()) << name;
    EXPECT_EQ(Archive::decode(wrap(std::string("\x06\x02\x00\x00\x00" "ok", 7))), Value("ok"));  // the helper is right
    // Exactly maxDepth levels still decode, so the limit is inclusive.
    EXPECT_TRUE(Archive::decode(wrap(nested(Archive::maxDepth))).isArray());
}

TEST(ArchiveTest, RandomBodiesNeverCrashAndWhatDecodesIsStable) {
    // The fixed seed makes every run try the same 3000 bodies.
    std::mt19937 random(7);
    std::string seed = *Archive::encode(reply());
    // Drops the 36-byte header (4 magic, 4 fixed, 8 length, 20 SHA-1) to get the bare body.
    std::string body = seed.substr(36);
    for (int round = 0; round < 3000; ++round) {
        std::string mutated = body;
        // Round r overwrites 1 + r % 4 bytes, so the rounds cycle through one to four changes.
        for (int k = 0; k < 1 + round % 4; ++k) mutated[random() % mutated.size()] = static_cast<char>(random());
        Value decoded = Archive::decode(wrap(mutated));
        // Anything that decodes must encode again, and a second round trip must give the same
        // bytes.
        if (decoded.isNil()) continue;
        std::optional<std::string> again = Archive::encode(decoded);
        ASSERT_TRUE(again);
        EXPECT_EQ(Archive::encode(Archive::decode(*again)), again);
    }
}

}  // namespace
