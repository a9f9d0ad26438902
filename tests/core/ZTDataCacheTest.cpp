/*
 * Exercises ZTDataCache, a file-backed cache keyed by request address. Each key maps to one file
 * under cachePath, named by a stable 64-bit hash of the whole key followed by the key's last "/"
 * piece, cut short when long. setData replaces what a key holds. getDataForURL gives nil for a key
 * never stored, after removeCache, or when the file no longer parses. TempHome gives each test its
 * own home, so files do not carry over between tests.
 */
#include "core/ZTDataCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/foundation/Paths.h"
#include "tests/support/TempHome.h"

using kelvora::ZTDataCache;
using kit::Value;

class ZTDataCacheTest : public ::testing::Test {
protected:
    TempHome home;
    const std::string endpoint = "http://127.0.0.1:8080/index.php";
};

// The second setData replaces the first. The value comes back with its types intact, with text
// "200" still text and true still a bool, and its containers can be appended to.
TEST_F(ZTDataCacheTest, StoresRepliesWithTheirTypesAndKeepsOnlyTheLatest) {
    ZTDataCache cache;
    std::string key = endpoint + "/c:home.getArtVideo/page:2";
    EXPECT_TRUE(cache.getDataForURL(key).isNil());

    Value first = Value::dictionary({{"status", 200}, {"list", Value::array({"a"})}});
    Value second = Value::dictionary({{"status", "200"}, {"list", Value::array({Value::dictionary({{"id", 1}})})},
                                      {"flag", true}, {"rate", 0.5}});
    cache.setData(first, key);
    cache.setData(second, key);
    Value back = cache.getDataForURL(key);
    EXPECT_EQ(back, second);
    EXPECT_TRUE(back["status"].isText());
    EXPECT_TRUE(back["flag"].isBool());
    back["list"].append(2);  // restored with mutable containers
    EXPECT_EQ(back["list"].count(), 2u);
}

// The last piece is what follows the final "/", and a key without "/" uses the whole key. A
// 600-character piece is cut so the file name stays under 200 bytes, and the value still stores
// and reads back under that name.
TEST_F(ZTDataCacheTest, NamesFilesByStableHashAndLastPiece) {
    ZTDataCache cache;
    std::string key = endpoint + "/c:home.getArtVideo/page:2";
    std::string name = std::filesystem::path(cache.fileNameForKey(key)).filename();
    EXPECT_EQ(name, std::to_string(ZTDataCache::stableHash(key)) + ".page:2");
    // Pinning the hash keeps file names the same from run to run. If the hash changed, entries
    // stored earlier would no longer be found.
    EXPECT_EQ(ZTDataCache::stableHash("abc"), 0xe71fa2190541574bULL);  // FNV-1a, fixed across runs
    std::string plain = std::filesystem::path(cache.fileNameForKey("nokey")).filename();
    EXPECT_EQ(plain, std::to_string(ZTDataCache::stableHash("nokey")) + ".nokey");
    std::string longKey = endpoint + "/keyword:" + std::string(600, 'x');
    EXPECT_LT(std::filesystem::path(cache.fileNameForKey(longKey)).filename().string().size(), 200u);
    cache.setData(Value("long"), longKey);
    EXPECT_EQ(cache.getDataForURL(longKey), Value("long"));
}

// The cut falls on a UTF-8 character boundary, so the name holds only whole three-byte characters,
// and a key cut this way still stores and reads back its value.
TEST_F(ZTDataCacheTest, ALongLastPieceIsCutBetweenCharacters) {
    ZTDataCache cache;
    std::string words;
    for (int i = 0; i < 200; ++i) words += "中";  // three bytes each
    std::string key = endpoint + "/keyword:" + words;
    std::string name = std::filesystem::path(cache.fileNameForKey(key)).filename();
    std::string kept;  // "keyword:" is 8 bytes: 37 whole characters fit in the 120 left
    for (int i = 0; i < 37; ++i) kept += "中";
    EXPECT_EQ(name, std::to_string(ZTDataCache::stableHash(key)) + ".keyword:" + kept);
    cache.setData(Value("中文"), key);
    EXPECT_EQ(cache.getDataForURL(key), Value("中文"));
}

TEST_F(ZTDataCacheTest, CorruptFilesReadAsAbsent) {
    ZTDataCache cache;
    std::string key = endpoint + "/c:home.index";
    cache.setData(Value::dictionary({{"status", 200}}), key);
    // Truncating the file and writing text that does not parse makes the read return nil rather
    // than fail.
    std::ofstream(cache.fileNameForKey(key), std::ios::trunc) << "garbage";
    EXPECT_TRUE(cache.getDataForURL(key).isNil());
}

// After removeCache, and again after the whole caches directory is deleted from outside, setData
// recreates what it needs and reads work again.
TEST_F(ZTDataCacheTest, KeepsWorkingAfterTheCachesAreEmptied) {
    ZTDataCache cache;
    std::string key = endpoint + "/c:home.index";
    cache.setData(Value("before"), key);
    cache.removeCache();
    EXPECT_FALSE(std::filesystem::exists(cache.cachePath()));
    EXPECT_TRUE(cache.getDataForURL(key).isNil());

    std::filesystem::remove_all(kit::Paths::caches());  // the settings screen empties every cache
    cache.setData(Value("after"), key);
    EXPECT_EQ(cache.getDataForURL(key), Value("after"));
}
