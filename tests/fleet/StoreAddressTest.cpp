#include "fleet/StoreAddress.h"

#include "store/MeasurementStore.h"

#include <gtest/gtest.h>

namespace pallax {
namespace {

std::string refusal(const std::string& url) {
    try {
        (void)parseStoreAddress(url);
    } catch (const StoreFailure& failure) {
        return failure.what();
    }
    return "";
}

TEST(StoreAddressTest, HasAHostAPortAndADatabase) {
    const StoreAddress usual = parseStoreAddress("clickhouse://db1.example/fleet");
    EXPECT_EQ(usual.host, "db1.example");
    EXPECT_EQ(usual.port, 8123);
    EXPECT_EQ(usual.database, "fleet");
    EXPECT_EQ(usual.text(), "clickhouse://db1.example:8123/fleet");
    EXPECT_EQ(usual.httpAddress(), "http://db1.example:8123");
    EXPECT_EQ(parseStoreAddress("clickhouse://127.0.0.1:9/a_1").httpAddress(),
              "http://127.0.0.1:9");
    EXPECT_EQ(parseStoreAddress("clickhouse://[::1]/d").httpAddress(), "http://[::1]:8123");
    EXPECT_EQ(parseStoreAddress("clickhouse://[::1]:70/d").httpAddress(), "http://[::1]:70");
}

TEST(StoreAddressTest, ThePortOfHttpsMeansHttps) {
    EXPECT_EQ(parseStoreAddress("clickhouse://db1:8443/fleet").httpAddress(), "https://db1:8443");
}

TEST(StoreAddressTest, HasNoPassword) {
    const std::string sentence = "The address of a store has no user or password; they are in the "
                                 "environment or in ~/.netrc (see pallax-store(1)).";
    EXPECT_EQ(refusal("clickhouse://me:secret@db1/fleet"), sentence);
    EXPECT_EQ(refusal("clickhouse://db1/fleet@secret"), sentence);
}

TEST(StoreAddressTest, OthersAreRefused) {
    for (const char* url :
         {"clickhouse://", "clickhouse://db1", "clickhouse://db1/", "clickhouse:///fleet",
          "clickhouse://db1:/fleet", "clickhouse://db1:0/fleet", "clickhouse://db1:65536/fleet",
          "clickhouse://db1:8x/fleet", "clickhouse://db1/a;b", "clickhouse://db1/a/b",
          "clickhouse://db 1/fleet", "clickhouse://a:b:1/fleet", "clickhouse://db1/fleet?x=1"}) {
        EXPECT_EQ(refusal(url), "\"" + std::string(url) +
                                    "\" is not the address of a store, such as "
                                    "clickhouse://host/database.");
    }
}

TEST(StoreAddressTest, OnlyItsSchemeMakesAnAddress) {
    EXPECT_TRUE(isStoreAddress("clickhouse://db1/fleet"));
    EXPECT_FALSE(isStoreAddress("fleet.db"));
    EXPECT_FALSE(isStoreAddress("http://db1/fleet"));
}

} // namespace
} // namespace pallax
